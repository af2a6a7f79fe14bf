#pragma once

// Header-only so that vestrel_test_support itself needs no Qt HttpServer; a test that includes this
// links Qt6::HttpServer (see tests/CMakeLists.txt).

#include "support/test_support.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

namespace testing_support {

inline QSslCertificate testServerCertificate()
{
    QFile file(fixturePath(QStringLiteral("tls/test-server.crt")));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate(file.readAll(), QSsl::Pem);
}

// Makes this process (and only this process) trust the certificate the test servers present.
inline void trustTestServerCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(testServerCertificate());
    QSslConfiguration::setDefaultConfiguration(config);
}

// The status line and headers of a response; a negative content length leaves the header out.
inline QByteArray responseHead(int status, qint64 contentLength, const QByteArray &contentType = "application/octet-stream")
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType + "\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// A whole response, then the connection ends.
inline void respond(QTcpSocket *socket, int status, const QByteArray &body,
                    const QByteArray &contentType = "application/json")
{
    socket->write(responseHead(status, body.size(), contentType) + body);
    socket->disconnectFromHost();
}

// Writes the pieces one after another with a pause between them, then ends the connection unless
// keepOpen (a body that stalls after its last piece).
inline void drip(QTcpSocket *socket, QList<QByteArray> pieces, int pauseMs, bool keepOpen = false)
{
    QPointer<QTcpSocket> target(socket);
    auto remaining = std::make_shared<QList<QByteArray>>(std::move(pieces));
    auto *timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [target, remaining, timer, keepOpen] {
        if (!target)
            return;
        if (remaining->isEmpty()) {
            timer->stop();
            if (!keepOpen)
                target->disconnectFromHost();
            return;
        }
        target->write(remaining->takeFirst());
    });
    timer->start(pauseMs);
}

// An HTTPS server on loopback presenting the test certificate. Each path answers through a script
// that writes raw HTTP to the connection, so a test can answer, stall, stay silent or cut short.
class HttpsTestServer : public QAbstractHttpServer {
public:
    using Handler = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;

    HttpsTestServer()
    {
        QFile keyFile(fixturePath(QStringLiteral("tls/test-server.key")));
        keyFile.open(QIODevice::ReadOnly);
        sslSetup(testServerCertificate(), QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem));
        m_port = listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_port; }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // The same address over plain http, which nothing here answers.
    QUrl plainUrl(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    void on(const QString &path, Handler handler) { m_handlers[path] = std::move(handler); }
    int requestCount(const QString &path) const
    {
        const auto it = m_counts.find(path);
        return it == m_counts.end() ? 0 : it->second;
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const QString path = request.url().path();
        ++m_counts[path];
        const auto it = m_handlers.find(path);
        if (it == m_handlers.end())
            return false;
        it->second(request, socket);
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override
    {
        respond(socket, 404, QByteArray("not found"), "text/plain");
    }

private:
    quint16 m_port = 0;
    std::map<QString, Handler> m_handlers;
    std::map<QString, int> m_counts;
};

// Accepts connections and never says a word: a TLS client waits forever for the handshake.
class SilentTcpServer : public QTcpServer {
public:
    SilentTcpServer() { listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }
};

} // namespace testing_support
