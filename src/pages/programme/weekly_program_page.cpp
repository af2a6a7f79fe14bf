/*
 * Shows a student's weekly programme, lets the coach edit a working copy of it, and displays how
 * the study minutes divide among the lessons. While a working copy exists it takes the place of
 * the student's stored plan in everything the page shows. Each edit, whether from a dialog or a
 * drag, is turned into a result by the plan editor service, goes through applyEdit, and ends in
 * refresh, which brings cards, buttons and grid in line with the state. Saving writes the copy
 * into the student and reports it through the callback. The methods that wait for a dialog or a
 * printer are coroutines, so they check that the page still exists before touching it again.
 */
#include "pages/programme/weekly_program_page.h"

#include "base/app_error.h"
#include "pages/programme/plan_replacement_question.h"
#include "pages/programme/program_block_dialog.h"
#include "pages/programme/program_symbols.h"
#include "base/formatters.h"
#include "printing/weekly_program_pdf_service.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/notice_box.h"
#include "widgets/panel_card.h"
#include "widgets/print_dialog_printer.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTileGap = 10;

QPushButton *actionButton(const QString &name, const QString &text, QWidget *parent, const QString &role = QString())
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    if (!role.isEmpty())
        button->setProperty(kThemeRoleProperty, role);
    return button;
}

// A text button: the label in the primary colour without a frame.
QPushButton *textButton(const QString &name, const QString &text, QWidget *parent)
{
    QPushButton *button = actionButton(name, text, parent);
    button->setStyleSheet(u"QPushButton { border: none; background: transparent; }"
                          " QPushButton:hover { background: %1; }"_s.arg(appColors().primaryContainer.name()));
    return button;
}

// Lays the lesson tiles out in rows, as many columns as distributionColumns allows for the width.
// Tiles in a row share the height of the tallest one, and a last row that is not full keeps the
// same tile width instead of stretching.
class DistributionLayout final : public ComputedLayout {
public:
    using ComputedLayout::ComputedLayout;

protected:
    // Serves both measuring and placing: the height is computed the same way in each case, and
    // geometry is set only when `apply` is true, so the height asked for and the height used
    // agree.
    int arrange(const QRect &rect, bool apply) const override
    {
        // Without this, the gap taken off at the end would make the height of an empty grid
        // negative.
        if (m_items.isEmpty())
            return 0;
        const int columns = distributionColumns(rect.width());
        // Kept as a fraction, so that the leftover pixels spread over the row: at a width of 1120
        // there are four columns and (1120 - 30) / 4 = 272.5 per tile.
        const double tile = (rect.width() - (columns - 1) * kTileGap) / double(columns);
        int y = rect.y();
        for (qsizetype start = 0; start < m_items.size(); start += columns) {
            const qsizetype end = std::min<qsizetype>(start + columns, m_items.size());
            int rowHeight = 0;
            // The row's height has to be known before any of its tiles is placed, hence two passes
            // over the same items.
            for (qsizetype i = start; i < end; ++i)
                rowHeight = std::max(rowHeight, itemHeightAt(m_items.at(i), int(tile)));
            if (apply) {
                for (qsizetype i = start; i < end; ++i) {
                    const double left = double(i - start) * (tile + kTileGap);
                    // Both edges are rounded and the width is their difference; rounding the width
                    // by itself would let errors add up along the row. With tiles of 272.5 the
                    // first runs from 0 to 273 and the second from 283 to 555: widths of 273 and
                    // 272, with the gap still 10 and the last tile ending exactly at 1120.
                    const int x = int(std::lround(left));
                    const int width = int(std::lround(left + tile)) - x;
                    m_items.at(i)->setGeometry(QRect(rect.x() + x, y, width, rowHeight));
                }
            }
            y += rowHeight + kTileGap;
        }
        // Each row added a gap below itself, so the last one comes off again: two rows of 70 give
        // 70 + 10 + 70 + 10 - 10 = 150.
        return y - kTileGap - rect.y();
    }

