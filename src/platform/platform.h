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

// Has the process keep the memory it frees for its next allocations instead of handing it back to
// the system at once: the first load reads tens of megabytes into records through buffers that
// come and go, and a page taken fresh from the system costs many times a page used again. Called
// once, first thing in main. The Windows heap keeps freed memory by itself; nothing to do there.
void keepFreedMemory();

} // namespace platform
