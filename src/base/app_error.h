#pragma once

#include <QString>

#include <exception>
#include <string>

// The base of every failure the app raises. The message is Turkish wherever a coach may see it;
// failures travel through co_await and are caught at the page, panel or gate that shows them.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// A stored or received value that does not have the JSON type its reader requires.
class DataFormatError : public AppError {
public:
    using AppError::AppError;
};

// The text a page shows for a caught failure: an AppError's message, another exception's own text,
// or "Bilinmeyen hata".
QString describeFailure(std::exception_ptr failure);