    // Four tiles of 240 with three gaps between them, 990 pixels.
    int preferredWidth() const override { return 4 * 240 + 3 * kTileGap; }
};

} // namespace

// ---- state ------------------------------------------------------------------------------------

void WeeklyProgramPageState::beginEditing(const WeeklyStudyPlan &plan)
{
    // The working copy's days are put together from just the name and the blocks of each day; the
    // rest of the plan comes over through copyWith. The undo stack starts empty, so undo cannot
    // reach back into an earlier editing session.
    QList<DailyStudyPlan> days;
    days.reserve(plan.days.size());
    for (const DailyStudyPlan &day : plan.days)
        days.append(DailyStudyPlan{day.dayName, day.blocks});
    WeeklyStudyPlan::Changes changes;
    changes.days = days;
    m_workingPlan = plan.copyWith(changes);
    m_undoStack.clear();
}

// Ends the session without keeping anything. A caller that still needs the working plan, as
// saveEditing does, has to copy it first.
void WeeklyProgramPageState::clear()
{
    m_workingPlan.reset();
    m_undoStack.clear();
}

// Goes back one whole plan, not one field, and drops the plan it replaces: there is no redo.
// Returns false when there is nothing to go back to, so that the page can skip its refresh.
bool WeeklyProgramPageState::undo()
{
    if (!m_workingPlan || m_undoStack.isEmpty())
        return false;
    m_workingPlan = m_undoStack.takeLast();
    return true;
}

// Returns a message to show, or nothing when there is none. A result without a plan is a refused
// edit: the working plan and the undo stack stay as they were, and the result's own message is
// preferred over the general one.
std::optional<QString> WeeklyProgramPageState::applyEdit(const WeeklyPlanEditResult &result)
{
    if (!result.plan())
        return result.message().value_or(u"Program güncellenemedi."_s);
    if (!m_workingPlan)
        return std::nullopt;
    // The plan before the edit is stored first, since the next line overwrites it. An empty stack
    // therefore means that no edit is waiting to be saved, which confirmDroppingEdits relies on.
    m_undoStack.append(*m_workingPlan);
    m_workingPlan = *result.plan();
    return std::nullopt;
}

// ---- distribution -----------------------------------------------------------------------------

int distributionColumns(int width)
{
    if (width >= 1050)
        return 4;
    if (width >= 720)
        return 3;
    if (width >= 440)
        return 2;
    return 1;
}

// The percentage, rounded to a whole number. Each lesson is rounded by itself, so the shares need
// not add up to 100: three lessons of 50 minutes out of 150 show 33 each, 99 together. A total of
// zero gives 0 instead of a division by zero.
int distributionShare(int minutes, int total)
{
    if (total <= 0)
        return 0;
    return int(std::lround(double(minutes) / double(total) * 100.0));
}

