/*
 * Builds the page where one trial exam's counts are typed per lesson and saved, next to the list
 * of saved records. The constructor makes only the frame and queues the entry's body as a stage,
 * so pointers such as m_grid stay null until buildEntry has run. From there rebuildLessons picks
 * the lessons, makeLessonCard makes the missing cards and showLessons lays them out. The count
 * fields themselves hold the typed state, and results are read from their text on demand. Saving
 * and deleting both go through applyStudent, which updates the page before it tells the owner.
 */
#include "pages/performance/nets_page.h"

#include "pages/performance/lesson_card_stages.h"
#include "pages/performance/net_history_list.h"
#include "widgets/layout_support.h"
#include "widgets/page_pieces.h"
#include "catalog/exam_config_service.h"
#include "base/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/column_grid.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/panel_card.h"
#include "widgets/responsive_columns.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Fixed height of the scrolling lesson window, so the entry card does not grow with the number of
// lessons.
constexpr int kLessonWindowHeight = 430;
constexpr int kGridGap = 10;
// A lesson card is a dozen widgets: one is a stage.
constexpr int kLessonCardsPerStage = 1;
const QDate kFirstPickableDay(2024, 1, 1);
const QDate kLastPickableDay(2035, 1, 1);

// Column count for the lesson grid, passed to ColumnGridLayout as its rule. Both limits are
// inclusive: 1180 gives 3 columns, 1179 and 760 give 2, 759 gives 1.
int lessonGridColumns(int width)
{
    if (width >= 1180)
        return 3;
    if (width >= 760)
        return 2;
    return 1;
}

// Makes one count field. It starts at "0", so a lesson nobody touches has a number in both fields
// rather than empty text.
QLineEdit *countField(const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(u"0"_s, parent);
    field->setObjectName(objectName);
    field->setFixedWidth(58);
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The star also accepts empty text, so the user can clear the field before typing another
    // number. The pattern sets no upper limit; the count is normalized against the lesson's
    // questions in normalizeLessonInputs.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), field));
    return field;
}

// Writes the count with the caret after its last digit, unless the field already shows it.
void setCountText(QLineEdit *field, int count)
{
    // The comparison is on text, not value: "07" differs from "7" and is rewritten. When the texts
    // match, returning early leaves the caret where the user is typing. setText emits textChanged
    // but not textEdited, so writing here cannot start another normalizing round.
    const QString text = QString::number(count);
    if (field->text() == text)
        return;
    field->setText(text);
    field->setCursorPosition(int(text.size()));
}

} // namespace

// One lesson's card: name and question count, the "D" and "Y" fields, its blanks and net.
class NetLessonCard : public QFrame {
public:
    // Builds the card with its question count label still empty; showLessons fills it through
    // setQuestionCount each time the card is shown. The lesson name goes into the object names, so
    // each card and its fields can be found by lesson.
    NetLessonCard(const QString &lessonName, QWidget *parent) : QFrame(parent)
    {
        setObjectName(u"lessonCard_"_s + lessonName);
        setMinimumHeight(86);
        setBoxStyle(this, appColors().surface, appColors().border, 12);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(8);

        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_name = new ElidedLabel(lessonName, 2, this);
        m_name->setObjectName(u"lessonName"_s);
        QFont bold = m_name->font();
        bold.setWeight(QFont::Bold);
        m_name->setFont(bold);
        m_maximum = styledLabel(QString(), 11, QFont::Normal, appColors().mutedText, this);
        names->addStretch(1);
        names->addWidget(m_name);
        names->addWidget(m_maximum);
        names->addStretch(1);
        layout->addLayout(names, 1);

        correct = countField(u"correct_"_s + lessonName, this);
        wrong = countField(u"wrong_"_s + lessonName, this);
        // One pass for both fields: comparing the pointer with `correct` decides the caption, "D"
        // for it and "Y" for the other.
        for (QLineEdit *count : {correct, wrong}) {
            QWidget *box = captionedField(count == correct ? u"D"_s : u"Y"_s, count, this);
            // Centres the caption over its field. The lookup result is used unchecked, so
            // captionedField has to put a QLabel inside the box it returns.
            box->findChild<QLabel *>()->setAlignment(Qt::AlignHCenter);
            layout->addWidget(box, 0, Qt::AlignVCenter);
        }
        m_blank = new MetricLabel(u"Boş"_s, appColors().text, 14, Qt::AlignCenter, this);
        m_blank->setObjectName(u"lessonBlank"_s);
        m_blank->setMinimumWidth(34);
        m_net = new MetricLabel(u"Net"_s, state_colors::blue, 14, Qt::AlignCenter, this);
        m_net->setObjectName(u"lessonNet"_s);
        m_net->setMinimumWidth(46);
        layout->addWidget(m_blank, 0, Qt::AlignVCenter);
        layout->addWidget(m_net, 0, Qt::AlignVCenter);
    }

