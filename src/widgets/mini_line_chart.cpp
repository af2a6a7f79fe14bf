#include "widgets/mini_line_chart.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kScrollbarRoom = 14;
} // namespace

MiniLineChartCanvas::MiniLineChartCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"miniLineChartCanvas"_s);
}

void MiniLineChartCanvas::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_points = points;
    m_maxValue = maxValue;
    update();
}

void MiniLineChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintLineChart(painter, size(), m_points, m_maxValue);
}

MiniLineChartViewport::MiniLineChartViewport(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"miniLineChartViewport"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setProperty(kThemeRoleProperty, u"chartScrollBar"_s);
    horizontalScrollBar()->setObjectName(u"miniLineChartScrollBar"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_canvas = new MiniLineChartCanvas;
    setWidget(m_canvas);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_jumpPending)
            horizontalScrollBar()->setValue(maximum);
    });
    layoutCanvas();
}

void MiniLineChartViewport::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_canvas->setPoints(points, maxValue);
    layoutCanvas();
    scheduleJumpToEnd();
}

void MiniLineChartViewport::layoutCanvas()
{
    const qsizetype count = m_canvas->points().size();
    const bool scrolls = line_chart::scrolls(count);
    setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int height = static_cast<int>(line_chart::kCanvasHeight);
    setFixedHeight(scrolls ? height + kScrollbarRoom : height);
    const double width = line_chart::canvasWidth(count, this->width());
    m_canvas->setFixedSize(static_cast<int>(std::ceil(width)), height);
}

void MiniLineChartViewport::scheduleJumpToEnd()
{
    m_jumpPending = true;
    if (!isVisible())
        return; // the first frame after showing takes it
    // After the next frame's layout the range is final; jump then, once.
    QTimer::singleShot(0, this, [this] {
        m_jumpPending = false;
        if (line_chart::scrolls(m_canvas->points().size()))
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    });
}

void MiniLineChartViewport::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutCanvas();
}

void MiniLineChartViewport::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_jumpPending)
        scheduleJumpToEnd();
}

MiniLineChart::MiniLineChart(const QList<LineChartPoint> &points, double maxValue, const QString &emptyText,
                             QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"miniLineChart"_s);
    setProperty(kThemeRoleProperty, u"card"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_viewport = new MiniLineChartViewport(this);
    m_empty = new QLabel(emptyText, this);
    m_empty->setObjectName(u"emptyChartMessage"_s);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(96);
    const AppColors &colours = appColors();
    m_empty->setStyleSheet(
        u"QLabel { background: %1; border-radius: 10px; color: %2; font-weight: 700; padding: 16px; }"_s.arg(
            colours.subtleFill.name(), colours.mutedText.name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(m_empty);
    outer->addWidget(m_viewport);
    setPoints(points, maxValue);
}

void MiniLineChart::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_viewport->setPoints(points, maxValue);
    m_empty->setVisible(points.isEmpty());
    m_viewport->setVisible(!points.isEmpty());
}

void MiniLineChart::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

bool MiniLineChart::showsEmptyMessage() const
{
    return !m_empty->isHidden();
}
