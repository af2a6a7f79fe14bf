/*
 * Builds one card for a student's resource assignment: a clickable row with ring, texts, status
 * and menu, and a details panel that slides open below it. The constructor copies the record and
 * resource and draws from them once, so changed data needs a new card. Clicks, menu entries and
 * the detail buttons end in the card's signals; whoever listens decides and calls setExpanded
 * back. setExpanded builds the details on first opening and animates the height limit of their
 * host widget. The backgrounds of row and details are painted by the card itself from the geometry
 * of those child widgets.
 */
#include "pages/resources/student_resource_row.h"

#include "base/formatters.h"
#include "pages/resources/circular_resource_progress.h"
#include "pages/resources/resource_widgets.h"
#include "resources/resource_progress_texts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"
#include "widgets/page_symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr double kCardRadius = 14;
// Room under the card for its faint shadow.
constexpr int kShadowSpace = 3;
const QColor kDetailsGround(0xF7, 0xFA, 0xFF);
const QColor kOverdueRow(0xFF, 0xFB, 0xF7);

// An absent value becomes a dash; a text that is present but empty stays empty.
QString orDash(const std::optional<QString> &text)
{
    return text.value_or(u"—"_s);
}

// The caller picks the text for a missing date: the row passes a dash, the details pass the word
// used in their tiles.
QString dateOr(const std::optional<DateTime> &date, const QString &fallback)
{
    return date ? formatDate(*date) : fallback;
}

// The clickable part of the card: a press and release on it (or Space, Enter) asks to toggle.
class RowArea : public QWidget {
public:
    // The class has no Q_OBJECT and so no signals of its own; the callback carries the toggle
    // request to the card.
    RowArea(std::function<void()> onToggle, QWidget *parent)
        : QWidget(parent), m_onToggle(std::move(onToggle))
    {
        setObjectName(u"resourceRowArea"_s);
        setCursor(Qt::PointingHandCursor);
        // Tab can reach the row, while a mouse click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // Accepting the press makes this widget the one that receives the release. QWidget's default
    // ignores the press, which would hand it on to the card, and the release handler below would
    // not run.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release may arrive with the pointer outside, as the widget holds the mouse while a
        // button is down. Dragging off the row before letting go therefore cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onToggle();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_onToggle();
            return;
        }
        // Other keys go to the base class, which ignores them so that the parent can handle them,
        // for instance to scroll.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onToggle;
};

