/*
 * Shows one student's coach notes as a header with three counts, a filter band and a list of
 * cards, and carries out what the coach asks for on a card. What is on screen follows from
 * `m_student`, `m_filter` and the clock: a handler changes one of the first two and calls
 * `refresh()`, which redraws the counts, the chips and the list. Changes to notes go through
 * `CoachNoteService`, which returns a changed student; `apply()` stores it, redraws and then hands
 * it to the callback. Editing, custom postponing and deleting are coroutines that wait for a
 * dialog first, so they look at the page's state again once the answer is there. `refresh()` uses
 * widgets from both builders, so it must not run before the constructor has made them.
 */
#include "pages/notes/coach_notes_page.h"

#include "notes/coach_note_service.h"
#include "pages/notes/coach_note_dialog.h"
#include "pages/notes/coach_note_symbols.h"
#include "pages/notes/coach_note_widgets.h"
#include "pages/notes/reminder_pickers.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/dialog_await.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>


using namespace Qt::StringLiterals;

namespace {

// Thresholds for `SplitRowLayout`, compared with the laid-out width, margins included: a header
// 820 wide keeps title and figures in one row, at 819 the figures stand below the title.
constexpr int kHeaderOneRowWidth = 820;
constexpr int kFilterOneRowWidth = 850;

// The pending view leaves the switch and takes the last return, which also gives the function a
// result for a value outside the enum. With no default label, compilers can warn when a new view
// is not handled here.
QString emptyTextFor(CoachNoteView view)
{
    switch (view) {
    case CoachNoteView::planned:
        return u"İleri tarihli bir hatırlatma bulunmuyor."_s;
    case CoachNoteView::completed:
        return u"Henüz tamamlanan bir kayıt yok."_s;
    case CoachNoteView::pending:
        break;
    }
    return u"Bekleyen koç notu bulunmuyor."_s;
}

// The look comes from the theme role property, not from a style sheet here; the object name tells
// one card from another.
QFrame *card(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setProperty(kThemeRoleProperty, u"card"_s);
    return frame;
}

// A figure of the header: the number above its small label.
QWidget *headerStat(const QString &label, const QString &objectName, QLabel *&value, QWidget *parent)
{
    // `value` is an output: the caller's pointer is set to the number label, which `box` owns. The
    // label starts at 0 without colour or font size; `showFigure()` gives it both on the first
    // refresh.
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(0);
    value = new QLabel(u"0"_s, box);
    value->setObjectName(objectName);
    value->setAlignment(Qt::AlignCenter);
    auto *caption = new QLabel(label, box);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(u"color: %1; font-size: 11px; font-weight: 600;"_s.arg(appColors().mutedText.name()));
    layout->addWidget(value);
    layout->addWidget(caption);
    return box;
}

// Fixed in both directions, so the row's layout can't stretch the line: 1 wide and 34 high.
QFrame *headerDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedSize(1, 34);
    line->setStyleSheet(u"background: %1;"_s.arg(appColors().border.name()));
    return line;
}

// Sets number and colour together. When a count goes from 3 to 2 in the same colour, the sheet
// text is equal and only the label's text changes.
void showFigure(QLabel *label, int value, const QColor &color)
{
    label->setText(QString::number(value));
    // A new sheet styles the label again, so it is set only when the colour changes.
    const QString sheet = u"color: %1; font-size: 22px; font-weight: 800;"_s.arg(color.name());
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

// `%4` stands twice, so a hovered chip and a checked one share their background; the checked one
// differs by its text and border colours. The six arguments go in by number, so a new placeholder
// needs its argument at the matching position.
QString chipStyle()
{
    const AppColors &c = appColors();
    return u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
           " padding: 6px 14px; font-weight: 700; }"
           "QPushButton:hover { background: %4; }"
           "QPushButton:checked { background: %4; color: %5; border-color: %6; }"_s.arg(
               c.surface.name(), c.text.name(), c.outline.name(), QColor(0xEF, 0xF6, 0xFF).name(),
               c.primary.name(), QColor(0xBF, 0xDB, 0xFE).name());
}

// The filled dot of the selected chip; an empty space of the same size keeps the others aligned.
QIcon chipDot(bool selected)
{
    // The pixmap has 32 x 32 real pixels at a ratio of 2, so it measures 16 x 16 in the painter's
    // coordinates. The dot from 4 to 12 is therefore 8 wide and centred, and stays sharp on
    // high-density screens.
    QPixmap pixmap(QSize(16, 16) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    if (selected) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(appColors().primary);
        p.drawEllipse(QRectF(4, 4, 8, 8));
    }
    return QIcon(pixmap);
}

} // namespace

