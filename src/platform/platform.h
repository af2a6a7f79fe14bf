#pragma once

// src/platform: what differs between Windows and the systems we build on (temporary folder,
// starting programs, opening a web page, the font folder), each with a Windows branch.

#include <QString>
#include <QStringList>
#include <QUrl>

// What differs between the operating systems the app runs on. Every function reports a failure
// as an AppError carrying a Turkish message followed by the system's own error text.
namespace platform {

// The system's folder for temporary files.
QString temporaryFolder();

// Starts a program as a new, detached process with exactly these arguments, never through a
// shell, and returns as soon as the process has started.
void startProgram(const QString &program, const QStringList &arguments);

// Starts a downloaded installer without arguments.
void startInstaller(const QString &path);

// Opens the address in the default browser. On Windows through the system's URL handler
// ("rundll32" "url.dll,FileProtocolHandler" <address>), elsewhere through the desktop's handler;
// the address travels as one argument.
void openWebPage(const QUrl &url);

} // namespace platform