    void setQuestionCount(int count) { m_maximum->setText(u"Maks "_s + QString::number(count)); }
    // Only displays figures that were worked out elsewhere; the card never calculates from its own
    // fields.
    void showResult(const LessonNetResult &result)
    {
        m_blank->setValue(QString::number(result.blank));
        m_net->setValue(formatNet(result.net));
    }

    // Public because the page connects to these fields, reads their text for every result and
    // links them in the tab order. Their text is the only place where unsaved counts are kept.
    QLineEdit *correct = nullptr;
    QLineEdit *wrong = nullptr;

private:
    ElidedLabel *m_name = nullptr;
    QLabel *m_maximum = nullptr;
    MetricLabel *m_blank = nullptr;
    MetricLabel *m_net = nullptr;
};

// Keeps a reference to `clock`, not a copy, so the clock must outlive the page. The entry date
// starts at the clock's current time.
NetsPage::NetsPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                   OpenModuleCallback onOpenModule, QWidget *parent, const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)),
      m_onOpenModule(std::move(onOpenModule)), m_clock(clock), m_selectedDate(clock.now())
{
    setObjectName(u"netsPage"_s);
    // Must come before the entry card is made, since the card's subtitle is the wrong-answer rule
    // of the active exam.
    m_activeExamType = initialExamType();

    // Every part is made in its place: a part moved in from elsewhere takes its look again.
    m_build = new StagedBuild(this);
    // A stage a turn: the turn also lays out and paints what it made, and the page the panel is
    // taking down goes in the same turns.
    m_build->setOneStageATurn(true);
    // The three callables tell whether a lesson already has a card, make one, and lay out the
    // cards. The first matters because m_cards holds one card per name: making a second would
    // replace the map entry and leave the old card in the grid's widget with its typed counts
    // unreachable.
    m_lessonCards = std::make_unique<LessonCardStages>(
        m_build, kLessonCardsPerStage, [this](const QString &lesson) { return m_cards.contains(lesson); },
        [this](const ExamLessonConfig &lesson) { makeLessonCard(lesson); }, [this] { showLessons(); });
    auto *surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);
    auto *columns = new ResponsiveColumns(surface->content());

    // The two cards with their titles at once, their bodies in stages.
    m_entryCard = new PanelCard(u"Netler"_s, NetEntryService::wrongRuleText(m_activeExamType), nullptr, nullptr, columns);
    m_entryCard->setObjectName(u"netEntryCard"_s);

    m_historyCard = new PanelCard(u"Net Geçmişi"_s, QString(), nullptr, nullptr, columns);
    m_historyCard->setObjectName(u"netHistoryCard"_s);
    m_history = new NetHistoryList(m_build, m_historyCard);
    m_historyCard->setChild(m_history);

    columns->setCards(m_entryCard, m_historyCard);
    surface->setChild(columns);

    connect(m_history, &NetHistoryList::toggleRequested, this, [this](const QString &id) { toggleRecord(id); });
    connect(m_history, &NetHistoryList::deleteRequested, this, [this](const QString &id) { deleteRecord(id); });

    // The entry's body first (its lesson cards come after it), then the history's cards.
    m_build->add([this] { buildEntry(); });
    // Called after the entry's stage is queued, because setRecords adds its cards to the same
    // StagedBuild.
    refreshHistory();
}

