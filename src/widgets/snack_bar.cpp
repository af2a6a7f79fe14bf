/*
 * Keeps a message bar as a direct child of a top-level window and reuses it. showMessage looks the
 * bar up by object name or makes it, then sets the text, places it, shows it and starts the
 * single-shot timer, which hides the bar without deleting it. An event filter on the window places
 * a visible bar again on resize.
 */
#include "widgets/snack_bar.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int kMaxWidth = 560;
constexpr int kMargin = 24;
} // namespace

SnackBar::SnackBar(QWidget *window) : QFrame(window)
{
    setObjectName(u"snackBar"_s);
    setProperty(kThemeRoleProperty, u"snackBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    m_text = new QLabel(this);
    m_text->setObjectName(u"snackBarText"_s);
    m_text->setProperty(kThemeRoleProperty, u"snackText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 13, 18, 13);
    layout->addWidget(m_text);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(15, 23, 42, 70));
    setGraphicsEffect(shadow);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    // Hidden explicitly, so that showing the window does not bring up an empty bar with it.
    hide();
}

SnackBar *SnackBar::of(QWidget *anchor)
{
    if (!anchor)
        return nullptr;
    // Only direct children count: a dialog inside this window has a bar of its own, which must not
    // be found here.
    return anchor->window()->findChild<SnackBar *>(u"snackBar"_s, Qt::FindDirectChildrenOnly);
}

SnackBar *SnackBar::showMessage(QWidget *anchor, const QString &message, int durationMs)
{
    if (!anchor)
        return nullptr;
    SnackBar *bar = of(anchor);
    if (!bar)
        bar = new SnackBar(anchor->window());
    bar->m_text->setText(message);
    // Placed after the text is set, because the height depends on how the new text wraps.
    bar->place();
    bar->show();
    bar->raise();
    // Starting a running timer restarts it, so an earlier message cannot cut this one short. A
    // negative duration counts as 0.
    bar->m_timer->start(std::max(0, durationMs));
    return bar;
}

QString SnackBar::text() const
{
    return m_text->text();
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    // A window 1000 wide gives 560, one 400 wide gives 352. Below 168 the floor of 120 wins and
    // the side margins shrink.
    const int width = std::max(120, std::min(kMaxWidth, window->width() - 2 * kMargin));
    const int height = layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden bar can keep its old place, since showMessage places it before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}