// The figure and the bar use different scales: the share is measured against the total, the bar
// against the largest lesson. With lessons of 120 and 60 minutes the shares are 67% and 33%, while
// the bars are full and half full. The divisor is at least 1 and the fraction is held between 0
// and 1, so the bar cannot run past its track.
LessonDistributionItem::LessonDistributionItem(const QString &lessonName, int minutes, int total, int largest,
                                               QWidget *parent)
    : QFrame(parent), m_lessonName(lessonName), m_minutes(minutes), m_share(distributionShare(minutes, total)),
      m_fraction(std::clamp(double(minutes) / double(std::max(1, largest)), 0.0, 1.0)), m_tone(toneForText(lessonName))
{
    setObjectName(u"lessonDistributionItem"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 13);
    layout->setSpacing(6);
    auto *name = new ElidedLabel(lessonName, 1, this);
    name->setObjectName(u"distributionLesson"_s);
    QFont nameFont = font();
    nameFont.setPixelSize(13);
    nameFont.setWeight(QFont::Bold);
    name->setFont(nameFont);
    name->setStyleSheet(u"color: #0F172A;"_s);
    layout->addWidget(name);

    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    auto *share = new QLabel(shareText(), this);
    share->setObjectName(u"distributionShare"_s);
    share->setTextFormat(Qt::PlainText);
    share->setStyleSheet(u"color: %1; font-size: 22px; font-weight: 800;"_s.arg(m_tone.accent.name()));
    figures->addWidget(share, 0, Qt::AlignBaseline);
    auto *time = new QLabel(minutesText(), this);
    time->setObjectName(u"distributionMinutes"_s);
    time->setTextFormat(Qt::PlainText);
    time->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 700;"_s.arg(m_tone.accent.name()));
    figures->addWidget(time, 0, Qt::AlignBaseline);
    figures->addStretch(1);
    layout->addLayout(figures);

    // An empty widget that only reserves the bar's place in the layout; paintEvent reads its
    // geometry and draws the bar on the tile itself.
    m_bar = new QWidget(this);
    m_bar->setFixedHeight(7);
    layout->addWidget(m_bar);
}

QString LessonDistributionItem::shareText() const { return QString::number(m_share) + u'%'; }
QString LessonDistributionItem::minutesText() const { return formatMinutes(m_minutes); }

// Draws the tile's frame, then the pale track and the filled part of the bar over it. The labels
// are child widgets and paint themselves on top.
void LessonDistributionItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_tone.border, 1));
    painter.setBrush(m_tone.background);
    // The half pixel inset puts the one pixel border on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const QRectF track = QRectF(m_bar->geometry());
    const double radius = track.height() / 2;
    QColor trackColour = m_tone.accent;
    trackColour.setAlphaF(0.14f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColour);
    painter.drawRoundedRect(track, radius, radius);
    if (m_fraction > 0) {
        QRectF filled = track;
        // At least as wide as the bar is high, so that the rounded ends stay whole: on a track of
        // 200 pixels a fraction of 0.01 would be 2 pixels wide and is drawn as a dot of 7.
        filled.setWidth(std::max(track.height(), track.width() * m_fraction));
        painter.setBrush(m_tone.accent);
        painter.drawRoundedRect(filled, radius, radius);
    }
}

LessonDistributionGrid::LessonDistributionGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"lessonDistributionGrid"_s);
    auto *layout = new DistributionLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The number of columns, and so the height, depends on the width; with this flag the layout
    // around the grid asks for the height at the width it really gives.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Replaces all tiles when the minutes have changed. Equal entries return early, which keeps the
// existing tiles through refreshes that leave the distribution alone. Before the first call there
// are no entries to compare with, so even an empty map goes through once.
void LessonDistributionGrid::setEntries(const OrderedMap<int> &minutesByLesson)
{
    if (m_entries && *m_entries == minutesByLesson)
        return;
    m_entries = minutesByLesson;
    qDeleteAll(m_items);
    m_items.clear();
    // The sum and the maximum are needed by the very first tile, so they are gathered in a pass of
    // their own. The maximum starts at 1 to stay usable as a divisor when every lesson has zero
    // minutes.
    int total = 0;
    int largest = 1;
    for (const auto &[lesson, minutes] : minutesByLesson) {
        total += minutes;
        largest = std::max(largest, minutes);
    }
    for (const auto &[lesson, minutes] : minutesByLesson) {
        auto *item = new LessonDistributionItem(lesson, minutes, total, largest, this);
        m_items.append(item);
        layout()->addWidget(item);
    }
    updateGeometry();
}

// ---- page -------------------------------------------------------------------------------------