// The order matters: `m_build` exists before the staged list that takes it, and header, filter
// band, list and empty box exist before the closing `refresh()`, which writes to them without null
// checks.
CoachNotesPage::CoachNotesPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent,
                               const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)), m_clock(clock)
{
    setObjectName(u"coachNotesPage"_s);
    m_build = new StagedBuild(this);
    // The body is made in its place: one moved in from elsewhere takes its look again.
    m_surface = new ScrollSurface(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
    auto *body = new QWidget(m_surface->content());
    body->setObjectName(u"coachNotesBody"_s);
    auto *layout = pageColumn(body, 16);
    layout->addWidget(buildHeader(body));
    layout->addWidget(buildFilterBand(body));
    m_list = new QWidget(body);
    m_list->setObjectName(u"noteList"_s);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(12);
    layout->addWidget(m_list);
    // Shares `m_build` for its stages and fills `m_listLayout`, so cards enter that layout through
    // this object and not by hand.
    m_cards = std::make_unique<StagedList>(m_build, m_listLayout, kCardsPerStage);
    // The empty view stands where the list stands; one of the two shows.
    m_emptyBox = new QWidget(body);
    m_emptyBox->setObjectName(u"emptyNotesBox"_s);
    auto *emptyLayout = new QVBoxLayout(m_emptyBox);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_emptyBox);
    m_surface->setChild(body);
    refresh();
}

