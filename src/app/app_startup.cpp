#include "app/app_startup.h"

#include "build_settings.h"

#include "app/auth_gate.h"
#include "app/tarnivo_app.h"
#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "backend/credential_store.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

AppStartup::AppStartup(StartupParts parts) : m_parts(std::move(parts)) {}

// The window goes before the client it listens to.
AppStartup::~AppStartup()
{
    m_window.reset();
}

QCoro::Task<void> AppStartup::start()
{
    QCoreApplication::setApplicationName(TarnivoApp::applicationTitle());
    QCoreApplication::setOrganizationName(TarnivoApp::applicationTitle());
    QCoreApplication::setApplicationVersion(QStringLiteral(VESTREL_VERSION));
    applyApplicationFrame();

    try {
        std::shared_ptr<CredentialStore> credentials = m_parts.credentials ? m_parts.credentials() : nullptr;
        if (!credentials)
            credentials = std::make_shared<MemoryCredentialStore>();
        m_client =
            std::make_unique<BackendClient>(m_parts.settings(), std::move(credentials), m_parts.options);
    } catch (const AppError &error) {
        reportUnusableSettings(error.message());
        co_return;
    }
    // The window first: reading the kept session goes through the platform's credential store,
    // which may take a while to answer. Until it has, the window shows no page at all, so a coach
    // who stayed signed in never sees the login page.
    m_window = std::make_unique<TarnivoApp>(*m_client, m_parts.workspace, nullptr, true);
    m_window->show();
    // And the kept session only once the window stands on screen: the first read loads the
    // credential store's module with the libraries it pulls in, which would hold back the window's
    // first frame. A window the system never exposes (started minimised) waits half a second.
    if (!m_window->hasPainted()) {
        QPointer<TarnivoApp> window = m_window.get();
        const std::chrono::milliseconds patience(500);
        auto painted = qCoro(window.data(), &TarnivoApp::firstFramePainted, patience);
        co_await painted;
        if (!window)
            co_return;
    }
    try {
        co_await m_client->initialize();
    } catch (const std::exception &error) {
        // A kept session never stops the start: without one the coach simply signs in.
        qWarning("The kept sign-in session could not be restored: %s", error.what());
    }
    if (m_window)
        m_window->gate()->showCurrentSession();
}

void AppStartup::reportUnusableSettings(const QString &detail)
{
    auto *box = new QMessageBox(QMessageBox::Critical, TarnivoApp::applicationTitle(),
                                u"Vestrel başlatılamadı: sunucu ayarları kullanılamıyor."_s, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, qApp, [] { QCoreApplication::exit(1); });
    box->open();
}