QPushButton *detailsButton(const QIcon &icon, const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(icon, text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    // Keeps the button from becoming the one that Enter presses when it stands inside a dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Reads the record and resource once and keeps neither, so the texts and the choice of buttons
// hold for the life of the widget.
InlineResourceDetails::InlineResourceDetails(const StudentResourceProgress &record,
                                             const CoachResource &resource, QWidget *parent)
    : QWidget(parent)
{
    const AppColors &c = appColors();
    setObjectName(u"inlineResourceDetails"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kIndent, 14, 16, 16);
    layout->setSpacing(12);

    auto *tiles = new QWidget(this);
    tiles->setObjectName(u"detailTiles"_s);
    auto *flow = new FlowRowLayout(10, tiles);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString none = u"Yok"_s;
    // The flow layout places the tiles in the order they are added. Missing values show a word
    // here, where the closed row shows a dash.
    flow->addWidget(new DetailTile(u"İlerleme"_s, resourceProgressDetailText(record, resource), tiles));
    flow->addWidget(new DetailTile(u"Bu haftanın çalışma aralığı"_s,
                                   weeklyTargetText(record, resource.unit).value_or(none), tiles));
    flow->addWidget(new DetailTile(u"Kaynağı bitirme tarihi"_s, dateOr(record.targetDate, none), tiles));
    flow->addWidget(new DetailTile(u"Koç kontrol tarihi"_s, dateOr(record.nextCheckDate, none), tiles));
    flow->addWidget(new DetailTile(u"Kaynak türü"_s, CoachResourceTypeInfo::label(resource.type), tiles));
    layout->addWidget(tiles);

    auto *noteBox = new QFrame(this);
    noteBox->setObjectName(u"detailsNoteBox"_s);
    // The selector names the box by its object name because QLabel is also a QFrame: a plain
    // QFrame rule would draw the border around the note's label as well.
    noteBox->setStyleSheet(
        u"QFrame#detailsNoteBox { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            c.surface.name(), resource_colors::cardBorder.name()));
    auto *noteLayout = new QVBoxLayout(noteBox);
    noteLayout->setContentsMargins(12, 10, 12, 10);
    // Trimmed first, so a note of nothing but spaces or line breaks counts as empty and gets the
    // muted placeholder.
    const QString note = record.note.trimmed();
    auto *noteText =
        styledLabel(note.isEmpty() ? u"Bu kaynak için not eklenmemiş."_s : note, 13, QFont::Normal,
                    note.isEmpty() ? c.mutedText : resource_colors::dark, noteBox);
    noteText->setObjectName(u"detailsNote"_s);
    noteText->setWordWrap(true);
    noteLayout->addWidget(noteText);
    layout->addWidget(noteBox);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    // An archived record can only be restored from here; one in use can be edited or archived.
    // buildMenu makes the same split, so the two must change together.
    if (record.archived) {
        QPushButton *restore = detailsButton(pageSymbolIcon(PageSymbol::Unarchive, c.primary, 18),
                                             u"Geri Yükle"_s, u"detailsRestoreButton"_s, this);
        connect(restore, &QPushButton::clicked, this, &InlineResourceDetails::restoreRequested);
        buttons->addWidget(restore);
    } else {
        QPushButton *archive = detailsButton(pageSymbolIcon(PageSymbol::Archive, c.primary, 18), u"Arşivle"_s,
                                             u"detailsArchiveButton"_s, this);
        archive->setStyleSheet(u"QPushButton { background: transparent; border: none; }"
                               "QPushButton:hover { background: %1; }"_s.arg(c.primaryContainer.name()));
        QPushButton *edit = detailsButton(appIcon(AppIcon::Pencil, c.onPrimary), u"İlerlemeyi Güncelle"_s,
                                          u"detailsEditButton"_s, this);
        edit->setProperty(kThemeRoleProperty, u"primary"_s);
        connect(archive, &QPushButton::clicked, this, &InlineResourceDetails::archiveRequested);
        connect(edit, &QPushButton::clicked, this, &InlineResourceDetails::editRequested);
        buttons->addWidget(archive);
        buttons->addWidget(edit);
    }
    layout->addLayout(buttons);
}

// The clock is used here and not kept: overdue state, status text and colours are fixed at this
// moment. The page compares isOverdue() with a fresh result and replaces the card when it differs.
StudentResourceRow::StudentResourceRow(const StudentResourceProgress &record, const CoachResource &resource,
                                       bool expanded, QWidget *parent, const Clock &clock)
    : QFrame(parent), m_record(record), m_resource(resource), m_overdue(record.isOverdue(clock)),
      m_expanded(expanded)
{
    setObjectName(u"studentResourceRow"_s);
    setProperty("recordId", record.id);
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side leaves room for the border, and the bottom adds the shadow space, so
    // the content ends 4 pixels above the widget's lower edge.
    layout->setContentsMargins(1, 1, 1, 1 + kShadowSpace);
    layout->setSpacing(0);

    const ResourceColorPair pair = statusVisual(resourceTone(record, clock));
    // Has to come before the lines below: it creates m_ring and the named child widgets that are
    // looked up with findChild.
    m_row = buildRow();
    layout->addWidget(m_row);
    // Grey replaces the status colours for an archived record, both in this tag and in the ring
    // below.
    m_status = new StatusTag(resourceStatusTagText(record, clock),
                             record.archived ? state_colors::grey : pair.strong,
                             record.archived ? resource_colors::paleGrey : pair.background);
    m_status->setObjectName(u"statusTag"_s);
    // The slot made in buildRow is found by its object name, and the result is used without a null
    // check; renaming the slot there means renaming it here.
    m_row->findChild<QWidget *>(u"statusSlot"_s)->layout()->addWidget(m_status);
    m_ring->setProgress(record.progressFor(resource), record.archived ? state_colors::grey : pair.strong,
                        !positiveTotal(resource));
    m_row->findChild<QLabel *>(u"unitsText"_s)
        ->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(pair.strong.name()));

    m_detailsHost = new QWidget(this);
    m_detailsHost->setObjectName(u"detailsHost"_s);
    auto *hostLayout = new QVBoxLayout(m_detailsHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detailsHost);
    // Hidden from the start, so a closed card takes no room for the details and setExpanded
    // measures an opening from height 0.
    m_detailsHost->setVisible(false);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kExpandMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step moves the height limit of the host, and the layout follows. The card must be
    // repainted as well, since it paints the background behind the host.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_detailsHost->setMaximumHeight(value.toInt());
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { finishAnimation(); });

    // A card created open shows its details at full height without animation; the host still has
    // its default height limit here.
    if (m_expanded) {
        ensureDetails();
        m_detailsHost->setVisible(true);
    }
}

// Creates m_ring, m_arrow and m_menu as well as the row it returns. m_row, m_detailsHost and
// m_animation are still null while it runs, so nothing called from here may rely on them.
QWidget *StudentResourceRow::buildRow()
{
    const AppColors &c = appColors();
    auto *row = new RowArea([this] { emit toggleRequested(); }, this);
    row->setMinimumHeight(kMinRowHeight);
    QHBoxLayout *layout = bareRow(row, 10);
    layout->setContentsMargins(16, 12, 8, 12);

    m_ring = new CircularResourceProgress(kRingSize, row);
    m_ring->setObjectName(u"resourceRing"_s);
    layout->addWidget(m_ring, 0, Qt::AlignVCenter);

    auto *texts = new QWidget(row);
    texts->setObjectName(u"resourceTexts"_s);
    // Ignored drops the width hints of the texts, so a long name cannot widen the card. This
    // column and the two after it then share the remaining width by their stretch of 4, 2 and 2:
    // 800 free pixels become 400, 200 and 200.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(5);
    ElidedLabel *name = elidedText(m_resource.name, 14, QFont::Bold, resource_colors::dark, texts);
    name->setObjectName(u"resourceName"_s);
    textLayout->addWidget(name);
    auto *meta = new QWidget(texts);
    QHBoxLayout *metaLayout = bareRow(meta, 6);
    auto *exam =
        new ResourceMetaTag(m_resource.examType, state_colors::blue, resource_colors::paleBlue, meta);
    exam->setObjectName(u"examTag"_s);
    auto *lesson =
        new ResourceMetaTag(m_resource.lessonName, state_colors::green, resource_colors::paleGreen, meta);
    lesson->setObjectName(u"lessonTag"_s);
    metaLayout->addWidget(exam);
    metaLayout->addWidget(lesson);
    ElidedLabel *publisher = elidedText(m_resource.publisher, 12, QFont::Normal, c.mutedText, meta);
    publisher->setObjectName(u"resourcePublisher"_s);
    // The publisher takes what the two tags leave over, and gives up its width first when room is
    // short.
    publisher->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    metaLayout->addWidget(publisher, 1);
    textLayout->addWidget(meta);
    QLabel *units = styledLabel(resourceUnitsText(m_record, m_resource), 12, QFont::Bold, c.text, texts);
    units->setObjectName(u"unitsText"_s);
    textLayout->addWidget(units);
    layout->addWidget(texts, 4, Qt::AlignVCenter);

    auto *weekly =
        new CompactDetail(u"Bu haftanın aralığı"_s, orDash(weeklyTargetText(m_record, m_resource.unit)),
                          resource_colors::dark, row);
    weekly->setObjectName(u"weeklyDetail"_s);
    weekly->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(weekly, 2, Qt::AlignVCenter);
    auto *check = new CompactDetail(u"Koç kontrolü"_s, dateOr(m_record.nextCheckDate, u"—"_s),
                                    m_overdue ? state_colors::red : resource_colors::dark, row);
    check->setObjectName(u"checkDetail"_s);
    check->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(check, 2, Qt::AlignVCenter);

    auto *slot = new QWidget(row);
    slot->setObjectName(u"statusSlot"_s);
    // A fixed width keeps the columns of neighbouring cards in line whatever the length of the
    // status text.
    slot->setFixedWidth(kStatusSlot);
    QHBoxLayout *slotLayout = bareRow(slot, 0);
    slotLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(slot);

    m_arrow = new QLabel(row);
    m_arrow->setObjectName(u"expandArrow"_s);
    m_arrow->setFixedSize(20, 20);
    layout->addWidget(m_arrow);

    m_menu = new QToolButton(row);
    m_menu->setObjectName(u"resourceMenuButton"_s);
    m_menu->setIcon(pageSymbolIcon(PageSymbol::Dots, c.mutedText, 20));
    m_menu->setIconSize(QSize(20, 20));
    m_menu->setToolTip(u"Kaynak işlemleri"_s);
    m_menu->setAccessibleName(u"Kaynak işlemleri"_s);
    m_menu->setProperty(kThemeRoleProperty, u"icon"_s);
    // Pressing the button opens the menu at once. The button takes the press itself, so using it
    // does not toggle the row beneath.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0; }"_s);
    m_menu->setFixedSize(34, 34);
    m_menu->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_menu);
    // Needs m_menu as the parent of the menu and m_arrow for the arrow drawn at its end, so it
    // comes after both.
    buildMenu();
    return row;
}