// Makes the entry card's contents in one stage. Until it has run, the segment, buttons, totals,
// note and grid pointers are null, so code that uses them must come after it or test for it as
// rebuildLessons does.
void NetsPage::buildEntry()
{
    const AppColors &colors = appColors();
    auto *entry = new QWidget(m_entryCard);
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->setSpacing(14);

    m_segment = new QWidget(entry);
    m_segment->setObjectName(u"examSegment"_s);
    auto *segmentLayout = new QHBoxLayout(m_segment);
    segmentLayout->setContentsMargins(0, 0, 0, 0);
    segmentLayout->setSpacing(0);
    m_segmentGroup = new QButtonGroup(m_segment);
    m_segmentGroup->setExclusive(true);
    const QString segmentStyle =
        u"QPushButton { border: 1px solid %1; border-radius: 0; padding: 7px 18px; background: %2; color: %3; }"
        "QPushButton:checked { background: %4; color: %5; }"_s.arg(colors.outline.name(), colors.surface.name(),
                                                                   colors.text.name(), colors.primaryContainer.name(),
                                                                   colors.onPrimaryContainer.name());
    for (const QString &exam : {u"TYT"_s, u"AYT"_s}) {
        auto *button = new QPushButton(exam, m_segment);
        button->setObjectName(u"examSegment_"_s + exam);
        button->setCheckable(true);
        // Each half rounds only its outer corners, and the second drops its left border so the
        // shared edge is one pixel wide instead of two.
        button->setStyleSheet(segmentStyle + (exam == u"TYT"_s ? u"QPushButton { border-top-left-radius: 10px; border-bottom-left-radius: 10px; }"_s
                                                               : u"QPushButton { border-left: none; border-top-right-radius: 10px; border-bottom-right-radius: 10px; }"_s));
        m_segmentGroup->addButton(button);
        segmentLayout->addWidget(button, 1);
        // Connected to clicked, which setChecked does not emit. showLessons can therefore set the
        // checked button without calling setActiveExamType again. `exam` is captured by value
        // because the loop's strings are gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, exam] { setActiveExamType(exam); });
    }
    entryLayout->addWidget(m_segment);

    auto *header = new QFrame(entry);
    header->setObjectName(u"netEntryHeader"_s);
    setBoxStyle(header, QColor(0xF8FAFC), colors.border, 12);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(12);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_dateButton = new QPushButton(appIcon(AppIcon::Calendar, colors.primary), QString(), header);
    m_dateButton->setObjectName(u"dateButton"_s);
    m_analysisButton = new QToolButton(header);
    m_analysisButton->setObjectName(u"analysisButton"_s);
    m_analysisButton->setProperty(kThemeRoleProperty, u"icon"_s);
    m_analysisButton->setIcon(appIcon(AppIcon::ChartLine, colors.primary));
    m_analysisButton->setIconSize(QSize(20, 20));
    m_analysisButton->setToolTip(u"Analiz"_s);
    m_saveButton = new QPushButton(appIcon(AppIcon::Save, colors.onPrimary), u"Kaydet"_s, header);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    actions->addWidget(m_dateButton);
    actions->addWidget(m_analysisButton);
    actions->addStretch(1);
    actions->addWidget(m_saveButton);
    headerLayout->addLayout(actions);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(24);
    m_totalNet = new MetricLabel(u"Toplam Net"_s, colors.text, 22, Qt::AlignLeft | Qt::AlignVCenter, header);
    m_totalNet->setObjectName(u"totalNet"_s);
    m_totalBlank = new MetricLabel(u"Toplam Boş"_s, colors.text, 22, Qt::AlignLeft | Qt::AlignVCenter, header);
    m_totalBlank->setObjectName(u"totalBlank"_s);
    figures->addWidget(m_totalNet);
    figures->addWidget(m_totalBlank);
    figures->addStretch(1);
    headerLayout->addLayout(figures);
    entryLayout->addWidget(header);

    m_note = new QLineEdit(entry);
    m_note->setObjectName(u"noteField"_s);
    entryLayout->addWidget(captionedField(u"Deneme notu"_s, m_note, entry));

    auto *window = new QScrollArea(entry);
    window->setObjectName(u"lessonWindow"_s);
    window->setFixedHeight(kLessonWindowHeight);
    window->setWidgetResizable(true);
    window->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBoxStyle(window, QColor(0xF8FAFC), colors.border, 12);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    m_grid = new QWidget;
    m_grid->setObjectName(u"lessonGrid"_s);
    // Installed before setWidget, as QScrollArea needs the layout in place to size its content.
    // showLessons casts m_grid->layout() back to this type without a check, so another layout
    // class here means changing that cast too.
    auto *gridLayout = new ColumnGridLayout(lessonGridColumns, kGridGap, 360, m_grid);
    gridLayout->setContentsMargins(10, 10, 10, 10);
    window->setWidget(m_grid);
    // Transparent (a scroll area's content) and filled a card at a time.
    repaintOnlyGrowth(m_grid);
    entryLayout->addWidget(window);

    m_entryCard->setChild(entry);

    connect(m_dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    // The callback may be empty, in which case the button does nothing.
    connect(m_analysisButton, &QToolButton::clicked, this, [this] {
        if (m_onOpenModule)
            m_onOpenModule(CoachModule::netAnalysis);
    });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveRecord(); });
    m_dateButton->setText(formatDate(m_selectedDate));
    // Comes last because showing lessons touches the segment, its button group, the grid and both
    // totals. It also picks up any exam change that arrived while the body was not yet made.
    rebuildLessons();
}

