// vestrel_local_backend: the local stand-in for the hosted backend.
//   serve         answer auth and table requests on a loopback port
//   create-coach  add an e-mail account (the password is read from standard input)
// Secrets (key, signing secret, control token) are read from files so that they never appear in
// a process listing.

#include "auth_service.h"
#include "local_backend_server.h"
#include "rest_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Surrounding whitespace is trimmed, so the newline an editor leaves at the end of the file does
// not become part of the secret. An option left out gives an empty path, which cannot be opened
// and ends the process here.
QByteArray readSecret(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        // Status 2 stands for a wrong invocation or unusable input throughout this program; status
        // 1 is kept for database and listening failures.
        std::exit(2);
    }
    return file.readAll().trimmed();
}

std::string conninfo(const QCommandLineParser &args, const char *user)
{
    // Values are quoted for libpq's key=value syntax.
    auto quoted = [](const QString &value) {
        QString escaped = value;
        // Backslashes are doubled before the quotes are escaped; the other way round, the
        // backslash put before a quote would itself be doubled and the quote would end the value.
        // For example, it's becomes 'it\'s'.
        escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("'"), QStringLiteral("\\'"));
        return QString(QStringLiteral("'") + escaped + QStringLiteral("'")).toStdString();
    };
    // The quotes also matter for an empty value: libpq skips blanks after "=", so a bare "host=
    // port=5432" would take "port=5432" as the host. The user is not quoted, so callers must pass
    // a plain literal.
    return "host=" + quoted(args.value(QStringLiteral("db-host"))) + " port=" + quoted(args.value(QStringLiteral("db-port")))
        + " dbname=" + quoted(args.value(QStringLiteral("db-name"))) + " user=" + user
        + " application_name=vestrel_local_backend";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Local backend for Vestrel"));
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("serve | create-coach"));
    // An option without a fallback reads as an empty string when it is left out. Where leaving it
    // out has a meaning of its own, as with control-token-file and ready-file, the code asks isSet
    // instead.
    const auto opt = [&args](const char *name, const char *help, const char *fallback = nullptr) {
        QCommandLineOption option(QString::fromLatin1(name), QString::fromLatin1(help), QStringLiteral("value"));
        if (fallback)
            option.setDefaultValue(QString::fromLatin1(fallback));
        args.addOption(option);
    };
    opt("db-host", "PostgreSQL socket folder");
    opt("db-port", "PostgreSQL port", "5432");
    opt("db-name", "database", "vestrel");
    opt("port", "HTTP port on 127.0.0.1 (0 = any free one)", "0");
    opt("api-key-file", "file holding the publishable key");
    opt("jwt-secret-file", "file holding the token signing secret");
    opt("control-token-file", "file holding the token of the test hooks (omit to disable them)");
    opt("token-lifetime", "access token lifetime in seconds", "3600");
    opt("jwt-leeway", "accepted clock skew in seconds on table requests", "30");
    opt("refresh-reuse", "seconds in which a spent refresh token is still honoured", "10");
    opt("ready-file", "file to write the bound port into once listening");
    opt("email", "e-mail of the account to create");
    // Ends the process itself on --help or an unknown option, so the code below sees only options
    // that parsed.
    args.process(app);

    // Without a command this is an empty string, which matches neither name and ends in the help
    // text.
    const QString command = args.positionalArguments().value(0);
    if (command == QStringLiteral("create-coach")) {
        std::string password;
        // Only the first line is read and its line break dropped. Unlike readSecret this trims
        // nothing, so blanks in the password count.
        std::getline(std::cin, password);
        const std::string email = args.value(QStringLiteral("email")).toStdString();
        if (email.empty() || password.empty()) {
            std::fprintf(stderr, "create-coach needs --email and a password on standard input\n");
            return 2;
        }
        try {
            // Creating an account is given no signing secret. The two numbers repeat the defaults
            // of token-lifetime and refresh-reuse.
            AuthService auth(AuthSettings{conninfo(args, "supabase_auth_admin"), {}, {}, 3600, 10});
            std::printf("%s\n", auth.createUser(email, password).c_str());
        } catch (const PgError &error) {
            std::fprintf(stderr, "could not create the account: %s\n", error.what());
            return 1;
        }
        return 0;
    }
    if (command != QStringLiteral("serve")) {
        args.showHelp(2);
    }

    ServerSettings settings;
    settings.apiKey = readSecret(args.value(QStringLiteral("api-key-file")));
    settings.jwtSecret = readSecret(args.value(QStringLiteral("jwt-secret-file")));
    settings.jwtLeewaySecs = args.value(QStringLiteral("jwt-leeway")).toLongLong();
    if (args.isSet(QStringLiteral("control-token-file")))
        settings.controlToken = readSecret(args.value(QStringLiteral("control-token-file")));
    // The length is counted in bytes after trimming, so padding a short secret with blanks does
    // not help it reach 32.
    if (settings.apiKey.isEmpty() || settings.jwtSecret.size() < 32) {
        std::fprintf(stderr, "the key must not be empty and the signing secret needs 32 characters\n");
        return 2;
    }

    const auto port = static_cast<quint16>(args.value(QStringLiteral("port")).toUInt());
    AuthSettings authSettings{conninfo(args, "supabase_auth_admin"), settings.jwtSecret, {},
                              args.value(QStringLiteral("token-lifetime")).toLongLong(),
                              args.value(QStringLiteral("refresh-reuse")).toLongLong()};
    // Checks the database before anything is served; the pool's workers have connections of their own.
    RestService rest(conninfo(args, "authenticator"));
    // The server keeps the raw pointer from auth.get(), so auth is declared first: locals are
    // destroyed in reverse order and the server goes before the service it uses.
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<LocalBackendServer> server;
    try {
        // Never serve a database on which the policies would not hold.
        const auto problems = rest.setupProblems();
        for (const std::string &problem : problems)
            std::fprintf(stderr, "unsafe database: %s\n", problem.c_str());
        // The refusal comes after the loop, so one run lists all the problems found.
        if (!problems.empty())
            return 1;
        auth = std::make_unique<AuthService>(authSettings);
        // As many connections as requests a client sends at once (six per host), within the machine.
        const int workers = std::clamp(QThread::idealThreadCount(), 2, 6);
        server = std::make_unique<LocalBackendServer>(
            settings, auth.get(), std::make_unique<RestPool>(conninfo(args, "authenticator"), workers));
    } catch (const PgError &error) {
        std::fprintf(stderr, "database: %s\n", error.what());
        return 1;
    }
    // With port 0 the system picks the port, so everything below uses the returned number and not
    // the requested one. A return of 0 is taken as failure.
    const quint16 bound = server->listenOn(QHostAddress::LocalHost, port);
    if (bound == 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // The issuer names the address the server is reached at, known only once it listens.
    auth->setIssuer(QStringLiteral("http://127.0.0.1:%1/auth/v1").arg(bound));
    if (args.isSet(QStringLiteral("ready-file"))) {
        // QSaveFile writes to a temporary file and renames it on commit, so a process waiting for
        // this file never finds it without its port number.
        QSaveFile ready(args.value(QStringLiteral("ready-file")));
        if (ready.open(QIODevice::WriteOnly)) {
            ready.write(QByteArray::number(bound) + '\n');
            ready.commit();
        }
    }
    std::printf("listening on http://127.0.0.1:%u\n", bound);
    // Output to a pipe is buffered in blocks, and exec() does not return while the server runs;
    // without the flush a parent process would wait for this line.
    std::fflush(stdout);
    return app.exec();
}
