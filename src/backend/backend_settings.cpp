#include "backend/backend_settings.h"

#include "build_settings.h"

#include "backend/backend_errors.h"

#include <QHostAddress>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QUrl withPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(path);
    return url;
}

} // namespace

BackendSettings::BackendSettings(QUrl baseUrl, QString publishableKey)
    : m_baseUrl(std::move(baseUrl)), m_publishableKey(std::move(publishableKey))
{
    if (!m_baseUrl.isValid() || m_baseUrl.host().isEmpty())
        throw BackendSettingsError(u"Sunucu adresi geçersiz."_s);
    const QString scheme = m_baseUrl.scheme().toLower();
    // Tokens and passwords travel in these requests: only TLS, except to this machine.
    if (scheme != u"https"_s && !(scheme == u"http"_s && isLoopbackHost(m_baseUrl.host())))
        throw BackendSettingsError(u"Sunucu adresi HTTPS olmalı."_s);
    if (m_publishableKey.isEmpty())
        throw BackendSettingsError(u"Sunucu anahtarı ayarlanmamış."_s);
    m_baseUrl.setPath(QString());
    m_baseUrl.setQuery(QString());
    m_baseUrl.setFragment(QString());
}

BackendSettings BackendSettings::fromBuild()
{
    return BackendSettings(QUrl(QString::fromUtf8(VESTREL_BACKEND_URL)), QString::fromUtf8(VESTREL_BACKEND_KEY));
}

QUrl BackendSettings::authUrl() const { return withPath(m_baseUrl, u"/auth/v1"_s); }
QUrl BackendSettings::restUrl() const { return withPath(m_baseUrl, u"/rest/v1"_s); }
QUrl BackendSettings::storageUrl() const { return withPath(m_baseUrl, u"/storage/v1"_s); }
QUrl BackendSettings::functionsUrl() const { return withPath(m_baseUrl, u"/functions/v1"_s); }

QUrl BackendSettings::realtimeUrl() const
{
    QUrl url = withPath(m_baseUrl, u"/realtime/v1/websocket"_s);
    url.setScheme(m_baseUrl.scheme().toLower() == u"https"_s ? u"wss"_s : u"ws"_s);
    return url;
}

QString BackendSettings::sessionStorageKey() const
{
    const QString host = m_baseUrl.host();
    return u"sb-"_s + host.section(u'.', 0, 0) + u"-auth-token"_s;
}

bool BackendSettings::isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