WeeklyProgramPage::WeeklyProgramPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                                     OpenModuleCallback onOpenModule, QWidget *parent)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)),
      m_onOpenModule(std::move(onOpenModule))
{
    setObjectName(u"weeklyProgramPage"_s);
    // The surface first and the cards made inside it, so that each takes its look once.
    m_surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    auto *body = new QWidget(m_surface->content());
    auto *column = pageColumn(body, 18);

    // No plan yet.
    auto *goToAnalysis = actionButton(u"openSmartAnalysisButton"_s, u"Akıllı Analize Git"_s, body, u"primary"_s);
    connect(goToAnalysis, &QPushButton::clicked, this, [this] {
        if (m_onOpenModule)
            m_onOpenModule(CoachModule::smartAnalysis);
    });
    m_emptyCard = new PanelCard(u"Haftalık Ders Programı"_s, u"Henüz otomatik program yok"_s, nullptr, goToAnalysis, body);
    m_emptyCard->setObjectName(u"emptyProgramCard"_s);
    m_emptyCard->setChild(new NoticeBox(
        u"Akıllı Analiz ekranında hedef net, ders netleri, günlük saat ve müsait zamanı girip program oluştur."_s,
        m_emptyCard));
    column->addWidget(m_emptyCard);

    // The week.
    auto *actions = new QWidget(body);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    m_viewActions = new QWidget(actions);
    auto *viewRow = new QHBoxLayout(m_viewActions);
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->setSpacing(8);
    auto *print = actionButton(u"printButton"_s, u"Yazdır"_s, m_viewActions);
    print->setIcon(programSymbol(ProgramSymbol::print, appColors().primary));
    auto *edit = actionButton(u"editButton"_s, u"Düzenle"_s, m_viewActions, u"primary"_s);
    edit->setIcon(programSymbol(ProgramSymbol::edit, Qt::white));
    auto *regenerate = textButton(u"regenerateButton"_s, u"Yeniden Oluştur"_s, m_viewActions);
    viewRow->addWidget(print);
    viewRow->addWidget(edit);
    viewRow->addWidget(regenerate);
    // Hidden from the start, as the page opens in view mode: counted beside the view's actions
    // when the page first shows, they would give the card's header a width it loses a turn later.
    m_editActions = new QWidget(actions);
    m_editActions->hide();
    auto *editRow = new QHBoxLayout(m_editActions);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(8);
    m_undoButton = new QToolButton(m_editActions);
    m_undoButton->setObjectName(u"undoButton"_s);
    m_undoButton->setProperty(kThemeRoleProperty, u"icon"_s);
    m_undoButton->setIcon(programSymbol(ProgramSymbol::undo, appColors().primary));
    m_undoButton->setIconSize(QSize(20, 20));
    m_undoButton->setFixedSize(36, 36);
    m_undoButton->setToolTip(u"Geri al"_s);
    m_undoButton->setCursor(Qt::PointingHandCursor);
    auto *cancel = textButton(u"cancelEditingButton"_s, u"Vazgeç"_s, m_editActions);
    auto *save = actionButton(u"saveEditingButton"_s, u"Kaydet"_s, m_editActions, u"primary"_s);
    editRow->addWidget(m_undoButton);
    editRow->addWidget(cancel);
    editRow->addWidget(save);
    actionRow->addWidget(m_viewActions);
    actionRow->addWidget(m_editActions);

    // The grid changes no plan itself: its gestures arrive here, and the page's methods turn them
    // into edits of the working plan. An accepted edit returns to the grid through refresh and
    // setDays.
    ProgramGridCallbacks callbacks;
    callbacks.onEditBlock = [this](const QString &dayName, const StudyPlanBlock &block) { openBlockEditor(dayName, block); };
    callbacks.onAddBlock = [this](const QString &dayName, ProgramTimePeriod period) { openAddBlock(dayName, period); };
    callbacks.onMoveBlock = [this](const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period) {
        moveBlock(dragged, dayName, period);
    };
    callbacks.onSwapBlocks = [this](const DraggedProgramBlock &dragged, const QString &dayName, const QString &targetId) {
        swapBlocks(dragged, dayName, targetId);
    };
    m_planCard = new PanelCard(u"Haftalık Ders Programı"_s, QString(), nullptr, actions, body);
    m_planCard->setObjectName(u"programCard"_s);
    auto *gridScroll = new HorizontalScrollArea(QMargins(0, 0, 0, 10), m_planCard);
    gridScroll->setObjectName(u"weeklyGridScroll"_s);
    m_grid = new WeeklyProgramGrid(std::move(callbacks), gridScroll->content());
    gridScroll->setChild(m_grid);
    m_planCard->setChild(gridScroll);
    column->addWidget(m_planCard);

    m_distributionCard = new PanelCard(u"Ders Dağılımı"_s, u"Haftalık çalışma payları"_s, nullptr, nullptr, body);
    m_distributionCard->setObjectName(u"distributionCard"_s);
    auto *distributionBody = new QWidget(m_distributionCard);
    auto *distributionColumn = new QVBoxLayout(distributionBody);
    distributionColumn->setContentsMargins(0, 0, 0, 0);
    m_distribution = new LessonDistributionGrid(distributionBody);
    m_noDistribution = new NoticeBox(u"Ders dağılımı yok."_s, distributionBody);
    distributionColumn->addWidget(m_distribution);
    distributionColumn->addWidget(m_noDistribution);
    m_distributionCard->setChild(distributionBody);
    column->addWidget(m_distributionCard);

    m_surface->setChild(body);

    // Several of these methods are coroutines whose returned task is dropped here; they run on by
    // themselves after their first wait, which is why they guard themselves against a second click
    // and a destroyed page.
    connect(edit, &QPushButton::clicked, this, [this] { beginEditing(); });
    connect(print, &QPushButton::clicked, this, [this] { printProgram(); });
    connect(regenerate, &QPushButton::clicked, this, [this] { openRegenerate(); });
    connect(m_undoButton, &QToolButton::clicked, this, [this] { undo(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelEditing(); });
    connect(save, &QPushButton::clicked, this, [this] { saveEditing(); });

    // The distribution stands below the week: its tiles come in the grid's turns, after the week's
    // columns (a build of its own would add a turn of its own to the same frames).
    m_build = m_grid->stagedBuild();
    // Only possible now: refresh uses m_build, the cards, both button rows and the grid, so all of
    // them must have been made before it.
    refresh();
    m_build->add({}, [this] { refreshDistribution(); });
}

// Does not touch the editing state. If a working plan exists it stays on screen, because
// visiblePlan prefers it to the plan of the new student value.
void WeeklyProgramPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    refresh();
}