// Defined here rather than in the header, where LessonCardStages is only declared: the unique_ptr
// needs the complete type to destroy it.
NetsPage::~NetsPage() = default;

// A "TYT + AYT" student starts on "TYT"; for others the student's exam type is used as it stands.
QString NetsPage::initialExamType() const
{
    return m_student.examType == u"TYT + AYT"_s ? u"TYT"_s : m_student.examType;
}

std::optional<QString> NetsPage::field() const
{
    if (m_activeExamType == u"AYT"_s)
        return m_student.selectedField;
    return std::nullopt;
}

void NetsPage::rebuildLessons()
{
    // Before the entry's body is made there is nothing to show: it shows the lessons once made.
    if (!m_grid)
        return;
    // m_lessons changes at once while its cards may still be to come. Code that walks the list
    // must therefore accept a lesson without a card, as showLessons, resultForLesson and
    // refreshTotals do.
    m_lessons = ExamConfigService::getLessonsForExamAndField(m_activeExamType, field());
    m_lessonCards->show(m_lessons);
}

// Makes and registers the card of one lesson; placing it in the grid is left to showLessons.
void NetsPage::makeLessonCard(const ExamLessonConfig &lesson)
{
    auto *card = new NetLessonCard(lesson.name, m_grid);
    // The handlers outlive the `lesson` reference, so they capture a copy of the name and look the
    // card up by it.
    const QString name = lesson.name;
    // textEdited fires only for the user's own typing. The flag tells normalizeCounts which of the
    // two fields was just edited: true for correct, false for wrong.
    connect(card->correct, &QLineEdit::textEdited, this, [this, name] { normalizeLessonInputs(name, true); });
    connect(card->wrong, &QLineEdit::textEdited, this, [this, name] { normalizeLessonInputs(name, false); });
    // Any change, also one written by the page, redraws the figures.
    connect(card->correct, &QLineEdit::textChanged, this, [this] { refreshTotals(); });
    connect(card->wrong, &QLineEdit::textChanged, this, [this] { refreshTotals(); });
    m_cards.insert(lesson.name, card);
}

// Can run repeatedly, and each run sets the grid, tab order and visibility afresh from m_lessons.
// Needs the entry's body to exist.
void NetsPage::showLessons()
{
    // Cards follow the catalogue order of the active exam; the others stay hidden with their counts.
    auto *layout = static_cast<ColumnGridLayout *>(m_grid->layout());
    // Starts as every card and loses those that are shown. With cards A, B and C and lessons B and
    // D, where D has no card yet, taking B leaves A and C to be hidden, while D gives null and is
    // skipped.
    QMap<QString, NetLessonCard *> hidden = m_cards;
    // Emptying the layout first lets the loop below add cards in the new order. removeWidget
    // neither deletes nor hides a card, so the counts survive.
    for (NetLessonCard *card : std::as_const(m_cards))
        layout->removeWidget(card);
    // Tab follows the cards in lesson order. The cards are kept by lesson across the exam parts,
    // and one made when the other part was first opened stands last in the focus chain, behind
    // the history list: values typed in order would land in the wrong fields.
    QWidget *previous = m_segmentGroup->buttons().isEmpty() ? nullptr : m_segmentGroup->buttons().last();
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons)) {
        NetLessonCard *card = hidden.take(lesson.name);
        if (!card)
            continue;
        // Set at each showing because a card is kept by name, and the maximum belongs to the
        // lesson entry of the exam now active.
        card->setQuestionCount(NetEntryService::maxQuestionCount(lesson));
        layout->addWidget(card);
        card->show();
        if (previous)
            QWidget::setTabOrder(previous, card->correct);
        QWidget::setTabOrder(card->correct, card->wrong);
        previous = card->wrong;
    }
    for (NetLessonCard *card : std::as_const(hidden))
        card->hide();
    // Only a student preparing for both parts gets the switch; setActiveExamType applies the same
    // condition.
    const bool combined = m_student.examType == u"TYT + AYT"_s;
    m_segment->setVisible(combined);
    for (QAbstractButton *button : m_segmentGroup->buttons())
        button->setChecked(button->text() == m_activeExamType);
    m_entryCard->setSubtitle(NetEntryService::wrongRuleText(m_activeExamType));
    refreshTotals();
}

