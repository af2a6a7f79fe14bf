#include "base/app_error.h"

AppError::AppError(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}
