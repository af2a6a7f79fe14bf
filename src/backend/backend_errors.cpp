#include "backend/backend_errors.h"

#include <utility>

using namespace Qt::StringLiterals;

BackendConnectionError::BackendConnectionError(QString detail)
    : BackendError(u"Sunucuya bağlanılamadı."_s), m_detail(std::move(detail))
{
}

AuthError::AuthError(int status, QString code, QString backendMessage)
    : BackendError(std::move(backendMessage)), m_status(status), m_code(std::move(code))
{
}

RestError::RestError(int status, QString code, QString backendMessage, QString details, QString hint)
    : BackendError(u"Sunucu isteği reddetti: "_s + backendMessage), m_status(status), m_code(std::move(code)),
      m_backendMessage(std::move(backendMessage)), m_details(std::move(details)), m_hint(std::move(hint))
{
}