// Calculates from the fields' current text, with nothing cached. A lesson whose card is not made
// yet is passed as two empty texts, so the totals can be asked for at any stage of the build.
LessonNetResult NetsPage::resultForLesson(const ExamLessonConfig &lesson) const
{
    const NetLessonCard *card = m_cards.value(lesson.name);
    return NetEntryService::resultForLesson(card ? card->correct->text() : QString(),
                                            card ? card->wrong->text() : QString(),
                                            NetEntryService::maxQuestionCount(lesson), wrongDivider());
}

// Sums the active exam's lessons only; counts typed on hidden cards of the other part stay out of
// the total.
double NetsPage::currentTotalNet() const
{
    double total = 0;
    for (const ExamLessonConfig &lesson : m_lessons)
        total += resultForLesson(lesson).net;
    return total;
}

int NetsPage::currentTotalBlank() const
{
    int total = 0;
    for (const ExamLessonConfig &lesson : m_lessons)
        total += resultForLesson(lesson).blank;
    return total;
}

// Redraws each card's blank and net, then both totals. The totals are labels made by buildEntry,
// so this must not be called before it.
void NetsPage::refreshTotals()
{
    double maximum = 0;
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons)) {
        // Added before the card lookup, so lessons still waiting for a card count too: two lessons
        // with maxNet 40 and 20 show a maximum of 60 even if only one card exists.
        maximum += lesson.maxNet;
        if (NetLessonCard *card = m_cards.value(lesson.name))
            card->showResult(resultForLesson(lesson));
    }
    m_totalNet->setValue(formatNet(currentTotalNet()) + u" / "_s + formatNet(maximum));
    m_totalBlank->setValue(QString::number(currentTotalBlank()));
}

// Passes both texts of one lesson through normalizeCounts and writes back what it returns.
// `correctEdited` names the field the user changed; `fillEmpty` is set only when saving, not while
// typing.
void NetsPage::normalizeLessonInputs(const QString &lessonName, bool correctEdited, bool fillEmpty)
{
    NetLessonCard *card = m_cards.value(lessonName);
    if (!card)
        return;
    // Stays 0 when the lesson is not among the active exam's lessons. The current callers pass
    // shown lessons; a new caller should do the same.
    int questionCount = 0;
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons))
        if (lesson.name == lessonName)
            questionCount = NetEntryService::maxQuestionCount(lesson);
    const NormalizedCounts counts = NetEntryService::normalizeCounts(card->correct->text(), card->wrong->text(),
                                                                     questionCount, correctEdited, fillEmpty);
    // An absent value means that field is left as it is, caret included.
    if (counts.correct)
        setCountText(card->correct, *counts.correct);
    if (counts.wrong)
        setCountText(card->wrong, *counts.wrong);
    // Writing the first field already refreshes the figures through textChanged, with the second
    // still old. This last call shows them once both are settled.
    refreshTotals();
}

// Ignores the request unless the student takes both parts and the name is one of the two. Date,
// note and typed counts are left alone.
void NetsPage::setActiveExamType(const QString &examType)
{
    if (m_student.examType != u"TYT + AYT"_s || (examType != u"TYT"_s && examType != u"AYT"_s))
        return;
    m_activeExamType = examType;
    rebuildLessons();
}

// Turns the current entry into a record. Counts, note and date stay in place afterwards, so
// pressing the button again adds another record.
void NetsPage::saveRecord()
{
    // The record takes every lesson's counts: cards still to come are made first.
    m_build->finish();
    // Must precede the loop that builds the entries, since resultForLesson reads the texts this
    // pass may rewrite.
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons))
        normalizeLessonInputs(lesson.name, false, true);
    QList<LessonEntry> entries;
    for (const ExamLessonConfig &lesson : std::as_const(m_lessons))
        entries.append(LessonEntry{lesson.name, resultForLesson(lesson)});
    const NetRecord record =
        NetEntryService::buildRecord(m_activeExamType, field(), m_selectedDate, entries, m_note->text(), m_clock);
    // Works on a copy; m_student keeps the old list until applyStudent replaces the whole value.
    QList<NetRecord> records = m_student.netRecords;
    records.prepend(record);
    CoachStudent::Changes changes;
    changes.netRecords = records;
    // Set before applyStudent, whose history refresh then shows the new record already open.
    m_expandedRecordId = record.id;
    applyStudent(m_student.copyWith(changes, m_clock));
    SnackBar::showMessage(this, u"Net kaydı eklendi."_s);
}

