#include "pages/notes/coach_note_widgets.h"

#include "base/short_date.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/dialog_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QFrame *subtleBox(const QString &objectName, int radius, QWidget *parent)
{
    const AppColors &c = appColors();
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }"
                       "QFrame#%1 QLabel { background: transparent; border: none; }"_s.arg(
                           objectName, c.subtleFill.name(), c.border.name(), QString::number(radius)));
    return box;
}

namespace {

constexpr int kTagHeight = 24;
constexpr int kTagIcon = 14;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Through the style sheet: the theme's sheet colours every widget's text and would win over a palette.
void setTextColor(QWidget *widget, const QColor &color)
{
    widget->setStyleSheet(u"color: %1;"_s.arg(color.name()));
}

// A square of the timing's background colour with its symbol.
QLabel *timingSquare(const TimingVisual &visual, int side, QWidget *parent)
{
    auto *square = new QLabel(parent);
    square->setObjectName(u"timingSymbol"_s);
    square->setFixedSize(side, side);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(visual.symbol.icon(visual.color).pixmap(side / 2 + 2, side / 2 + 2));
    square->setStyleSheet(u"QLabel#timingSymbol { background: %1; border-radius: 10px; }"_s.arg(visual.background.name()));
    return square;
}

QWidget *detailItem(const QIcon &icon, const QString &label, const QString &value, const QString &objectName,
                    QWidget *parent)
{
    const AppColors &c = appColors();
    QFrame *box = subtleBox(objectName, 10, parent);
    box->setFixedWidth(280);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto *symbol = new QLabel(box);
    symbol->setPixmap(icon.pixmap(18, 18));
    layout->addWidget(symbol, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *caption = plainLabel(label, box);
    caption->setStyleSheet(u"color: %1; font-size: 11px; font-weight: 600;"_s.arg(c.mutedText.name()));
    auto *text = plainLabel(value, box);
    text->setObjectName(u"detailValue"_s);
    text->setStyleSheet(u"font-weight: 700;"_s);
    texts->addWidget(caption);
    texts->addWidget(text);
    layout->addLayout(texts, 1);
    return box;
}

// A word-wrapping label that asks for its whole text on one line, so it wraps only when the space
// is really too narrow.
class TitleLabel : public QLabel {
public:
    TitleLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const int width = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2;
        return {width, heightForWidth(width)};
    }
};

} // namespace

TimingVisual visualForTiming(CoachNoteTiming timing)
{
    const QString label = CoachNoteTimingInfo::label(timing);
    switch (timing) {
    case CoachNoteTiming::overdue:
        return {label, NoteTableSymbol::of(AppIcon::Warning), state_colors::red, QColor(0xFF, 0xF0, 0xF0)};
    case CoachNoteTiming::today:
        return {label, NoteTableSymbol::of(NoteSymbol::Today), state_colors::amber, QColor(0xFF, 0xF7, 0xE8)};
    case CoachNoteTiming::upcoming:
        return {label, NoteTableSymbol::of(NoteSymbol::Event), state_colors::blue, QColor(0xEF, 0xF6, 0xFF)};
    case CoachNoteTiming::undated:
        return {label, NoteTableSymbol::of(AppIcon::Note), state_colors::grey, QColor(0xF8, 0xFA, 0xFC)};
    case CoachNoteTiming::completed:
        break;
    }
    return {label, NoteTableSymbol::of(NoteSymbol::TickCircle), state_colors::green, QColor(0xEC, 0xF8, 0xF4)};
}

QColor categoryColor(CoachNoteCategory category)
{
    switch (category) {
    case CoachNoteCategory::meeting:
        return state_colors::blue;
    case CoachNoteCategory::homework:
        return state_colors::green;
    case CoachNoteCategory::exam:
        return state_colors::amber;
    case CoachNoteCategory::parent:
        return state_colors::purple;
    case CoachNoteCategory::general:
        break;
    }
    return state_colors::grey;
}

NoteTag::NoteTag(const QString &text, const QColor &color, const QColor &background, QWidget *parent)
    : NoteTag(text, QIcon(), color, background, parent)
{
}