// Runs once per card. The archive state decides the entries and cannot change later, since the
// card keeps its own copy of the record.
void StudentResourceRow::buildMenu()
{
    auto *menu = new QMenu(m_menu);
    menu->setObjectName(u"resourceMenu"_s);
    // Adds an entry that emits the given signal of the card. The signal is passed as a member
    // pointer, and the value becomes the action's object name.
    auto add = [this, menu](const QString &value, const QString &label,
                            void (StudentResourceRow::*signal)()) {
        QAction *action = menu->addAction(label);
        action->setObjectName(value);
        connect(action, &QAction::triggered, this, [this, signal] { emit(this->*signal)(); });
    };
    add(u"details"_s, u"Ayrıntıları aç"_s, &StudentResourceRow::toggleRequested);
    if (m_record.archived) {
        add(u"restore"_s, u"Geri yükle"_s, &StudentResourceRow::restoreRequested);
    } else {
        add(u"edit"_s, u"İlerlemeyi güncelle"_s, &StudentResourceRow::editRequested);
        add(u"archive"_s, u"Arşivle"_s, &StudentResourceRow::archiveRequested);
    }
    m_menu->setMenu(menu);
    // Called only to draw the first arrow: the details host does not exist yet, so setExpanded
    // returns right after setting the pixmap.
    setExpanded(m_expanded, false);
}