// Shared last step of saving and deleting. If the owner answers by calling setStudent with the
// same value, the exam is unchanged and only the history is refreshed again.
void NetsPage::applyStudent(const CoachStudent &changed)
{
    // The page goes on from the changed value at once, so a second change before the panel hands it
    // back builds on the first one instead of dropping it.
    setStudent(changed);
    if (m_onStudentChanged)
        m_onStudentChanged(changed);
}

void NetsPage::setStudent(const CoachStudent &student)
{
    // Compared before m_student is overwritten, otherwise the old and new values would always be
    // equal.
    const bool examChanged = student.examType != m_student.examType || student.selectedField != m_student.selectedField;
    m_student = student;
    if (examChanged) {
        // Keeps the part being entered when it is still valid. A "TYT + AYT" student on "AYT"
        // whose field changes stays on "AYT" with the new field's lessons; one who becomes "TYT"
        // only is moved to "TYT".
        const bool keepPart = m_student.examType == u"TYT + AYT"_s
                              && (m_activeExamType == u"TYT"_s || m_activeExamType == u"AYT"_s);
        if (!keepPart)
            m_activeExamType = initialExamType();
        rebuildLessons();
    }
    refreshHistory();
}

// Sorts a fresh list for display on each call, so the stored order of netRecords does not matter
// to the history.
void NetsPage::refreshHistory()
{
    const QList<NetRecord> records = newestFirst(m_student.netRecords);
    m_historyCard->setSubtitle(records.isEmpty() ? u"Henüz kayıt yok"_s : QString::number(records.size()) + u" kayıt"_s);
    m_history->setRecords(records, m_expandedRecordId);
}

// A single optional id means at most one record is open: with "a" open, clicking "b" closes "a"
// and opens "b", and clicking "b" again closes it.
void NetsPage::toggleRecord(const QString &id)
{
    if (m_expandedRecordId == id)
        m_expandedRecordId.reset();
    else
        m_expandedRecordId = id;
    refreshHistory();
}

// A coroutine: control returns to the event loop while the dialog is open, and the page can be
// destroyed before it resumes.
QCoro::Task<> NetsPage::pickDate()
{
    QPointer<NetsPage> self(this);
    const QDate initial(m_selectedDate.year(), m_selectedDate.month(), m_selectedDate.day());
    const std::optional<QDate> picked = co_await DatePickerDialog::pick(this, initial, kFirstPickableDay, kLastPickableDay);
    // `self` is tested before any member is touched, as `this` may be gone by now. An empty result
    // leaves the date as it was.
    if (!self || !picked)
        co_return;
    m_selectedDate = DateTime::fromParts(picked->year(), picked->month(), picked->day());
    m_dateButton->setText(formatDate(m_selectedDate));
}

// `id` is taken by value so the coroutine owns it during the wait; a reference to the signal's
// argument could dangle by the time the answer comes.
QCoro::Task<> NetsPage::deleteRecord(QString id)
{
    QPointer<NetsPage> self(this);
    // Holds a copy instead of a pointer into netRecords, a list that setStudent can replace during
    // the wait.
    std::optional<NetRecord> record;
    for (const NetRecord &candidate : std::as_const(m_student.netRecords))
        if (candidate.id == id)
            record = candidate;
    // An id no longer in the list ends here, before any question is asked.
    if (!record)
        co_return;
    const QString title = u"Net kaydını sil"_s;
    const QString question = NetEntryService::deleteQuestion(*record);
    const QString confirmText = u"Sil"_s;
    const bool confirmed = co_await ChoiceDialog::confirm(this, title, question, confirmText, true);
    if (!self || !confirmed)
        co_return;
    // The student as it is now: other changes may have arrived while the question was open.
    CoachStudent::Changes changes;
    changes.netRecords = NetEntryService::withoutRecord(m_student.netRecords, id);
    // Clears the open id before applyStudent refreshes the history, so it does not go on naming a
    // removed record. If another record is open, it stays open.
    if (m_expandedRecordId == id)
        m_expandedRecordId.reset();
    applyStudent(m_student.copyWith(changes, m_clock));
    SnackBar::showMessage(this, u"Net kaydı silindi."_s);
}
