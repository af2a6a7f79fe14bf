#include "app/tarnivo_app.h"

#include "app/app_locale.h"
#include "app/auth_gate.h"
#include "theme/app_branding.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

QString TarnivoApp::applicationTitle()
{
    return u"Vestrel"_s;
}

void applyApplicationFrame()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Once per application: the start-up and the root view both ask for it, and the style sheet is
    // parsed and every widget repolished each time it is set.
    static QPointer<QApplication> framed;
    if (!app || framed == app)
        return;
    framed = app;
    applyAppTheme(*app, buildAppTheme());
    installTurkishLocale(*app);
    QApplication::setWindowIcon(brandingWindowIcon());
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

QRect TarnivoApp::fittedGeometry(const QRect &client, const QMargins &frame, const QRect &available, const QSize &minimum)
{
    const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    const QSize size = client.size().boundedTo(room).expandedTo(minimum);
    // The frame's top-left corner, moved in from the right and bottom edges first and then from
    // the left and top ones, so the title bar stays reachable when nothing else fits.
    QPoint corner(client.left() - frame.left(), client.top() - frame.top());
    const int framedWidth = size.width() + frame.left() + frame.right();
    const int framedHeight = size.height() + frame.top() + frame.bottom();
    corner.setX(std::max(available.left(), std::min(corner.x(), available.right() + 1 - framedWidth)));
    corner.setY(std::max(available.top(), std::min(corner.y(), available.bottom() + 1 - framedHeight)));
    return QRect(QPoint(corner.x() + frame.left(), corner.y() + frame.top()), size);
}

void TarnivoApp::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    // The frame is known only once the window system has decorated the window.
    QTimer::singleShot(0, this, &TarnivoApp::fitIntoScreen);
}

bool TarnivoApp::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // After the frame is finished: whoever waits for it may take the event loop a while.
        QTimer::singleShot(0, this, &TarnivoApp::firstFramePainted);
    }
    return handled;
}

void TarnivoApp::fitIntoScreen()
{
    const QScreen *display = screen();
    if (!display || isMaximized() || isFullScreen())
        return;
    const QRect client = geometry();
    const QRect framed = frameGeometry();
    const QMargins frame(client.left() - framed.left(), client.top() - framed.top(), framed.right() - client.right(),
                         framed.bottom() - client.bottom());
    const QRect fitted = fittedGeometry(client, frame, display->availableGeometry(), minimumSize());
    if (fitted != client)
        setGeometry(fitted);
}