// The plan that everything on the page is based on: the working copy while editing, otherwise the
// student's stored plan, or nothing when neither exists.
std::optional<WeeklyStudyPlan> WeeklyProgramPage::visiblePlan() const
{
    if (m_state.workingPlan())
        return m_state.workingPlan();
    return m_student.generatedPlan;
}

// Brings the widgets in line with the student and the editing state; call it after any change to
// either. It does not call refreshDistribution itself, which belongs to the staged build shared
// with the grid.
void WeeklyProgramPage::refresh()
{
    const std::optional<WeeklyStudyPlan> plan = visiblePlan();
    const bool editing = m_state.isEditing();
    m_emptyCard->setVisible(!plan);
    m_planCard->setVisible(plan.has_value());
    m_distributionCard->setVisible(plan.has_value());
    m_build->refreshBuilt();
    // Without a plan the grid is emptied too, so that it does not hold on to the days of an
    // earlier plan behind the hidden card.
    if (!plan) {
        m_grid->setDays({}, false);
        return;
    }
    m_planCard->setSubtitle(editing ? u"Düzenleme modu"_s
                                    : (plan->coachEdited ? u"Koç tarafından düzenlendi"_s : QString()));
    // The focus moves across to the row that appears before the other one hides: a hidden button
    // hands it on to the next control, deep in the grid, and the page scrolls away to that one,
    // taking "Vazgeç" and "Kaydet" out of view.
    QWidget *shown = editing ? m_editActions : m_viewActions;
    QWidget *hidden = editing ? m_viewActions : m_editActions;
    const QWidget *focused = QApplication::focusWidget();
    // Applies only when the focus really sits in the row about to hide. Focus elsewhere is left
    // alone, and so is the first refresh in the constructor, when nothing is visible yet.
    if (hidden->isVisible() && focused && hidden->isAncestorOf(focused)) {
        // Must come before setFocus, since a hidden widget does not take the focus at once. The
        // button is then looked up by its object name, so renaming it in the constructor without
        // changing it here would silently lose the focus move.
        shown->setVisible(true);
        if (auto *first = shown->findChild<QAbstractButton *>(editing ? u"saveEditingButton"_s : u"editButton"_s))
            first->setFocus(Qt::OtherFocusReason);
    }
    m_viewActions->setVisible(!editing);
    m_editActions->setVisible(editing);
    m_undoButton->setEnabled(!m_state.undoStack().isEmpty());
    m_grid->setDays(plan->days, editing);
}

