#include "pages/programme/weekly_program_grid.h"

#include "base/json_support.h"
#include "base/formatters.h"
#include "printing/pdf_font_loader.h"
#include "catalog/topic_presentation_service.h"
#include "printing/weekly_program_pdf_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor kSelection(0x25, 0x63, 0xEB);
const QColor kDarkText(0x0F, 0x17, 0x2A);
const QColor kDetailText(0x47, 0x55, 0x69);
constexpr int kPillPadding = 7;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QFont sizedFont(const QFont &base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

ElidedLabel *textLine(const QString &text, int maxLines, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new ElidedLabel(text, maxLines, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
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
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                painter.drawEllipse(QPointF(2.5 + column * 5, 2.5 + row * 4.5), 1.5, 1.5);
    }

private:
    QColor m_colour;
};

} // namespace

// ---- text rules -------------------------------------------------------------------------------

QString program_text::normalize(const QString &text)
{
    static const std::pair<QString, char16_t> misread[] = {
        {u"Ä±"_s, u'i'}, {u"ÄŸ"_s, u'g'}, {u"Ã¼"_s, u'u'}, {u"ÅŸ"_s, u's'}, {u"Ã¶"_s, u'o'}, {u"Ã§"_s, u'c'},
    };
    QString repaired = text;
    for (const auto &[pair, letter] : misread)
        repaired.replace(pair, QString(QChar(letter)));
    return foldPdfText(repaired);
}

program_text::TitleParts program_text::splitBlockTitle(const QString &title)
{
    const qsizetype at = title.indexOf(u" - "_s);
    if (at <= 0)
        return {title, QString()};
    return {title.left(at).trimmed(), title.mid(at + 3).trimmed()};
}

QString program_text::displayTitle(const StudyPlanBlock &block)
{
    const QString title = block.title.trimmed();
    if (!title.isEmpty())
        return title;
    const QString type = block.studyType.trimmed();
    return type.isEmpty() ? u"Ders"_s : type;
}

bool program_text::typeAllowsQuestionTarget(const QString &type)
{
    const QString folded = normalize(type);
    return folded == u"soru cozumu"_s || folded == u"paragraf cozumu"_s;
}

bool program_text::isParagraphPracticeType(const QString &type) { return normalize(type) == u"paragraf cozumu"_s; }

bool program_text::typeUsesNoLesson(const QString &type)
{
    const QString folded = normalize(type);
    return folded == u"genel deneme"_s || folded == u"deneme analizi"_s;
}

std::optional<QString> program_text::findTurkishLesson(const QStringList &lessons)
{
    for (const QString &lesson : lessons)
        if (normalize(lesson).contains(u"turkce"_s))
            return lesson;
    return std::nullopt;
}

// ---- tones and sections -----------------------------------------------------------------------

Tone toneForText(const QString &text)
{
    // The printed programme colours its cards by the same table; one table serves both.
    const PrintTone tone = WeeklyProgramPdfService::toneFor(program_text::normalize(text));
    return {tone.background, tone.border, tone.text};
}

Tone toneFor(const StudyPlanBlock &block)
{
    if (block.isBreak)
        return {QColor(0xF8, 0xFA, 0xFC), QColor(0xE2, 0xE8, 0xF0), QColor(0x64, 0x74, 0x8B)};
    return toneForText(block.lessonName() + u' ' + block.title + u' ' + block.studyType);
}

QList<TimeSection> timeSections(const QList<StudyPlanBlock> &blocks, bool isEditing)
{
    QList<TimeSection> sections;
    for (ProgramTimePeriod period : {ProgramTimePeriod::morning, ProgramTimePeriod::afternoon, ProgramTimePeriod::evening})
        sections.append({ProgramTimePeriodInfo::label(period), period, {}});
    for (const StudyPlanBlock &block : blocks) {
        const int minute = WeeklyPlanEditorService::parseClockMinutes(block.startTime);
        sections[int(ProgramTimePeriodInfo::forMinute(minute))].blocks.append(block);
    }
    if (!isEditing)
        sections.removeIf([](const TimeSection &section) { return section.blocks.isEmpty(); });
    return sections;
}

// ---- drag payload and drop resolution ---------------------------------------------------------

