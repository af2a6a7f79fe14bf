#pragma once

#include "base/app_error.h"

#include <QString>

// Every failure of the backend client derives from BackendError, so callers that only need to know
// "the cloud did not do it" catch one type.
class BackendError : public AppError {
public:
    using AppError::AppError;
};

// The backend could not be reached or did not answer in time (no connection, name resolution,
// TLS failure, time-out). Nothing is known about whether the request took effect.
class BackendConnectionError : public BackendError {
public:
    explicit BackendConnectionError(QString detail = {});
    // The network layer's own description, for logs; never shown to a coach.
    const QString &detail() const noexcept { return m_detail; }

private:
    QString m_detail;
};

// The authentication service answered and refused (wrong credentials, a rejected refresh token,
// a failed sign-out). message() is the service's own message, as the login page appends it.
class AuthError : public BackendError {
public:
    AuthError(int status, QString code, QString backendMessage);
    int status() const noexcept { return m_status; }
    // The HTTP status as text ("400"), as the sign-in page compares it.
    QString statusText() const { return QString::number(m_status); }
    // The service's error code ("invalid_credentials", "refresh_token_not_found"), may be empty.
    const QString &code() const noexcept { return m_code; }

private:
    int m_status;
    QString m_code;
};

// The table interface answered and refused: row-level security, a constraint, a malformed request.
class RestError : public BackendError {
public:
    RestError(int status, QString code, QString backendMessage, QString details = {}, QString hint = {});
    int status() const noexcept { return m_status; }
    // SQLSTATE or the interface's own code ("42501", "23505", "PGRST303").
    const QString &code() const noexcept { return m_code; }
    const QString &backendMessage() const noexcept { return m_backendMessage; }
    const QString &details() const noexcept { return m_details; }
    const QString &hint() const noexcept { return m_hint; }

private:
    int m_status;
    QString m_code;
    QString m_backendMessage;
    QString m_details;
    QString m_hint;
};

// A table request the client refuses to send (a delete without a filter, an unsafe name) or a
// table request made while no session could be kept valid.
class BackendUsageError : public BackendError {
public:
    using BackendError::BackendError;
};

// The build settings cannot be used (plain HTTP to a remote host, an empty key).
class BackendSettingsError : public BackendError {
public:
    using BackendError::BackendError;
};
