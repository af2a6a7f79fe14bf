/*
 * Shows one plan block as a card or a break strip and turns mouse input on a card into either an
 * edit request or a drag. A left press stores a point. The move handler uses that point up once
 * the pointer has gone the drag distance, and the release handler reports a tap only if it is
 * still there, so one press cannot do both. A drag carries the day name and block id and tells the
 * grid when it starts and ends. The block and its tone are fixed at construction, so changed data
 * needs a new card.
 */
#include "pages/programme/block_card.h"

#include "base/formatters.h"
#include "catalog/topic_presentation_service.h"
#include "pages/programme/weekly_program_grid.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace program_grid;

namespace {

QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QString breakText(const StudyPlanBlock &block)
{
    return u"Mola | "_s + block.startTime + u" - "_s + block.endTime + u" | "_s + formatMinutes(block.durationMinutes);
}

QString timePillText(const StudyPlanBlock &block)
{
    return block.startTime + u" - "_s + block.endTime + u" | "_s + formatMinutes(block.durationMinutes);
}

// The six dots at the right of a draggable card's heading.
class DragHandle : public QWidget {
public:
    DragHandle(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
    {
        setFixedSize(10, 14);
        // Presses on the dots go to the card beneath, whose handlers start the drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(u"dragHandle"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        // Centres lie at x 2.5 and 7.5 and at y 2.5, 7 and 11.5; with radius 1.5 the dots span 1
        // to 9 by 1 to 13, leaving one pixel free on each side of the 10 by 14 widget.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                painter.drawEllipse(QPointF(2.5 + column * 5, 2.5 + row * 4.5), 1.5, 1.5);
    }

private:
    QColor m_colour;
};

} // namespace

// ---- block card -------------------------------------------------------------------------------

BlockCard::BlockCard(const StudyPlanBlock &block, const QString &dayName, bool isEditing, WeeklyProgramGrid *grid,
                     QWidget *parent)
    : QFrame(parent), m_block(block), m_dayName(dayName), m_editing(isEditing), m_tone(toneFor(block)), m_grid(grid),
      m_outline(new HighlightFade(this))
{
    setObjectName(block.isBreak ? u"breakStrip"_s : u"blockCard"_s);
    // Ignored horizontally, so a long title cannot push the day column wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    const QFont base = font();
    if (block.isBreak) {
        layout->setContentsMargins(3, 3, 3, 3);
        auto *text = new PillLabel(breakText(block), m_tone.accent, Qt::transparent, this);
        text->setFont(sizedFont(base, 11, QFont::DemiBold));
        text->setObjectName(u"breakText"_s);
        layout->addWidget(text);
        // A break stops here: it gets no minimum height, open-hand cursor, heading or pill.
        return;
    }
    setMinimumHeight(50);
    if (isEditing)
        setCursor(Qt::OpenHandCursor);
    layout->setContentsMargins(10, 8, 9, 9);
    layout->setSpacing(3);

    const program_text::TitleParts parts = program_text::splitBlockTitle(program_text::displayTitle(block));
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    // Two lines before the cut: a narrow day column (1366 px) would otherwise leave "AYT Matema…".
    auto *heading = textLine(parts.heading, 2, sizedFont(base, 13, QFont::Bold), kDarkText, this);
    heading->setObjectName(u"blockHeading"_s);
    headingRow->addWidget(heading, 1);
    if (isEditing)
        headingRow->addWidget(new DragHandle(m_tone.accent, this), 0, Qt::AlignVCenter);
    layout->addLayout(headingRow);

    // Trimmed first, so a topic of spaces alone gets no line.
    const QString topic = block.topicName.trimmed();
    if (!topic.isEmpty()) {
        auto *topicLine = textLine(TopicPresentationService::displayName(block.lessonName(), topic), 2,
                                   sizedFont(base, 12, QFont::DemiBold), m_tone.accent, this);
        topicLine->setObjectName(u"blockTopic"_s);
        layout->addWidget(topicLine);
    }
    if (!parts.detail.isEmpty()) {
        auto *detail = textLine(parts.detail, 2, sizedFont(base, 12, QFont::Normal), kDetailText, this);
        detail->setObjectName(u"blockDetail"_s);
        layout->addWidget(detail);
    }
    layout->addSpacing(3);
    auto *pill = new PillLabel(timePillText(block), m_tone.accent, withAlpha(m_tone.accent, 0.12), this);
    pill->setObjectName(u"blockTimePill"_s);
    layout->addWidget(pill);
    // Needs both a study type that permits a target and a target that is set.
    if (program_text::typeAllowsQuestionTarget(block.studyType) && block.questionTarget) {
        auto *chip = new PillLabel(QString::number(*block.questionTarget) + u" soru"_s, m_tone.accent, Qt::white, this);
        chip->setOutline(m_tone.border);
        chip->setObjectName(u"questionChip"_s);
        layout->addWidget(chip);
    }
}

// The empty result for a break makes startDrag give up before it creates a drag.
std::optional<DraggedProgramBlock> BlockCard::dragData() const
{
    if (m_block.isBreak)
        return std::nullopt;
    return DraggedProgramBlock{m_dayName, m_block.id()};
}

void BlockCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At glow 0 the frame is 1 px in the tone's border colour, at glow 1 it is 2 px in the
    // selection colour. The box is inset by half the pen width, so the growing stroke stays inside
    // the widget.
    const double glow = m_outline->value();
    const double width = 1.0 + glow;
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(mix(m_tone.border, kSelection, glow), width));
    painter.setBrush(m_tone.background);
    painter.drawRoundedRect(box, m_block.isBreak ? 8 : 10, m_block.isBreak ? 8 : 10);
}

void BlockCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_block.isBreak)
        m_pressPoint = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void BlockCard::mouseMoveEvent(QMouseEvent *event)
{
    if (m_editing && m_pressPoint && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - *m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const QPoint grab = *m_pressPoint;
        // Cleared before the drag, so the release that ends it cannot count as a tap. The card may
        // be destroyed during startDrag, so nothing after that call may touch a member.
        m_pressPoint.reset();
        startDrag(grab);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void BlockCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the point is reset. Letting go outside the card cancels the tap.
    const bool tapped = m_pressPoint && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressPoint.reset();
    if (tapped && m_grid)
        m_grid->reportEdit(m_dayName, m_block);
    QFrame::mouseReleaseEvent(event);
}

QPixmap BlockCard::dragImage() const
{
    // The window handle can be null before the window is shown; the image is then made at ratio 1.
    const qreal ratio = window() && window()->windowHandle() ? window()->windowHandle()->devicePixelRatio() : 1.0;
    const QFont titleFont = sizedFont(font(), 13, QFont::Bold);
    ElidedLabel measure(program_text::displayTitle(m_block), 2);
    measure.setFont(titleFont);
    const int padding = 10;
    const QStringList lines = measure.visibleLines(kDragImageWidth - 2 * padding);
    const int lineHeight = QFontMetrics(titleFont).lineSpacing();
    // Room for at least one line, even if the title yields none. Two lines of 18 px give 2 * 10 +
    // 36 = 56.
    const QSize size(kDragImageWidth, 2 * padding + lineHeight * int(std::max<qsizetype>(1, lines.size())));

    // Allocated in device pixels but painted in logical ones: at ratio 2 it has twice the pixels
    // per side, while the coordinates below stay the same.
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_tone.accent, 1.5));
    painter.setBrush(m_tone.background);
    painter.drawRoundedRect(QRectF(0.75, 0.75, size.width() - 1.5, size.height() - 1.5), 10, 10);
    painter.setFont(titleFont);
    painter.setPen(kDarkText);
    int y = padding;
    for (const QString &line : lines) {
        painter.drawText(QRect(padding, y, size.width() - 2 * padding, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    return image;
}

void BlockCard::setDragSource(bool on)
{
    m_dragSource = on;
    if (on) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.35);
        setGraphicsEffect(effect);
    } else {
        // The widget owns its effect, so setting null also deletes the one made above.
        setGraphicsEffect(nullptr);
    }
}

void BlockCard::startDrag(const QPoint &grabPoint)
{
    const std::optional<DraggedProgramBlock> data = dragData();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data->toMimeData());
    const QPixmap image = dragImage();
    drag->setPixmap(image);
    // The size is taken in logical pixels to match the grab point; image.size() would be too large
    // on a scaled screen.
    drag->setHotSpot(dragHotSpot(grabPoint, image.deviceIndependentSize().toSize()));

    // The drag runs its own event loop; the card or the whole grid may be gone when it returns.
    QPointer<BlockCard> self(this);
    // Copied to a local because m_grid cannot be read once the card is gone.
    QPointer<WeeklyProgramGrid> grid = m_grid;
    setDragSource(true);
    if (grid)
        grid->dragStarted();
    drag->exec(Qt::MoveAction);
    if (self)
        setDragSource(false);
    // Checked apart from the card, so the grid hears of the end even if the card was deleted
    // meanwhile. The result of exec is not used: a cancelled drag ends the same way.
    if (grid)
        grid->dragEnded();
}