// Creates the details on first use, so cards that are never opened do not pay for them. Closing
// keeps them, and a second opening shows the same widget again.
void StudentResourceRow::ensureDetails()
{
    if (m_details)
        return;
    m_details = new InlineResourceDetails(m_record, m_resource, m_detailsHost);
    // Signal is joined to signal, so a listener on the card gets an action the same way from the
    // menu and from the details.
    connect(m_details, &InlineResourceDetails::editRequested, this, &StudentResourceRow::editRequested);
    connect(m_details, &InlineResourceDetails::archiveRequested, this, &StudentResourceRow::archiveRequested);
    connect(m_details, &InlineResourceDetails::restoreRequested, this, &StudentResourceRow::restoreRequested);
    m_detailsHost->layout()->addWidget(m_details);
}

bool StudentResourceRow::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// Sets the state and the arrow at once, even when the height still has to move; isExpanded() thus
// tells the target and not what is visible during the animation.
void StudentResourceRow::setExpanded(bool expanded, bool animated)
{
    m_expanded = expanded;
    const AppColors &c = appColors();
    m_arrow->setPixmap(pageSymbolPixmap(expanded ? PageSymbol::ChevronUp : PageSymbol::ChevronDown,
                                        c.mutedText, 20, devicePixelRatioF()));
    // True only during construction, when buildMenu calls this before the host and the animation
    // are made.
    if (!m_detailsHost)
        return;
    if (expanded)
        ensureDetails();
    // A card that is not on screen jumps straight to its final state. stop() does not emit
    // finished, so the height limit has to be lifted here and not in finishAnimation.
    if (!animated || !isVisible()) {
        m_animation->stop();
        m_detailsHost->setMaximumHeight(QWIDGETSIZE_MAX);
        m_detailsHost->setVisible(expanded);
        update();
        return;
    }
    // Starts from the present height, so a click halfway turns the movement round without a jump:
    // a panel opened to 90 pixels closes from 90 to 0.
    const int from = m_detailsHost->isVisible() ? m_detailsHost->height() : 0;
    const int width = m_row->width();
    // The tiles and the note can wrap, so the height depends on the width. The row's width is used
    // because both stand in the same column and a hidden host has no current width.
    const int to = !expanded                        ? 0
                   : m_details->hasHeightForWidth() ? m_details->heightForWidth(width)
                                                    : m_details->sizeHint().height();
    m_animation->stop();
    // The limit is set before show(); otherwise an opening panel could appear at full height
    // before the first step.
    m_detailsHost->setMaximumHeight(from);
    m_detailsHost->show();
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

// Runs when the animation reaches its end. The limit is lifted in both cases: an open panel must
// be able to grow when a narrower window wraps its texts, and a closed one must not keep a limit
// of 0.
void StudentResourceRow::finishAnimation()
{
    if (m_expanded) {
        m_detailsHost->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // Hidden before the limit is lifted, so the closed panel does not spring back to full
        // height.
        m_detailsHost->hide();
        m_detailsHost->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    update();
}

QColor StudentResourceRow::rowBackground() const
{
    if (m_record.archived)
        return resource_colors::paleGrey;
    return m_overdue ? kOverdueRow : appColors().surface;
}

QColor StudentResourceRow::borderColor() const
{
    return m_overdue ? resource_colors::overdueBorder : resource_colors::cardBorder;
}

void StudentResourceRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel centres the 1 pixel border on whole pixels. In a widget 100 high the card
    // runs from 0.5 to 96.5, its border covers 96 to 97, and the shadow lies below.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kShadowSpace);
    p.setPen(Qt::NoPen);
    // Three faint copies, each a pixel lower, overlap into a fade: the first pixel under the card
    // is covered by three of them, the next by two, the last by one.
    for (int i = 1; i <= kShadowSpace; ++i) {
        p.setBrush(QColor(15, 23, 42, 7));
        p.drawRoundedRect(card.translated(0, i), kCardRadius, kCardRadius);
    }
    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    p.fillPath(shape, appColors().surface);
    // The row and details backgrounds are plain rectangles; the clip rounds their corners to the
    // card's shape.
    p.save();
    p.setClipPath(shape);
    p.fillRect(m_row->geometry(), rowBackground());
    if (m_detailsHost->isVisible() && m_detailsHost->height() > 0) {
        const QRect details = m_detailsHost->geometry();
        p.fillRect(details, kDetailsGround);
        // A one pixel line along the top edge parts the details from the row.
        p.fillRect(QRect(details.left(), details.top(), details.width(), 1), resource_colors::cardBorder);
    }
    // Ends the clip before the border is drawn, since half of the pen's width lies outside the
    // shape and would be cut away.
    p.restore();
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}