// Besides returning the header, this sets `m_subtitle`, `m_attention`, `m_planned` and
// `m_completed`, which `refresh()` fills later. The order of the two `addWidget` calls on `split`
// decides the roles: the title block comes first and takes the free width, the figures keep their
// preferred width at the right.
QWidget *CoachNotesPage::buildHeader(QWidget *parent)
{
    const AppColors &c = appColors();
    QFrame *header = card(u"notesHeader"_s, parent);
    auto *split = new SplitRowLayout(kHeaderOneRowWidth, 16, header);
    split->setContentsMargins(20, 18, 20, 18);

    auto *titleBlock = new QWidget(header);
    QHBoxLayout *titleLayout = bareRow(titleBlock, 14);
    auto *bell = new QLabel(titleBlock);
    bell->setObjectName(u"headerSymbol"_s);
    bell->setFixedSize(46, 46);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(appIcon(AppIcon::Bell, c.primary).pixmap(24, 24));
    bell->setStyleSheet(u"QLabel#headerSymbol { background: %1; border-radius: 12px; }"_s.arg(c.primaryContainer.name()));
    titleLayout->addWidget(bell, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *title = new QLabel(u"Koç Notları ve Takip"_s, titleBlock);
    title->setObjectName(u"pageTitle"_s);
    title->setStyleSheet(u"font-size: 20px; font-weight: 800;"_s);
    // Empty until `refresh()` writes the student's name into it. Limited to one line, so a long
    // name is cut short and doesn't make the header taller.
    m_subtitle = new ElidedLabel(QString(), 1, titleBlock);
    m_subtitle->setObjectName(u"pageSubtitle"_s);
    m_subtitle->setStyleSheet(u"color: %1;"_s.arg(c.mutedText.name()));
    texts->addWidget(title);
    texts->addWidget(m_subtitle);
    titleLayout->addLayout(texts, 1);
    split->addWidget(titleBlock);

    auto *side = new QWidget(header);
    side->setObjectName(u"headerFigures"_s);
    QHBoxLayout *sideLayout = bareRow(side, 12);
    sideLayout->addWidget(headerStat(u"Bugün / geciken"_s, u"attentionCount"_s, m_attention, side));
    sideLayout->addWidget(headerDivider(side));
    sideLayout->addWidget(headerStat(u"Planlanan"_s, u"plannedCount"_s, m_planned, side));
    sideLayout->addWidget(headerDivider(side));
    sideLayout->addWidget(headerStat(u"Tamamlanan"_s, u"completedCount"_s, m_completed, side));
    sideLayout->addSpacing(10);
    auto *add = new QPushButton(appIcon(AppIcon::Plus, c.onPrimary), u"Yeni Not"_s, side);
    add->setObjectName(u"newNoteButton"_s);
    add->setProperty(kThemeRoleProperty, u"primary"_s);
    add->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(add, &QPushButton::clicked, this, [this] { openEditor(); });
    sideLayout->addWidget(add);
    split->addWidget(side);
    return header;
}

// Sets `m_chips`, `m_search` and `m_category`. The chips are the first item of the split, so they
// get the free width and the search and category controls stand at the right, or below when the
// band is narrower than 850.
QWidget *CoachNotesPage::buildFilterBand(QWidget *parent)
{
    const AppColors &c = appColors();
    QFrame *band = card(u"filterBand"_s, parent);
    auto *split = new SplitRowLayout(kFilterOneRowWidth, 12, band);
    split->setContentsMargins(16, 12, 16, 12);

    auto *chips = new QWidget(band);
    QHBoxLayout *chipsLayout = bareRow(chips, 8);
    // The chips are appended in the order of `values()`, and `refresh()` matches chip `i` with
    // view `i`. A chip added elsewhere or in another order would get the wrong label and count.
    for (CoachNoteView view : CoachNoteViewInfo::values()) {
        auto *chip = new QPushButton(chips);
        chip->setObjectName(u"viewChip-"_s + CoachNoteViewInfo::name(view));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(chipStyle());
        chip->setIconSize(QSize(16, 16));
        connect(chip, &QPushButton::clicked, this, [this, view] { selectView(view); });
        chipsLayout->addWidget(chip);
        m_chips.append(chip);
    }
    chipsLayout->addStretch(1);
    split->addWidget(chips);

    auto *controls = new QWidget(band);
    QHBoxLayout *controlsLayout = bareRow(controls, 10);
    m_search = new QLineEdit(controls);
    m_search->setObjectName(u"searchField"_s);
    m_search->setPlaceholderText(u"Notlarda ara"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(appIcon(AppIcon::Search, c.mutedText), QLineEdit::LeadingPosition);
    m_search->setFixedWidth(250);
    // Runs on each change of the text, including the clear button, so the list follows the typing.
    // The text goes into the filter as typed, without trimming.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.search = text;
        refresh();
    });
    controlsLayout->addWidget(m_search);
    auto *categoryCaption = new QLabel(u"Kategori"_s, controls);
    categoryCaption->setStyleSheet(u"color: %1; font-weight: 600;"_s.arg(c.mutedText.name()));
    controlsLayout->addWidget(categoryCaption);
    m_category = new QComboBox(controls);
    m_category->setObjectName(u"categoryFilter"_s);
    m_category->setAccessibleName(u"Kategori"_s);
    m_category->setFixedWidth(155);
    // -1 stands for "no category" in the item data, which relies on the enum's own values not
    // being negative. `selectCategory()` looks up the same -1 to find this entry again.
    m_category->addItem(u"Tümü"_s, -1);
    for (CoachNoteCategory category : CoachNoteCategoryInfo::values())
        m_category->addItem(CoachNoteCategoryInfo::label(category), int(category));
    // Connected after the items are in. The first `addItem` moves the current index from -1 to 0,
    // and an earlier connection would call `refresh()` from there while `m_list` and `m_cards` are
    // not made yet.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] {
        const int value = m_category->currentData().toInt();
        selectCategory(value < 0 ? std::nullopt : std::optional(static_cast<CoachNoteCategory>(value)));
    });
    controlsLayout->addWidget(m_category);
    split->addWidget(controls);
    return band;
}

// The filter is left alone, so view, search text and category carry over to the new value of the
// student.
void CoachNotesPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    refresh();
}

void CoachNotesPage::selectView(CoachNoteView view)
{
    m_filter.view = view;
    refresh();
}