// Shows either the tiles or the notice, never both. It counts the visible plan, so while editing
// the shares follow the unsaved changes.
void WeeklyProgramPage::refreshDistribution()
{
    const std::optional<WeeklyStudyPlan> plan = visiblePlan();
    const OrderedMap<int> minutes = plan ? calculateWeeklyMinutesByLesson(*plan) : OrderedMap<int>();
    m_distribution->setEntries(minutes);
    m_distribution->setVisible(!minutes.isEmpty());
    m_noDistribution->setVisible(minutes.isEmpty());
}

void WeeklyProgramPage::showMessage(const QString &message) { SnackBar::showMessage(this, message); }

// Does nothing when a session is already running; starting again would replace the working plan
// and empty the undo stack.
void WeeklyProgramPage::beginEditing()
{
    const std::optional<WeeklyStudyPlan> plan = visiblePlan();
    if (!plan || m_state.isEditing())
        return;
    m_state.beginEditing(*plan);
    refresh();
}

// Whether the unsaved edits may be thrown away. With an empty undo stack there is nothing to lose,
// so the answer is yes without a question. It changes no state: clearing is left to cancelEditing
// and mayLeave.
QCoro::Task<bool> WeeklyProgramPage::confirmDroppingEdits()
{
    if (m_state.undoStack().isEmpty())
        co_return true;
    QPointer<WeeklyProgramPage> self(this);
    const QString title = u"Düzenlemelerden vazgeç"_s;
    const QString text = u"Kaydedilmemiş program değişiklikleri silinsin mi?"_s;
    QList<DialogChoice> choices;
    choices.append(DialogChoice{u"Düzenlemeye Dön"_s});
    choices.append(DialogChoice{u"Vazgeç"_s, false, true});
    const std::optional<int> answer = co_await ChoiceDialog::ask(this, title, text, choices);
    // The comparison is with the position of "Vazgeç" in the list above, so the order of the
    // choices matters. A dialog closed without an answer compares unequal and counts as no. `self`
    // comes first because isVisible may not be called on a destroyed page.
    co_return self && answer == 1 && isVisible();
}

QCoro::Task<> WeeklyProgramPage::cancelEditing()
{
    if (!m_state.isEditing())
        co_return;
    QPointer<WeeklyProgramPage> self(this);
    const bool drop = co_await confirmDroppingEdits();
    if (!self || !drop)
        co_return;
    m_state.clear();
    refresh();
}

