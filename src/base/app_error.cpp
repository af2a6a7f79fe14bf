#include "base/app_error.h"

using namespace Qt::StringLiterals;

AppError::AppError(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}

QString describeFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return u"Bilinmeyen hata"_s;
}