// Serves both the combo box and direct callers. From the combo the index matches already and
// nothing is set; from elsewhere the combo is moved with its signals blocked, as its handler would
// otherwise call back here and redraw twice.
void CoachNotesPage::selectCategory(std::optional<CoachNoteCategory> category)
{
    m_filter.category = category;
    const int index = m_category->findData(category ? int(*category) : -1);
    if (m_category->currentIndex() != index) {
        const QSignalBlocker blocker(m_category);
        m_category->setCurrentIndex(index);
    }
    refresh();
}

// Takes no account of search text and category, like the chip counts: a chip may say 5 while a
// search leaves 2 cards in the list.
int CoachNotesPage::countFor(CoachNoteView view) const
{
    return CoachNoteViews::countFor(m_student.coachNotes, view, m_clock.now());
}

// Works from a new clock reading, not the one of the last redraw, so the result can differ from
// the cards on screen once a note's time has passed.
QList<CoachNote> CoachNotesPage::visibleNotes() const
{
    return CoachNoteViews::visibleNotes(m_student.coachNotes, m_filter, m_clock.now());
}

QList<CoachNoteCard *> CoachNotesPage::cards() const
{
    return m_cards->rows<CoachNoteCard>();
}

void CoachNotesPage::refresh()
{
    // One moment for the whole redraw, so the counts, the figures and the list agree.
    const DateTime now = m_clock.now();
    // `attentionCount` asks for a clock where the other calls take a time; the fixed clock gives
    // it the same `now`.
    const FixedClock moment(now);
    const QList<CoachNote> &notes = m_student.coachNotes;

    m_subtitle->setText(m_student.name + u" için görüşme, görev ve hatırlatmalar"_s);
    const int attention = CoachNoteService::attentionCount(notes, moment);
    showFigure(m_attention, attention, attention > 0 ? state_colors::red : state_colors::grey);
    showFigure(m_planned, CoachNoteViews::countFor(notes, CoachNoteView::planned, now), state_colors::blue);
    showFigure(m_completed, CoachNoteViews::countFor(notes, CoachNoteView::completed, now), state_colors::green);

    const QList<CoachNoteView> views = CoachNoteViewInfo::values();
    for (qsizetype i = 0; i < views.size(); ++i) {
        const bool selected = views[i] == m_filter.view;
        m_chips[i]->setText(CoachNoteViewInfo::label(views[i]) + u"  "_s +
                            QString::number(CoachNoteViews::countFor(notes, views[i], now)));
        // Needed even when the view did not change: clicking the selected chip unchecks it, and
        // this checks it again. `setChecked` emits `toggled`, not `clicked`, so it doesn't lead
        // back into `selectView()`.
        m_chips[i]->setChecked(selected);
        m_chips[i]->setIcon(chipDot(selected));
    }
    rebuildList(CoachNoteViews::visibleNotes(notes, m_filter, now), now);
}

