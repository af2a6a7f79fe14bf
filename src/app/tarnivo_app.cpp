#include "app/tarnivo_app.h"

#include "app/app_locale.h"
#include "app/auth_gate.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QScreen>
#include <QIcon>

using namespace Qt::StringLiterals;

static void initBrandingResources()
{
    Q_INIT_RESOURCE(branding);
}

QString TarnivoApp::applicationTitle()
{
    return u"Vestrel"_s;
}

void applyApplicationFrame()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    applyAppTheme(*app, buildAppTheme());
    installTurkishLocale(*app);
    initBrandingResources();
    QApplication::setWindowIcon(QIcon(u":/assets/branding/master_ves_app_icon.png"_s));
    // Scrolling: Qt's standard behaviour (wheel, drag on the bar, keys) as it is; nothing to set.
}

TarnivoApp::TarnivoApp(BackendClient &client, WorkspaceFactory factory, QWidget *parent, bool waitForSession)
    : QMainWindow(parent)
{
    setObjectName(u"appRoot"_s);
    applyApplicationFrame();
    setWindowTitle(applicationTitle());
    setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_gate = new AuthGate(client, std::move(factory), this,
                          waitForSession ? AuthGate::Start::afterClientStart : AuthGate::Start::now);
    setCentralWidget(m_gate);
    setMinimumSize(900, 600);
    // The preferred size, held inside the screen's free area so nothing starts off screen.
    QSize size(1360, 860);
    if (const QScreen *display = QGuiApplication::primaryScreen())
        size = size.boundedTo(display->availableGeometry().size());
    resize(size.expandedTo(minimumSize()));
}