// Whether the page may be left, asking first if there are unsaved edits. On a yes the session is
// ended here, so the page is back in view mode when it is next shown.
QCoro::Task<bool> WeeklyProgramPage::mayLeave()
{
    if (!m_state.isEditing())
        co_return true;
    QPointer<WeeklyProgramPage> self(this);
    const bool drop = co_await confirmDroppingEdits();
    // Tested before `drop`: for a destroyed page confirmDroppingEdits gives false, yet nothing is
    // left that could hold the caller back.
    if (!self)
        co_return true;
    if (drop) {
        m_state.clear();
        refresh();
    }
    co_return drop;
}

void WeeklyProgramPage::saveEditing()
{
    if (!m_state.workingPlan())
        return;
    WeeklyStudyPlan::Changes marks;
    marks.coachEdited = true;
    marks.coachEditedAt = m_clock->now();
    // Copied out before the state is cleared, because clearing resets the working plan. The
    // clearing in turn has to come before refresh, or the page would still be in editing mode.
    const WeeklyStudyPlan plan = m_state.workingPlan()->copyWith(marks);
    m_state.clear();
    CoachStudent::Changes changes;
    changes.generatedPlan = plan;
    // The page shows the saved plan at once; the panel hands the same student back later.
    m_student = m_student.copyWith(changes, *m_clock);
    refresh();
    if (m_onStudentChanged)
        m_onStudentChanged(m_student);
    showMessage(u"Program düzenlemeleri kaydedildi."_s);
}

void WeeklyProgramPage::undo()
{
    if (m_state.undo())
        refresh();
}

// The common end of all edits. A refused edit shows its message and needs no refresh, as nothing
// has changed; an accepted one becomes a single undo step.
void WeeklyProgramPage::applyEdit(const WeeklyPlanEditResult &result)
{
    if (const std::optional<QString> message = m_state.applyEdit(result)) {
        showMessage(*message);
        return;
    }
    refresh();
}

// The day name is taken by value: the coroutine outlives the callback that started it, and a
// reference could dangle once the dialog is waiting. If the section has no free start, the message
// takes the place of the dialog.
QCoro::Task<> WeeklyProgramPage::openAddBlock(QString dayName, ProgramTimePeriod period)
{
    if (!m_state.workingPlan() || m_dialogOpen)
        co_return;
    // A copy in the coroutine's own frame, which stays valid while the dialog is open even if the
    // working plan is reset meanwhile.
    const WeeklyStudyPlan plan = *m_state.workingPlan();
    const std::optional<int> start = WeeklyPlanEditorService::findAvailableStart(dayName, 50, period, plan);
    if (!start) {
        showMessage(ProgramTimePeriodInfo::label(period) + u" bölümünde boş zaman yok."_s);
        co_return;
    }
    QPointer<WeeklyProgramPage> self(this);
    m_dialogOpen = true;
    const std::optional<ProgramBlockDialogResult> result =
        co_await ProgramBlockDialog::ask(this, m_student, plan, dayName, std::nullopt, period, start);
    if (!self)
        co_return;
    // Reset before the result is looked at, so that a cancelled dialog or a hidden page cannot
    // leave the flag set and block later dialogs. The session may also have ended during the wait,
    // hence the second look at the working plan.
    m_dialogOpen = false;
    if (!result || !result->block || !isVisible() || !m_state.workingPlan())
        co_return;
    applyEdit(WeeklyPlanEditorService::upsertBlock(*result->block, plan, result->dayName));
}