QString DraggedProgramBlock::mimeType() { return u"application/x-vestrel-program-block"_s; }

QMimeData *DraggedProgramBlock::toMimeData() const
{
    Json json = Json::object();
    json["dayName"] = toStd(dayName);
    json["blockId"] = toStd(blockId);
    auto *data = new QMimeData;
    data->setData(mimeType(), QByteArray::fromStdString(json.dump()));
    return data;
}

std::optional<DraggedProgramBlock> DraggedProgramBlock::fromMimeData(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    const Json json = Json::parse(data->data(mimeType()).toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const Json *day = jsonio::find(json, "dayName");
    const Json *id = jsonio::find(json, "blockId");
    if (!day || !id || !day->is_string() || !id->is_string())
        return std::nullopt;
    return DraggedProgramBlock{toQString(day->get<std::string>()), toQString(id->get<std::string>())};
}

bool cardAcceptsDrop(const DraggedProgramBlock &dragged, const DraggedProgramBlock &card) { return dragged != card; }

ProgramDrop resolveProgramDrop(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period,
                               const std::optional<DraggedProgramBlock> &cardUnderPointer)
{
    if (cardUnderPointer && cardAcceptsDrop(dragged, *cardUnderPointer))
        return {ProgramDrop::Kind::swap, cardUnderPointer->dayName, period, cardUnderPointer->blockId};
    return {ProgramDrop::Kind::move, dayName, period, QString()};
}

QPoint dragHotSpot(const QPoint &grabPoint, const QSize &imageSize)
{
    return {std::clamp(grabPoint.x(), 0, std::max(0, imageSize.width() - 1)),
            std::clamp(grabPoint.y(), 0, std::max(0, imageSize.height() - 1))};
}

// ---- pill -------------------------------------------------------------------------------------

PillLabel::PillLabel(const QString &text, const QColor &textColour, const QColor &fill, QWidget *parent)
    : QWidget(parent), m_text(text), m_textColour(textColour), m_fill(fill)
{
    setFont(sizedFont(font(), 11, QFont::Bold));
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PillLabel::setOutline(const QColor &colour)
{
    m_outline = colour;
    update();
}

QStringList PillLabel::lines(int width) const
{
    const QFontMetrics metrics(font());
    const int room = width - 2 * kPillPadding;
    if (metrics.horizontalAdvance(m_text) <= room)
        return {m_text};
    // Too narrow for one line: break after the clock times, where the text has its natural joint.
    const qsizetype joint = m_text.lastIndexOf(u" | "_s);
    if (joint < 0)
        return {metrics.elidedText(m_text, Qt::ElideRight, room)};
    return {metrics.elidedText(m_text.left(joint), Qt::ElideRight, room),
            metrics.elidedText(m_text.mid(joint + 3), Qt::ElideRight, room)};
}

int PillLabel::heightForWidth(int width) const
{
    return QFontMetrics(font()).height() * int(lines(width).size()) + 6;
}

QSize PillLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(m_text) + 2 * kPillPadding;
    return {width, heightForWidth(width)};
}

QSize PillLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(u"…"_s) + 2 * kPillPadding, metrics.height() + 6};
}

void PillLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList shown = lines(width());
    const QFontMetrics metrics(font());
    int textWidth = 0;
    for (const QString &line : shown)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QRectF box = QRectF(0, 0, std::min(width(), textWidth + 2 * kPillPadding), height()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(box.height() / 2, 9.0);
    painter.setPen(m_outline.isValid() ? QPen(m_outline, 1) : QPen(Qt::NoPen));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_textColour);
    int y = 3;
    for (const QString &line : shown) {
        painter.drawText(QRect(kPillPadding, y, int(box.width()) - 2 * kPillPadding + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.height();
    }
}

// ---- highlight fade ---------------------------------------------------------------------------

HighlightFade::HighlightFade(QWidget *target) : QObject(target), m_target(target), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(120);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_value = value.toDouble();
        m_target->update();
    });
}

void HighlightFade::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(on ? 1.0 : 0.0);
    m_animation->start();
}

// ---- block card -------------------------------------------------------------------------------