// Gives the staged list three things: note ids as keys, a test whether an existing card still
// fits, and a function that makes a new one. Expects `notes` filtered and in display order, and
// `now` to be the moment the counts were made with.
void CoachNotesPage::rebuildList(const QList<CoachNote> &notes, const DateTime &now)
{
    // The cards of notes that did not change stay; the others are made a few per turn in their
    // places, each with its real height, so the scroll range never drops to nothing and the
    // position stays (as far as the new list reaches).
    QScrollBar *bar = m_surface ? m_surface->verticalScrollBar() : nullptr;
    // Read before anything is removed, since a shorter content can lower the bar's value by
    // itself.
    const int scroll = bar ? bar->value() : 0;
    if (m_empty) {
        // Later: its button may be the sender of the click that led here.
        m_empty->hide();
        // Takes the old view out of the box's layout at once; `deleteLater` alone would leave it
        // there beside a new one until the event loop runs.
        m_empty->setParent(nullptr);
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    QStringList keys;
    QList<CoachNoteTiming> timings;
    keys.reserve(notes.size());
    timings.reserve(notes.size());
    // `keys` and `timings` run parallel to `notes`, so one index `i` fits the three lists in the
    // functions below.
    for (const CoachNote &note : notes) {
        keys.append(note.id);
        timings.append(CoachNoteService::timingFor(note, now));
    }
    // The functions capture the lists by value because cards may be made in later turns, after
    // this call has returned and its parameters are gone.
    m_cards->setItems(
        keys,
        [notes, timings](QWidget *row, qsizetype i) {
            const auto *card = static_cast<CoachNoteCard *>(row);
            // The timing is compared too, as it can change with the clock while the note stays
            // equal; such a card has to be made again to show its new symbol and tag.
            return card->note() == notes.at(i) && card->timing() == timings.at(i);
        },
        [this, notes, timings](qsizetype i) -> QWidget * { return makeCard(notes.at(i), timings.at(i)); });
    m_list->setVisible(!notes.isEmpty());
    m_emptyBox->setVisible(notes.isEmpty());
    if (notes.isEmpty()) {
        // Made anew each time, because its text and its button depend on the selected view.
        m_empty = emptyView(m_emptyBox);
        m_emptyBox->layout()->addWidget(m_empty);
        // Qt keeps a child hidden when it is added to a parent that is already visible, until it
        // is shown explicitly.
        m_empty->show();
    }
    // `setValue` clamps to the bar's range: a position of 900 becomes 400 when the new list
    // scrolls no further than 400.
    if (bar)
        bar->setValue(scroll);
}

// The handlers read `noteCard->note()` when the signal comes. The coroutines take that note by
// value, so they keep their copy even if a redraw replaces the card while a dialog is open.
// `complete()` takes a reference into the card and therefore doesn't use it after `apply()`.
CoachNoteCard *CoachNotesPage::makeCard(const CoachNote &note, CoachNoteTiming timing)
{
    auto *noteCard = new CoachNoteCard(note, timing, m_list);
    connect(noteCard, &CoachNoteCard::detailsRequested, this, [this, noteCard] { openDetails(noteCard->note()); });
    connect(noteCard, &CoachNoteCard::completeRequested, this, [this, noteCard] { complete(noteCard->note()); });
    connect(noteCard, &CoachNoteCard::postponeRequested, this,
            [this, noteCard](PostponeChoice choice) { postpone(noteCard->note(), choice); });
    connect(noteCard, &CoachNoteCard::editRequested, this, [this, noteCard] { openEditor(noteCard->note()); });
    connect(noteCard, &CoachNoteCard::deleteRequested, this, [this, noteCard] { deleteNote(noteCard->note()); });
    return noteCard;
}

QWidget *CoachNotesPage::emptyView(QWidget *parent)
{
    const AppColors &c = appColors();
    QFrame *box = card(u"emptyNotes"_s, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 34, 24, 34);
    layout->setSpacing(12);
    auto *bell = new QLabel(box);
    bell->setAlignment(Qt::AlignCenter);
    bell->setPixmap(appIcon(AppIcon::Bell, c.outline).pixmap(40, 40));
    layout->addWidget(bell);
    auto *text = new QLabel(emptyTextFor(m_filter.view), box);
    text->setObjectName(u"emptyText"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(u"color: %1; font-size: 14px; font-weight: 600;"_s.arg(c.mutedText.name()));
    layout->addWidget(text);
    // The completed view gets no add button of its own; the one in the header stays available
    // there.
    if (m_filter.view != CoachNoteView::completed) {
        auto *add = new QPushButton(appIcon(AppIcon::Plus, c.primary), u"Not Ekle"_s, box);
        add->setObjectName(u"addNoteButton"_s);
        add->setCursor(Qt::PointingHandCursor);
        connect(add, &QPushButton::clicked, this, [this] { openEditor(); });
        layout->addWidget(add, 0, Qt::AlignHCenter);
    }
    return box;
}

// The callback comes last, when the page already shows the change, so a `setStudent()` called from
// inside it finds matching cards and can keep them. An empty callback is allowed: the change then
// stays in the page.
void CoachNotesPage::apply(const CoachStudent &changed)
{
    // The page shows its own change at once; the panel's setStudent with the same value follows.
    m_student = changed;
    refresh();
    if (m_onStudentChanged)
        m_onStudentChanged(changed);
}

// Looks the note up by id in the student as it is now and returns a copy, or nothing when the note
// is gone. Callers use it after a wait, when their own copy may be out of date.
std::optional<CoachNote> CoachNotesPage::currentNote(const QString &id) const
{
    for (const CoachNote &note : m_student.coachNotes)
        if (note.id == id)
            return note;
    return std::nullopt;
}

bool CoachNotesPage::stillShown(const QPointer<CoachNotesPage> &self) const
{
    return self && self->isVisible();
}

// With a note it edits, without one it creates. `m_student` is read after the wait, so the saved
// note goes into the current list rather than the one from when the dialog opened. A cancelled
// dialog, or a page hidden meanwhile, changes nothing.
QCoro::Task<> CoachNotesPage::openEditor(std::optional<CoachNote> note)
{
    QPointer<CoachNotesPage> self(this);
    auto task = CoachNoteDialog::ask(this, std::move(note), m_clock);
    const std::optional<CoachNote> saved = co_await task;
    if (!stillShown(self) || !saved)
        co_return;
    apply(CoachNoteService::upsertNote(m_student, *saved, m_clock));
}

// The timing is worked out at opening, so it can be newer than the one on the card. Nothing
// follows the wait, so no state has to be checked again.
QCoro::Task<> CoachNotesPage::openDetails(CoachNote note)
{
    auto *dialog =
        new CoachNoteDetailsDialog(note, CoachNoteService::timingFor(note, m_clock), m_student.name, this);
    auto closed = openAndWait(dialog);
    co_await closed;
}

// Runs without a dialog. The service's result is compared with the current student as a whole, so
// an unchanged one causes neither a redraw nor a callback.
void CoachNotesPage::complete(const CoachNote &note)
{
    const CoachStudent changed = CoachNoteService::completeNote(m_student, note, m_clock);
    // Nothing to do (the note is gone or completed already) hands nothing up.
    if (changed == m_student)
        return;
    apply(changed);
}

// A quick choice has its target at once and reaches the end without waiting. The custom choice
// asks for a day and then a time; cancelling either one leaves the note as it was, even if a day
// was already picked.
QCoro::Task<> CoachNotesPage::postpone(CoachNote note, PostponeChoice choice)
{
    std::optional<DateTime> target = CoachNoteViews::quickPostponeTarget(note, choice, m_clock);
    if (choice == PostponeChoice::custom) {
        QPointer<CoachNotesPage> self(this);
        // One base fills both pickers: with a base at 09:30 the date picker opens on its day and
        // the time picker on 09:30.
        const DateTime base = CoachNoteViews::customPostponeBase(note, m_clock);
        auto dateTask = ReminderPickers::pickDate(this, QDate(base.year(), base.month(), base.day()));
        const std::optional<QDate> day = co_await dateTask;
        if (!stillShown(self) || !day || !day->isValid())
            co_return;
        auto timeTask = ReminderPickers::pickTime(this, QTime(base.hour(), base.minute()));
        const std::optional<QTime> time = co_await timeTask;
        if (!stillShown(self) || !time || !time->isValid())
            co_return;
        // Replaces whatever the quick lookup gave for the custom choice. The day comes from the
        // first picker, hour and minute from the second.
        target = DateTime::fromParts(day->year(), day->month(), day->day(), time->hour(), time->minute());
    }
    // The note as it is now: a note deleted meanwhile is not brought back by its postponing.
    const std::optional<CoachNote> current = currentNote(note.id);
    if (!target || !current)
        co_return;
    // Works on `*current` instead of the card's copy, so a title or text edited while the pickers
    // were open is kept.
    apply(CoachNoteService::postponeNote(m_student, *current, *target, m_clock));
}

// The question shows the title from the copy taken at the click, while the deletion goes by id, so
// a note edited in the meantime is still found.
QCoro::Task<> CoachNotesPage::deleteNote(CoachNote note)
{
    QPointer<CoachNotesPage> self(this);
    const QString title = u"Notu sil"_s;
    const QString text = u"“"_s + note.title + u"” kalıcı olarak silinsin mi?"_s;
    const QString confirmText = u"Sil"_s;
    auto task = ChoiceDialog::confirm(this, title, text, confirmText, true);
    const bool confirmed = co_await task;
    if (!stillShown(self) || !confirmed)
        co_return;
    // A note that has gone while the question was open ends here, without a redraw or a callback
    // for a change that did not happen.
    if (!currentNote(note.id))
        co_return;
    apply(CoachNoteService::deleteNote(m_student, note.id, m_clock));
}