// Opens the dialog for an existing block; breaks are not editable this way. Its arguments are
// values for the same reason as in openAddBlock, and the dialog can end in a deletion, a changed
// block or nothing.
QCoro::Task<> WeeklyProgramPage::openBlockEditor(QString dayName, StudyPlanBlock block)
{
    if (!m_state.workingPlan() || block.isBreak || m_dialogOpen)
        co_return;
    const WeeklyStudyPlan plan = *m_state.workingPlan();
    QPointer<WeeklyProgramPage> self(this);
    m_dialogOpen = true;
    const std::optional<ProgramBlockDialogResult> result =
        co_await ProgramBlockDialog::ask(this, m_student, plan, dayName, block, std::nullopt, std::nullopt);
    if (!self)
        co_return;
    m_dialogOpen = false;
    if (!result || !isVisible() || !m_state.workingPlan())
        co_return;
    if (result->deleteRequested) {
        applyEdit(WeeklyPlanEditorService::deleteBlock(plan, dayName, block.id()));
    } else if (result->block) {
        // The old day and block id go along with the new ones, because the dialog may have chosen
        // another day: for a block taken from Monday to Tuesday, result->dayName is Tuesday while
        // dayName is still Monday.
        applyEdit(WeeklyPlanEditorService::upsertBlock(*result->block, plan, result->dayName, dayName, block.id()));
    }
}

// The dragged data names the source by day and block id, and the working plan is looked up at the
// time of the drop. A drop that arrives after the session has ended is ignored.
void WeeklyProgramPage::moveBlock(const DraggedProgramBlock &dragged, const QString &targetDayName,
                                  ProgramTimePeriod targetPeriod)
{
    if (!m_state.workingPlan())
        return;
    applyEdit(WeeklyPlanEditorService::moveBlock(*m_state.workingPlan(), dragged.dayName, dragged.blockId, targetDayName,
                                                 targetPeriod));
}

void WeeklyProgramPage::swapBlocks(const DraggedProgramBlock &dragged, const QString &targetDayName,
                                   const QString &targetBlockId)
{
    if (!m_state.workingPlan())
        return;
    applyEdit(WeeklyPlanEditorService::swapBlocks(*m_state.workingPlan(), dragged.dayName, dragged.blockId,
                                                  targetDayName, targetBlockId));
}

// Makes no new plan itself: it opens the smart analysis module. A plan edited by the coach needs a
// confirmation first, any other goes there directly, and during editing nothing happens.
QCoro::Task<> WeeklyProgramPage::openRegenerate()
{
    const std::optional<WeeklyStudyPlan> plan = visiblePlan();
    if (!plan || m_state.isEditing())
        co_return;
    if (plan->coachEdited) {
        QPointer<WeeklyProgramPage> self(this);
        const bool confirmed = co_await confirmReplacingCoachEditedPlan(this);
        if (!self || !confirmed || !isVisible())
            co_return;
    }
    if (m_onOpenModule)
        m_onOpenModule(CoachModule::smartAnalysis);
}

// One print at a time, and only in view mode, so what is printed is the stored plan and not
// unsaved edits. Plan and student are copies, as setStudent may replace the student while the
// printer works.
QCoro::Task<> WeeklyProgramPage::printProgram()
{
    const std::optional<WeeklyStudyPlan> plan = visiblePlan();
    if (!plan || m_state.isEditing() || m_printing)
        co_return;
    QPointer<WeeklyProgramPage> self(this);
    // The printer lives in this frame for the whole print, even when the page goes away meanwhile.
    std::shared_ptr<PdfPrinter> printer = m_printer ? m_printer : std::make_shared<DialogPdfPrinter>(this);
    const CoachStudent student = m_student;
    m_printing = true;
    std::exception_ptr failure;
    bool started = false;
    try {
        QCoro::Task<bool> printing = WeeklyProgramPdfService::printPlan(*plan, student, *printer);
        started = co_await printing;
    } catch (...) {
        // The exception is kept rather than handled here, so that success and failure both pass
        // the same checks on the page before any message is shown.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Comes before the visibility check; otherwise a page hidden during printing would keep the
    // flag and refuse every later print.
    m_printing = false;
    if (!isVisible())
        co_return;
    // Three outcomes: a failure is described, a started print is confirmed, and a print that was
    // not started without an error ends silently.
    if (failure)
        showMessage(u"Yazdırma başlatılamadı: "_s + describeFailure(failure));
    else if (started)
        showMessage(u"Program yazıcıya gönderildi."_s);
}