BlockCard::BlockCard(const StudyPlanBlock &block, const QString &dayName, bool isEditing, WeeklyProgramGrid *grid,
                     QWidget *parent)
    : QFrame(parent), m_block(block), m_dayName(dayName), m_editing(isEditing), m_tone(toneFor(block)), m_grid(grid),
      m_outline(new HighlightFade(this))
{
    setObjectName(block.isBreak ? u"breakStrip"_s : u"blockCard"_s);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    const QFont base = font();
    if (block.isBreak) {
        layout->setContentsMargins(3, 3, 3, 3);
        auto *text = new PillLabel(breakText(block), m_tone.accent, Qt::transparent, this);
        text->setFont(sizedFont(base, 11, QFont::DemiBold));
        text->setObjectName(u"breakText"_s);
        layout->addWidget(text);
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
    auto *heading = textLine(parts.heading, 1, sizedFont(base, 13, QFont::Bold), kDarkText, this);
    heading->setObjectName(u"blockHeading"_s);
    headingRow->addWidget(heading, 1);
    if (isEditing)
        headingRow->addWidget(new DragHandle(m_tone.accent, this), 0, Qt::AlignVCenter);
    layout->addLayout(headingRow);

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
    if (program_text::typeAllowsQuestionTarget(block.studyType) && block.questionTarget) {
        auto *chip = new PillLabel(QString::number(*block.questionTarget) + u" soru"_s, m_tone.accent, Qt::white, this);
        chip->setOutline(m_tone.border);
        chip->setObjectName(u"questionChip"_s);
        layout->addWidget(chip);
    }
}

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
        m_pressPoint.reset();
        startDrag(grab);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void BlockCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressPoint && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressPoint.reset();
    if (tapped && m_grid)
        m_grid->reportEdit(m_dayName, m_block);
    QFrame::mouseReleaseEvent(event);
}

QPixmap BlockCard::dragImage() const
{
    const qreal ratio = window() && window()->windowHandle() ? window()->windowHandle()->devicePixelRatio() : 1.0;
    const QFont titleFont = sizedFont(font(), 13, QFont::Bold);
    ElidedLabel measure(program_text::displayTitle(m_block), 2);
    measure.setFont(titleFont);
    const int padding = 10;
    const QStringList lines = measure.visibleLines(kDragImageWidth - 2 * padding);
    const int lineHeight = QFontMetrics(titleFont).lineSpacing();
    const QSize size(kDragImageWidth, 2 * padding + lineHeight * int(std::max<qsizetype>(1, lines.size())));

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
    drag->setHotSpot(dragHotSpot(grabPoint, image.deviceIndependentSize().toSize()));

    // The drag runs its own event loop; the card or the whole grid may be gone when it returns.
    QPointer<BlockCard> self(this);
    QPointer<WeeklyProgramGrid> grid = m_grid;
    setDragSource(true);
    if (grid)
        grid->dragStarted();
    drag->exec(Qt::MoveAction);
    if (self)
        setDragSource(false);
    if (grid)
        grid->dragEnded();
}

// ---- section ----------------------------------------------------------------------------------

TimeSectionArea::TimeSectionArea(const QString &dayName, const TimeSection &section, bool isEditing,
                                 WeeklyProgramGrid *grid, QWidget *parent)
    : QWidget(parent), m_dayName(dayName), m_period(section.period), m_grid(grid), m_fill(new HighlightFade(this))
{
    setObjectName(u"timeSection"_s);
    setProperty("period", int(section.period));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAcceptDrops(isEditing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 7);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 0, 0);
    header->setSpacing(4);
    auto *label = textLine(section.label, 1, sizedFont(font(), 11, QFont::Bold), appColors().mutedText, this);
    label->setObjectName(u"sectionLabel"_s);
    header->addWidget(label, 1, Qt::AlignVCenter);
    if (isEditing) {
        auto *add = new QToolButton(this);
        add->setObjectName(u"addBlockButton"_s);
        add->setProperty(kThemeRoleProperty, u"icon"_s);
        add->setIcon(appIcon(AppIcon::Plus, appColors().primary));
        add->setIconSize(QSize(14, 14));
        add->setFixedSize(22, 22);
        add->setToolTip(section.label + u" bölümüne ders ekle"_s);
        add->setCursor(Qt::PointingHandCursor);
        connect(add, &QToolButton::clicked, this, [this] {
            if (m_grid)
                m_grid->reportAdd(m_dayName, m_period);
        });
        header->addWidget(add, 0, Qt::AlignVCenter);
    }
    layout->addLayout(header);
    for (const StudyPlanBlock &block : section.blocks) {
        auto *card = new BlockCard(block, dayName, isEditing, grid, this);
        m_cards.append(card);
        layout->addWidget(card);
    }
    if (isEditing && section.blocks.isEmpty())
        layout->addSpacing(22);
}