NoteTag::NoteTag(const QString &text, const QIcon &icon, const QColor &color, const QColor &background, QWidget *parent)
    : QWidget(parent), m_text(text), m_icon(icon), m_color(color), m_background(background)
{
    QFont f = font();
    f.setWeight(QFont::Bold);
    f.setPixelSize(12);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

NoteTag *NoteTag::category(CoachNoteCategory category, QWidget *parent)
{
    const QColor color = categoryColor(category);
    auto *tag = new NoteTag(CoachNoteCategoryInfo::label(category), color, withAlpha(color, 0.08), parent);
    tag->setObjectName(u"categoryTag"_s);
    return tag;
}

NoteTag *NoteTag::important(QWidget *parent)
{
    auto *tag = new NoteTag(CoachNotePriorityInfo::label(CoachNotePriority::important), state_colors::red,
                            QColor(0xFF, 0xF0, 0xF0), parent);
    tag->setObjectName(u"importantTag"_s);
    return tag;
}

NoteTag *NoteTag::repeat(CoachNoteRepeat repeat, QWidget *parent)
{
    auto *tag = new NoteTag(CoachNoteRepeatInfo::label(repeat), noteSymbol(NoteSymbol::Repeat, state_colors::purple),
                            state_colors::purple, QColor(0xF3, 0xF0, 0xFF), parent);
    tag->setObjectName(u"repeatTag"_s);
    return tag;
}

NoteTag *NoteTag::timing(CoachNoteTiming timing, const QString &text, QWidget *parent)
{
    const TimingVisual visual = visualForTiming(timing);
    auto *tag = new NoteTag(text, visual.symbol.icon(visual.color), visual.color, visual.background, parent);
    tag->setObjectName(u"timingTag"_s);
    return tag;
}

QSize NoteTag::sizeHint() const
{
    const int iconPart = m_icon.isNull() ? 0 : kTagIcon + 5;
    return {fontMetrics().horizontalAdvance(m_text) + iconPart + 20, kTagHeight};
}

void NoteTag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    // A line of taller neighbours gives the tag more height than it asked for: it stays centred.
    const int top = std::max(0, (height() - kTagHeight) / 2);
    const QRect band(0, top, width(), std::min(height(), kTagHeight));
    p.drawRoundedRect(QRectF(band).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    int x = 10;
    if (!m_icon.isNull()) {
        m_icon.paint(&p, QRect(x, band.top() + (band.height() - kTagIcon) / 2, kTagIcon, kTagIcon));
        x += kTagIcon + 5;
    }
    p.setPen(m_color);
    p.setFont(font());
    p.drawText(QRect(x, band.top(), width() - x - 8, band.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

SplitRowLayout::SplitRowLayout(int threshold, int spacing, QWidget *parent)
    : ComputedLayout(parent), m_threshold(threshold), m_gap(spacing)
{
}

int SplitRowLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.isEmpty())
        return 0;
    QLayoutItem *first = m_items.value(0);
    QLayoutItem *second = m_items.value(1);
    if (!second || second->isEmpty()) {
        const int h = itemHeightAt(first, rect.width());
        if (apply)
            first->setGeometry(QRect(rect.x(), rect.y(), rect.width(), h));
        return h;
    }
    const QMargins m = contentsMargins();
    const int secondWidth = std::min(second->sizeHint().width(), rect.width());
    if (isSideBySide(rect.width() + m.left() + m.right())) {
        const int firstWidth = std::max(0, rect.width() - secondWidth - m_gap);
        const int h1 = itemHeightAt(first, firstWidth);
        const int h2 = itemHeightAt(second, secondWidth);
        const int h = std::max(h1, h2);
        if (apply) {
            first->setGeometry(QRect(rect.x(), rect.y() + (h - h1) / 2, firstWidth, h1));
            second->setGeometry(QRect(rect.right() + 1 - secondWidth, rect.y() + (h - h2) / 2, secondWidth, h2));
        }
        return h;
    }
    const int h1 = itemHeightAt(first, rect.width());
    const int h2 = itemHeightAt(second, secondWidth);
    if (apply) {
        first->setGeometry(QRect(rect.x(), rect.y(), rect.width(), h1));
        second->setGeometry(QRect(rect.x(), rect.y() + h1 + m_gap, secondWidth, h2));
    }
    return h1 + m_gap + h2;
}

int SplitRowLayout::preferredWidth() const
{
    int width = 0;
    for (QLayoutItem *item : m_items)
        width += item->sizeHint().width();
    const QMargins m = contentsMargins();
    return std::max(width + m_gap, m_threshold - m.left() - m.right());
}

CoachNoteCard::CoachNoteCard(const CoachNote &note, CoachNoteTiming timing, QWidget *parent)
    : RoundedPanel(appColors().surface,
                   timing == CoachNoteTiming::overdue ? QColor(0xFC, 0xA5, 0xA5) : appColors().border, 14, parent),
      m_note(note), m_timing(timing)
{
    const AppColors &c = appColors();
    setObjectName(u"noteCard"_s);
    setProperty("noteId", note.id);
    setCursor(Qt::PointingHandCursor);
    const TimingVisual visual = visualForTiming(timing);

    m_split = new SplitRowLayout(kSideBySideWidth, 14, this);
    m_split->setContentsMargins(16, 14, 16, 14);

    auto *main = new QWidget(this);
    QHBoxLayout *mainLayout = bareRow(main, 14);
    mainLayout->addWidget(timingSquare(visual, 42, main), 0, Qt::AlignTop);

    auto *content = new QWidget(main);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(7);
    auto *titleRow = new QWidget(content);
    auto *titleLayout = new FlowRowLayout(8, titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    auto *title = new TitleLabel(note.title, titleRow);
    title->setObjectName(u"noteTitle"_s);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPixelSize(15);
    titleFont.setStrikeOut(note.completedAt.has_value());
    title->setFont(titleFont);
    setTextColor(title, note.completedAt ? c.mutedText : c.text);
    titleLayout->addWidget(title);
    if (note.priority == CoachNotePriority::important)
        titleLayout->addWidget(NoteTag::important(titleRow));
    contentLayout->addWidget(titleRow);

    const QString description = note.description.trimmed();
    if (!description.isEmpty()) {
        auto *text = new ElidedLabel(description, 3, content);
        text->setObjectName(u"noteDescription"_s);
        setTextColor(text, c.mutedText);
        contentLayout->addWidget(text);
    }

    auto *tags = new QWidget(content);
    tags->setObjectName(u"noteTags"_s);
    auto *tagsLayout = new FlowRowLayout(6, tags);
    tagsLayout->setContentsMargins(0, 2, 0, 0);
    tagsLayout->addWidget(NoteTag::category(note.category, tags));
    const std::optional<DateTime> shown = timing == CoachNoteTiming::completed ? note.completedAt : note.reminderAt;
    tagsLayout->addWidget(NoteTag::timing(timing, visual.label + u" · "_s + dateTimeText(shown), tags));
    if (note.repeat != CoachNoteRepeat::none)
        tagsLayout->addWidget(NoteTag::repeat(note.repeat, tags));
    contentLayout->addWidget(tags);
    mainLayout->addWidget(content, 1);
    m_split->addWidget(main);

    auto *actions = new QWidget(this);
    actions->setObjectName(u"noteActions"_s);
    QHBoxLayout *actionsLayout = bareRow(actions, 4);
    const QIcon trash = appIcon(AppIcon::Trash, state_colors::red);
    if (!note.completedAt) {
        auto *complete = new QPushButton(appIcon(AppIcon::Check, Qt::white), u"Tamamla"_s, actions);
        complete->setObjectName(u"completeButton"_s);
        complete->setCursor(Qt::PointingHandCursor);
        complete->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; padding: 8px 14px; }"
                                "QPushButton:hover { background: %2; }"_s.arg(state_colors::green.name(),
                                                                              state_colors::green.darker(115).name()));
        connect(complete, &QPushButton::clicked, this, &CoachNoteCard::completeRequested);
        actionsLayout->addWidget(complete);
        actionsLayout->addSpacing(4);

        auto *postpone = iconButton(noteSymbol(NoteSymbol::Snooze, c.mutedText), u"Ertele"_s, u"postponeButton"_s, actions);
        postpone->setPopupMode(QToolButton::InstantPopup);
        postpone->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
        auto *menu = new QMenu(postpone);
        menu->setObjectName(u"postponeMenu"_s);
        for (PostponeChoice choice : PostponeChoiceInfo::values()) {
            QAction *action = menu->addAction(PostponeChoiceInfo::label(choice));
            action->setObjectName(u"postpone-"_s + PostponeChoiceInfo::name(choice));
            connect(action, &QAction::triggered, this, [this, choice] { Q_EMIT postponeRequested(choice); });
        }
        postpone->setMenu(menu);
        actionsLayout->addWidget(postpone);

        auto *edit = iconButton(appIcon(AppIcon::Pencil, c.mutedText), u"Düzenle"_s, u"editButton"_s, actions);
        connect(edit, &QToolButton::clicked, this, &CoachNoteCard::editRequested);
        actionsLayout->addWidget(edit);
    } else {
        auto *edit = new QPushButton(appIcon(AppIcon::Pencil, c.primary), u"Düzenle"_s, actions);
        edit->setObjectName(u"editButton"_s);
        edit->setCursor(Qt::PointingHandCursor);
        connect(edit, &QPushButton::clicked, this, &CoachNoteCard::editRequested);
        actionsLayout->addWidget(edit);
    }
    auto *remove = iconButton(trash, u"Sil"_s, u"deleteButton"_s, actions);
    connect(remove, &QToolButton::clicked, this, &CoachNoteCard::deleteRequested);
    actionsLayout->addWidget(remove);
    m_split->addWidget(actions);
}

bool CoachNoteCard::actionsBeside() const { return m_split->isSideBySide(width()); }

void CoachNoteCard::mouseReleaseEvent(QMouseEvent *event)
{
    RoundedPanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT detailsRequested();
}

CoachNoteDetailsDialog::CoachNoteDetailsDialog(const CoachNote &note, CoachNoteTiming timing,
                                               const QString &studentName, QWidget *parent)
    : QDialog(parent)
{
    const AppColors &c = appColors();
    const TimingVisual visual = visualForTiming(timing);
    setObjectName(u"noteDetailsDialog"_s);
    useDialogFrame(this);
    setWindowTitle(u"Not ayrıntısı"_s);
    setModal(true);
    constexpr int kContentWidth = 570;
    constexpr int kInset = 24;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *head = new QWidget(this);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(kInset, 20, 14, 8);
    headLayout->setSpacing(12);
    headLayout->addWidget(timingSquare(visual, 42, head), 0, Qt::AlignTop);
    auto *headings = new QVBoxLayout;
    headings->setSpacing(2);
    auto *captionLabel = plainLabel(u"Not ayrıntısı"_s, head);
    captionLabel->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(c.mutedText.name()));
    auto *title = plainLabel(note.title, head);
    title->setObjectName(u"detailsTitle"_s);
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setStyleSheet(u"font-size: 18px; font-weight: 800;"_s);
    headings->addWidget(captionLabel);
    headings->addWidget(title);
    headLayout->addLayout(headings, 1);
    auto *closeIcon = iconButton(noteSymbol(NoteSymbol::Close, c.mutedText), u"Kapat"_s, u"closeIcon"_s, head);
    headLayout->addWidget(closeIcon, 0, Qt::AlignTop);
    outer->addWidget(head);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(kInset, 8, kInset, 8);
    layout->setSpacing(14);

    auto *tags = new QWidget(content);
    tags->setObjectName(u"detailsTags"_s);
    auto *tagsLayout = new FlowRowLayout(6, tags);
    tagsLayout->setContentsMargins(0, 0, 0, 0);
    tagsLayout->addWidget(NoteTag::category(note.category, tags));
    if (note.priority == CoachNotePriority::important) {
        tagsLayout->addWidget(NoteTag::important(tags));
    } else {
        auto *normal = new NoteTag(CoachNotePriorityInfo::label(CoachNotePriority::normal), state_colors::grey,
                                   QColor(0xF8, 0xFA, 0xFC), tags);
        normal->setObjectName(u"priorityTag"_s);
        tagsLayout->addWidget(normal);
    }
    tagsLayout->addWidget(NoteTag::timing(timing, visual.label, tags));
    if (note.repeat != CoachNoteRepeat::none)
        tagsLayout->addWidget(NoteTag::repeat(note.repeat, tags));
    layout->addWidget(tags);

    auto *heading = plainLabel(u"Not içeriği"_s, content);
    heading->setStyleSheet(u"font-size: 14px; font-weight: 800;"_s);
    layout->addWidget(heading);
    QFrame *body = subtleBox(u"detailsBody"_s, 10, content);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(14, 12, 14, 12);
    const QString description = note.description.trimmed();
    auto *text = plainLabel(description.isEmpty() ? u"Bu nota açıklama eklenmemiş."_s : description, body);
    text->setObjectName(u"detailsDescription"_s);
    text->setWordWrap(true);
    if (description.isEmpty())
        setTextColor(text, c.mutedText);
    else
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyLayout->addWidget(text);
    layout->addWidget(body);

    auto *items = new QWidget(content);
    auto *itemsLayout = new FlowRowLayout(10, items);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->addWidget(detailItem(appIcon(AppIcon::User, c.primary), u"Öğrenci"_s, studentName, u"studentItem"_s, items));
    if (note.completedAt) {
        itemsLayout->addWidget(detailItem(noteSymbol(NoteSymbol::TickCircle, state_colors::green), u"Tamamlanma zamanı"_s,
                                          dateTimeText(note.completedAt), u"whenItem"_s, items));
    } else {
        itemsLayout->addWidget(detailItem(appIcon(AppIcon::Clock, c.primary), u"Hatırlatma zamanı"_s,
                                          dateTimeText(note.reminderAt), u"whenItem"_s, items));
    }
    itemsLayout->addWidget(detailItem(appIcon(AppIcon::Calendar, c.primary), u"Oluşturulma tarihi"_s,
                                      dateTimeText(note.createdAt), u"createdItem"_s, items));
    itemsLayout->addWidget(detailItem(appIcon(AppIcon::Pencil, c.primary), u"Son güncelleme"_s,
                                      dateTimeText(note.updatedAt), u"updatedItem"_s, items));
    layout->addWidget(items);
    layout->addStretch(1);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(kInset, 8, kInset, 18);
    buttons->addStretch(1);
    auto *close = new QPushButton(u"Kapat"_s, this);
    close->setObjectName(u"closeButton"_s);
    close->setProperty(kThemeRoleProperty, u"primary"_s);
    close->setDefault(true);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    connect(closeIcon, &QToolButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    setFixedWidth(kContentWidth + 2 * kInset);
    fitDialogHeight(this, content, head->sizeHint().height() + close->sizeHint().height() + 30);
}