void TimeSectionArea::paintEvent(QPaintEvent *)
{
    if (!acceptDrops())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glow = m_fill->value();
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (glow > 0) {
        painter.setPen(QPen(withAlpha(kSelection, glow), 1.5));
        painter.setBrush(withAlpha(QColor(0xDB, 0xEA, 0xFE), glow * 0.9));
    } else {
        QPen dashed(QColor(0xCB, 0xD5, 0xE1), 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 10, 10);
}

BlockCard *TimeSectionArea::cardAt(const QPoint &position) const
{
    for (QWidget *widget = childAt(position); widget && widget != this; widget = widget->parentWidget())
        if (auto *card = qobject_cast<BlockCard *>(widget))
            return card;
    return nullptr;
}

std::optional<ProgramDrop> TimeSectionArea::track(const QMimeData *data, const QPoint &position)
{
    const std::optional<DraggedProgramBlock> dragged = DraggedProgramBlock::fromMimeData(data);
    if (!dragged)
        return std::nullopt;
    BlockCard *card = cardAt(position);
    const ProgramDrop drop = resolveProgramDrop(*dragged, m_dayName, m_period, card ? card->dragData() : std::nullopt);
    const bool swap = drop.kind == ProgramDrop::Kind::swap;
    m_fill->setOn(!swap);
    for (BlockCard *each : m_cards)
        each->setDropHighlighted(swap && each == card);
    return drop;
}

void TimeSectionArea::clearHighlights()
{
    m_fill->setOn(false);
    for (BlockCard *card : m_cards)
        card->setDropHighlighted(false);
}

void TimeSectionArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (track(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimeSectionArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (track(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimeSectionArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    clearHighlights();
    QWidget::dragLeaveEvent(event);
}

void TimeSectionArea::dropEvent(QDropEvent *event)
{
    const std::optional<DraggedProgramBlock> dragged = DraggedProgramBlock::fromMimeData(event->mimeData());
    const std::optional<ProgramDrop> drop = track(event->mimeData(), event->position().toPoint());
    clearHighlights();
    if (!dragged || !drop) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (m_grid)
        m_grid->reportDrop(*dragged, *drop);
}

// ---- day column -------------------------------------------------------------------------------

DayColumn::DayColumn(const DailyStudyPlan &day, bool isEditing, WeeklyProgramGrid *grid, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"dayColumn"_s);
    setProperty("dayName", day.dayName);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setStyleSheet(u"#dayColumn { background: #F8FAFC; border: 1px solid #E2E8F0; border-radius: 12px; }"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 9, 7, 8);
    layout->setSpacing(7);

    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    m_header->setContentsMargins(4, 0, 0, 2);
    m_header->setSpacing(6);
    m_name = textLine(day.dayName, 1, sizedFont(font(), 14, QFont::Bold), kDarkText, this);
    m_name->setObjectName(u"dayName"_s);
    m_header->addWidget(m_name, 1);
    m_minutes = new PillLabel(formatMinutes(day.studyMinutes()), appColors().primary, appColors().primaryContainer, this);
    m_minutes->setObjectName(u"dayMinutes"_s);
    m_header->addWidget(m_minutes, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(m_header);

    for (const TimeSection &section : timeSections(day.blocks, isEditing)) {
        auto *area = new TimeSectionArea(day.dayName, section, isEditing, grid, this);
        m_sections.append(area);
        layout->addWidget(area);
    }
    layout->addStretch(1);
}

bool DayColumn::headerFits(int columnWidth) const
{
    const QMargins margins = layout()->contentsMargins() + m_header->contentsMargins();
    const int room = columnWidth - margins.left() - margins.right();
    const int wanted = QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()) + m_header->spacing()
        + m_minutes->sizeHint().width();
    return wanted <= room;
}

void DayColumn::setStackedHeader(bool stacked)
{
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_header->direction() != direction)
        m_header->setDirection(direction);
}

// ---- grid -------------------------------------------------------------------------------------

WeeklyProgramGrid::WeeklyProgramGrid(ProgramGridCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_row(new QHBoxLayout(this))
{
    setObjectName(u"weeklyProgramGrid"_s);
    setMinimumWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    // Our height is that of the columns at our width (sizeHint); the layout's own minimum, taken
    // at the narrowest width, would keep the grid too tall on wide windows.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
}

void WeeklyProgramGrid::setDays(const QList<DailyStudyPlan> &days, bool isEditing)
{
    m_days = days;
    m_editing = isEditing;
    if (m_dragActive) {
        m_rebuildPending = true;
        return;
    }
    rebuild();
}

void WeeklyProgramGrid::rebuild()
{
    m_rebuildPending = false;
    for (DayColumn *column : std::as_const(m_columns)) {
        m_row->removeWidget(column);
        delete column;
    }
    m_columns.clear();
    for (const DailyStudyPlan &day : std::as_const(m_days)) {
        auto *column = new DayColumn(day, m_editing, this, this);
        m_columns.append(column);
        m_row->addWidget(column, 1);
    }
    arrangeHeaders();
    updateGeometry();
}

void WeeklyProgramGrid::arrangeHeaders()
{
    // Narrow columns put the minutes under the day's name rather than cut the name short; all
    // columns alike, so that their sections stay level.
    if (m_columns.isEmpty())
        return;
    const int columnWidth = (std::max(width(), kMinimumWidth) - m_row->spacing() * int(m_columns.size() - 1))
        / int(m_columns.size());
    const bool stacked = std::any_of(m_columns.begin(), m_columns.end(),
                                     [columnWidth](const DayColumn *column) { return !column->headerFits(columnWidth); });
    for (DayColumn *column : std::as_const(m_columns))
        column->setStackedHeader(stacked);
}

QSize WeeklyProgramGrid::sizeHint() const
{
    const int width = std::max(kMinimumWidth, this->width());
    return {kMinimumWidth, m_row->hasHeightForWidth() ? m_row->heightForWidth(width) : m_row->sizeHint().height()};
}

QSize WeeklyProgramGrid::minimumSizeHint() const { return {kMinimumWidth, sizeHint().height()}; }

void WeeklyProgramGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeHeaders();
    // Narrower columns wrap their texts onto more lines: the height follows the width. The scroll
    // area around the grid follows our layout requests; one is posted so that it asks again once
    // the layout pass that resized us has ended.
    const int wanted = sizeHint().height();
    if (wanted != m_reportedHeight) {
        m_reportedHeight = wanted;
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void WeeklyProgramGrid::later(std::function<void()> action)
{
    QTimer::singleShot(0, this, std::move(action));
}

void WeeklyProgramGrid::reportEdit(const QString &dayName, const StudyPlanBlock &block)
{
    if (m_callbacks.onEditBlock)
        later([this, dayName, block] { m_callbacks.onEditBlock(dayName, block); });
}

void WeeklyProgramGrid::reportAdd(const QString &dayName, ProgramTimePeriod period)
{
    if (m_callbacks.onAddBlock)
        later([this, dayName, period] { m_callbacks.onAddBlock(dayName, period); });
}

void WeeklyProgramGrid::reportDrop(const DraggedProgramBlock &dragged, const ProgramDrop &drop)
{
    later([this, dragged, drop] {
        if (drop.kind == ProgramDrop::Kind::swap) {
            if (m_callbacks.onSwapBlocks)
                m_callbacks.onSwapBlocks(dragged, drop.dayName, drop.targetBlockId);
        } else if (m_callbacks.onMoveBlock) {
            m_callbacks.onMoveBlock(dragged, drop.dayName, drop.period);
        }
    });
}

void WeeklyProgramGrid::dragStarted() { m_dragActive = true; }

void WeeklyProgramGrid::dragEnded()
{
    m_dragActive = false;
    if (m_rebuildPending)
        later([this] {
            if (!m_dragActive && m_rebuildPending)
                rebuild();
        });
}
