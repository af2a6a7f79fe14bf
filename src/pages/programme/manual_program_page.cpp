/*
 * Lets a coach put a weekly plan together by hand: a form adds blocks to the student, day columns
 * show them as cards, and saving turns them into the student's generated plan. Adding, deleting
 * and saving leave the page's own student alone; they hand a changed copy to the callback, and the
 * page redraws when setStudent is called. The drop-downs and steppers write to m_form and then
 * call refreshForm, which sets the controls from it. The form and the columns are made in stages
 * after the constructor's first part, so a refresh must cope with controls that do not exist yet.
 */
#include "pages/programme/manual_program_page.h"

#include "catalog/topic_presentation_service.h"
#include "pages/programme/plan_replacement_question.h"
#include "pages/programme/program_form_fields.h"
#include "pages/programme/program_grid_pieces.h"
#include "pages/programme/program_symbols.h"
#include "programme/program_text_rules.h"
#include "programme/program_topic_choice.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/column_grid.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/panel_card.h"
#include "widgets/rounded_panel.h"
#include "widgets/scroll_surface.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using namespace program_grid;
namespace mp = manual_program;

namespace {

// The week keeps at least this width, so on a narrow page it scrolls sideways instead of squeezing
// its columns.
constexpr int kWeekMinimumWidth = 1260;
constexpr int kColumnGap = 10;
constexpr int kFormGap = 12;

// Pads with a zero: 7 becomes "07", while 45 stays "45".
QString twoDigits(int value) { return u"%1"_s.arg(value, 2, 10, QChar(u'0')); }

// A form item whose content sits at the bottom of a box as high as the row's tallest item, so
// fields, steppers and the button line up on their lower edge. The content is made with the box as
// its parent and added to its layout.
QWidget *bottomAlignedBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch comes first and takes the spare height, so content added later ends up at the
    // bottom.
    layout->addStretch(1);
    return box;
}

} // namespace

// ---- block card -------------------------------------------------------------------------------

ManualBlockCard::ManualBlockCard(const ManualProgramBlock &block, std::function<void(const ManualProgramBlock &)> onDelete,
                                 QWidget *parent)
    : QFrame(parent), m_block(block)
{
    setObjectName(u"manualBlockCard"_s);
    // The tone depends only on the lesson and study type texts, so blocks that share both look
    // alike.
    const Tone tone = toneForText(block.lessonName + u' ' + block.studyType);
    m_fill = tone.background;
    m_border = tone.border;
    // Ignored horizontally, so long texts do not widen the day column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 6, 9);
    layout->setSpacing(3);
    const QFont base = font();

    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(4);
    m_heading = textLine(heading(), 1, sizedFont(base, 13, QFont::Bold), kDarkText, this);
    m_heading->setObjectName(u"manualBlockHeading"_s);
    headingRow->addWidget(m_heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(u"deleteManualBlockButton"_s);
    close->setProperty(kThemeRoleProperty, u"icon"_s);
    close->setToolTip(u"Bloğu sil"_s);
    close->setCursor(Qt::PointingHandCursor);
    close->setFixedSize(22, 22);
    close->setIconSize(QSize(12, 12));
    close->setIcon(programSymbol(ProgramSymbol::close, tone.accent));
    // Hands over the card's own copy of the block. The callback is moved into the lambda and must
    // not be used in the constructor after this.
    connect(close, &QToolButton::clicked, this, [this, onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete(m_block);
    });
    headingRow->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(headingRow);

    m_detail = textLine(detail(), 2, sizedFont(base, 12, QFont::DemiBold), tone.accent, this);
    m_detail->setObjectName(u"manualBlockDetail"_s);
    // Hidden when empty, so that the layout leaves no gap between heading and timing.
    m_detail->setVisible(!detail().isEmpty());
    layout->addWidget(m_detail);

    m_timing = new QLabel(timing(), this);
    m_timing->setObjectName(u"manualBlockTiming"_s);
    m_timing->setTextFormat(Qt::PlainText);
    m_timing->setWordWrap(true);
    m_timing->setFont(sizedFont(base, 12, QFont::Normal));
    m_timing->setStyleSheet(u"color: %1; background: transparent;"_s.arg(kDetailText.name()));
    layout->addWidget(m_timing);

    // An empty text means that the block has no chip, and then no label is made.
    if (!questionChip().isEmpty()) {
        m_chip = new QLabel(questionChip(), this);
        m_chip->setObjectName(u"questionTargetChip"_s);
        m_chip->setTextFormat(Qt::PlainText);
        m_chip->setFont(sizedFont(base, 11, QFont::Bold));
        m_chip->setStyleSheet(u"color: %1; background: white; border: 1px solid %2; border-radius: 9px;"
                              " padding: 1px 8px;"_s.arg(tone.accent.name(), tone.border.name()));
        layout->addWidget(m_chip, 0, Qt::AlignLeft);
    }
}

// A general exam block is headed by its type, as it is not tied to a lesson.
QString ManualBlockCard::heading() const
{
    return mp::isGeneralExamBlock(m_block) ? mp::generalExamType() : m_block.lessonName;
}

// For a general exam this is the trimmed note, or a fixed sentence if the note is blank. Any other
// block shows its topic's display name, or nothing without a topic.
QString ManualBlockCard::detail() const
{
    if (mp::isGeneralExamBlock(m_block)) {
        const QString note = m_block.note.trimmed();
        return note.isEmpty() ? u"Ders ve konuya bağlı değil"_s : note;
    }
    if (m_block.topicName.isEmpty())
        return QString();
    return TopicPresentationService::displayName(m_block.lessonName, m_block.topicName);
}

QString ManualBlockCard::timing() const
{
    return m_block.startTime + u" - "_s + m_block.endTime() + u" · "_s + m_block.studyType;
}

// Empty unless the study type permits a target and one is set; the constructor relies on that to
// leave out the chip.
QString ManualBlockCard::questionChip() const
{
    if (!mp::typeAllowsQuestionTarget(m_block.studyType) || !m_block.questionTarget)
        return QString();
    return QString::number(*m_block.questionTarget) + u" soru"_s;
}

void ManualBlockCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    // Inset by half the 1 px pen, so the outline is not clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// ---- page -------------------------------------------------------------------------------------

ManualProgramPage::ManualProgramPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                                     QWidget *parent, const Clock &clock)
    : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged)), m_clock(clock),
      m_form(mp::openingForm(student))
{
    setObjectName(u"manualProgramPage"_s);
    // Every part is made in its place: a part moved in from elsewhere takes its look again.
    auto *surface = new ScrollSurface(nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(surface);
    auto *body = new QWidget(surface->content());
    auto *column = pageColumn(body, 18);

    auto *formCard = new PanelCard(u"Program Oluştur"_s, u"Koç olarak manuel blok ekle ve haftalık programa kaydet"_s,
                                   nullptr, nullptr, body);
    formCard->setObjectName(u"manualFormCard"_s);
    column->addWidget(formCard);

    m_saveButton = new QPushButton(u"Kaydet"_s, body);
    m_saveButton->setObjectName(u"saveManualProgramButton"_s);
    m_saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    // The returned task is dropped on purpose of no one waiting for it: the coroutine carries on
    // by itself, and saveProgram guards against the page being deleted meanwhile.
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveProgram(); });
    m_blocksCard = new PanelCard(u"Manuel Program Blokları"_s, QString(), nullptr, m_saveButton, body);
    m_blocksCard->setObjectName(u"manualBlocksCard"_s);
    auto *weekScroll = new HorizontalScrollArea(QMargins(0, 0, 0, 10), m_blocksCard);
    weekScroll->setObjectName(u"manualWeekScroll"_s);
    // This makes only the empty row; the columns are added to it by the day stages below.
    weekScroll->setChild(buildWeek(weekScroll->content()));
    m_blocksCard->setChild(weekScroll);
    column->addWidget(m_blocksCard);
    surface->setChild(body);

    // The cards' titles come at once; the form, then the week a day column a stage, each with its
    // cards; last the topic list's own look, which makes its drop-down.
    m_build = new StagedBuild(this);
    // The form in two stages, its drop-downs and then the rest: its fields all take their look
    // as they are measured for the row's height, which held one turn for 9 ms.
    m_build->add([this, formCard] { buildFormChoices(formCard); });
    // Adds to the form widget made by the stage before, so the two cannot change places. The
    // refreshForm call is the first one that gets past its check for the add button.
    m_build->add([this, formCard] {
        formCard->setChild(buildFormRest());
        refreshForm();
    });
    // The first function makes the column, the second fills it with cards. The day is captured by
    // value because the loop variable is gone when the functions run later.
    for (qsizetype day = 0; day < mp::dayNames().size(); ++day)
        m_build->add([this, day] { buildDay(day); }, [this, day] { refreshDay(day); });
    // Needs the topic field from the first stage.
    m_build->add([this] {
        m_topicField->setItemDelegate(new program_form::TopicItemDelegate(m_topicField));
        m_topicField->setMaxVisibleItems(14);
    });
    // Sets the block count and the save button at once, before the columns are there.
    refreshBlocks();
}

// Each field of the form is made in its box, in the order of the row (the order Tab follows).
QWidget *ManualProgramPage::addCaptionedFormItem(const QString &caption,
                                                 const std::function<QWidget *(QWidget *)> &make)
{
    // The box is only collected here; buildFormRest puts it into the row when the common height is
    // known. It is returned so that a caller can hide caption and field together.
    QWidget *box = program_form::captionBox(caption, m_formWidget);
    box->layout()->addWidget(make(box));
    m_formItems.append(box);
    return box;
}

void ManualProgramPage::addBottomFormItem(const std::function<QWidget *(QWidget *)> &make)
{
    QWidget *box = bottomAlignedBox(m_formWidget);
    box->layout()->addWidget(make(box));
    m_formItems.append(box);
}

void ManualProgramPage::buildFormChoices(QWidget *parent)
{
    m_formWidget = new QWidget(parent);
    m_formWidget->setObjectName(u"manualForm"_s);
    auto *flow = new FlowRowLayout(kFormGap, m_formWidget);
    flow->setContentsMargins(0, 0, 0, 0);
    // The fixed width keeps a field from changing size with the length of its entries.
    const auto combo = [](const QString &name, int width, QWidget *box) {
        auto *field = new QComboBox(box);
        field->setObjectName(name);
        field->setFixedWidth(width);
        return field;
    };
    addCaptionedFormItem(u"Gün"_s, [&](QWidget *box) {
        m_dayField = combo(u"dayField"_s, 150, box);
        // Each name is stored as text and as item data, because refreshForm finds the current
        // entry with findData.
        for (const QString &day : mp::dayNames())
            m_dayField->addItem(day, day);
        return m_dayField;
    });
    addCaptionedFormItem(u"Tür"_s, [&](QWidget *box) {
        m_typeField = combo(u"typeField"_s, 180, box);
        for (const QString &type : mp::studyTypes())
            m_typeField->addItem(type, type);
        return m_typeField;
    });
    m_lessonBox = addCaptionedFormItem(u"Ders"_s, [&](QWidget *box) {
        m_lessonField = combo(u"lessonField"_s, 200, box);
        // Filled from the student of this moment; refreshForm fills it again if the lesson names
        // differ later.
        for (const QString &lesson : m_student.examLessonNames())
            m_lessonField->addItem(lesson, lesson);
        return m_lessonField;
    });
    // Left without entries here; refreshTopics fills it for the chosen lesson.
    m_topicBox = addCaptionedFormItem(u"Konu"_s, [&](QWidget *box) {
        m_topicField = combo(u"topicField"_s, 270, box);
        return m_topicField;
    });
}

QWidget *ManualProgramPage::buildFormRest()
{
    // The cast holds because buildFormChoices gave the widget this layout, so that method must
    // have run first.
    auto *flow = static_cast<FlowRowLayout *>(m_formWidget->layout());

    const auto stepper = [this](const QString &name, const QString &label, std::function<void()> up,
                                std::function<void()> down, QWidget *box) {
        auto *field = new ProgramStepperField(label, std::move(up), std::move(down), box);
        field->setObjectName(name);
        field->setFixedWidth(112);
        return field;
    };
    // The stepper callbacks change only m_form; the text a stepper shows is set by refreshForm.
    addBottomFormItem([&](QWidget *box) {
        m_hourStepper = stepper(u"hourStepper"_s, u"Saat"_s, [this] { stepHour(1); }, [this] { stepHour(-1); }, box);
        return m_hourStepper;
    });
    addBottomFormItem([&](QWidget *box) {
        m_minuteStepper =
            stepper(u"minuteStepper"_s, u"Dakika"_s, [this] { stepMinute(1); }, [this] { stepMinute(-1); }, box);
        return m_minuteStepper;
    });
    addBottomFormItem([&](QWidget *box) {
        m_durationStepper =
            stepper(u"durationStepper"_s, u"Süre"_s, [this] { stepDuration(1); }, [this] { stepDuration(-1); }, box);
        return m_durationStepper;
    });

    m_questionBox = addCaptionedFormItem(u"Soru hedefi"_s, [&](QWidget *box) {
        m_questionField = new QLineEdit(box);
        m_questionField->setObjectName(u"questionTargetField"_s);
        m_questionField->setPlaceholderText(u"İsteğe bağlı"_s);
        m_questionField->setInputMethodHints(Qt::ImhDigitsOnly);
        // Accepts nothing or up to five digits, so the field may stay empty and its largest value
        // is 99999.
        m_questionField->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), m_questionField));
        m_questionField->setFixedWidth(130);
        return m_questionField;
    });
    addCaptionedFormItem(u"Not"_s, [&](QWidget *box) {
        m_noteField = new QLineEdit(box);
        m_noteField->setObjectName(u"noteField"_s);
        m_noteField->setFixedWidth(240);
        return m_noteField;
    });
    addBottomFormItem([&](QWidget *box) {
        m_addButton = new QPushButton(u"Ekle"_s, box);
        m_addButton->setObjectName(u"addManualBlockButton"_s);
        m_addButton->setProperty(kThemeRoleProperty, u"primary"_s);
        m_addButton->setCursor(Qt::PointingHandCursor);
        m_addButton->setIcon(appIcon(AppIcon::Plus, Qt::white));
        return m_addButton;
    });
    // Laid out once all are made, each as tall as the tallest.
    const QList<QWidget *> items = std::exchange(m_formItems, {});
    // Two passes, since the maximum must be known before it is applied. With height hints of 52,
    // 60 and 36 each box gets at least 60, and the bottom-aligned ones push their content down to
    // the shared lower edge.
    int rowHeight = 0;
    for (QWidget *item : items)
        rowHeight = std::max(rowHeight, item->sizeHint().height());
    for (QWidget *item : items) {
        item->setMinimumHeight(rowHeight);
        flow->addWidget(item);
    }

    // The flag is passed by address, so its value can be read at the moment a field changes. That
    // is how a choice by the user can be told from a change made by refreshForm.
    program_form::onChosen(m_dayField, this, &m_refreshing, [this](const QString &day) { chooseDay(day); });
    program_form::onChosen(m_typeField, this, &m_refreshing, [this](const QString &type) { chooseType(type); });
    program_form::onChosen(m_lessonField, this, &m_refreshing, [this](const QString &lesson) { chooseLesson(lesson); });
    program_form::onChosen(m_topicField, this, &m_refreshing, [this](const QString &topic) { chooseTopic(topic); });
    connect(m_addButton, &QPushButton::clicked, this, [this] { addBlock(); });
    connect(m_noteField, &QLineEdit::returnPressed, this, [this] { addBlock(); });
    return m_formWidget;
}

QWidget *ManualProgramPage::buildWeek(QWidget *parent)
{
    m_week = new QWidget(parent);
    m_week->setObjectName(u"manualWeek"_s);
    m_week->setMinimumWidth(kWeekMinimumWidth);
    auto *row = new QHBoxLayout(m_week);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColumnGap);
    // Sized for the whole week up front, so buildDay and refreshDay can index by day. An entry's
    // layout is set only when its column is built.
    m_days.resize(mp::dayNames().size());
    return m_week;
}

void ManualProgramPage::buildDay(qsizetype day)
{
    auto *column = new RoundedPanel(appColors().background, appColors().border, 12, m_week);
    column->setObjectName(u"manualDayColumn"_s);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(8, 10, 8, 10);
    layout->setSpacing(8);
    auto *name = new QLabel(mp::dayNames().at(day), column);
    name->setObjectName(u"manualDayName"_s);
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(u"font-size: 14px; font-weight: 800; background: transparent; border: none;"_s);
    layout->addWidget(name);
    // The cards have a layout of their own, so refreshDay can empty it without touching the day
    // name or the stretch.
    auto *cards = new QVBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    layout->addLayout(cards);
    layout->addStretch(1);
    // Columns are appended, so the stages must run in week order. The equal stretch shares the
    // width evenly.
    static_cast<QHBoxLayout *>(m_week->layout())->addWidget(column, 1);
    m_days[day].cards = cards;
}

// The form is fitted to the new student before anything is drawn from it. Typed question and note
// texts are left as they are.
void ManualProgramPage::setStudent(const CoachStudent &student)
{
    m_student = student;
    mp::followStudent(m_form, m_student);
    refreshForm();
    refreshBlocks();
}

// Gives an empty list for an unknown day name, and also for a day whose column has not been filled
// yet.
QList<ManualBlockCard *> ManualProgramPage::cardsOf(const QString &dayName) const
{
    const qsizetype day = mp::dayNames().indexOf(dayName);
    return day < 0 ? QList<ManualBlockCard *>() : m_days.value(day).shown;
}

void ManualProgramPage::refreshTopics()
{
    // Recorded before the early return, so that an empty lesson also counts as shown and is not
    // cleared again on each refresh.
    m_topicsShownFor = m_form.lessonName;
    m_topicField->clear();
    if (m_form.lessonName.isEmpty())
        return;
    program_form::addTopicItems(m_topicField,
                                weeklyTopicDropdownItems(m_form.lessonName, m_student.topicsForLesson(m_form.lessonName)));
}

void ManualProgramPage::refreshForm()
{
    // The form is made in the first two stages, from the state of then; its button comes last.
    if (!m_addButton)
        return;
    // The calls below can emit the fields' change signals. The flag stays on until the end, so do
    // not add a return before it is reset.
    m_refreshing = true;
    m_dayField->setCurrentIndex(m_dayField->findData(m_form.dayName));
    m_typeField->setCurrentIndex(m_typeField->findData(m_form.studyType));
    const QStringList lessons = m_student.examLessonNames();
    QStringList shown;
    for (int i = 0; i < m_lessonField->count(); ++i)
        shown.append(m_lessonField->itemData(i).toString());
    // Filled again only when the names or their order differ from what the field holds.
    if (shown != lessons) {
        m_lessonField->clear();
        for (const QString &lesson : lessons)
            m_lessonField->addItem(lesson, lesson);
    }
    const bool generalExam = m_form.studyType == mp::generalExamType();
    m_lessonBox->setVisible(!generalExam);
    m_topicBox->setVisible(!generalExam);
    // A lesson missing from the list gives index -1, which leaves the field without a selection.
    m_lessonField->setCurrentIndex(m_lessonField->findData(m_form.lessonName));
    m_lessonField->setEnabled(!mp::lessonLocked(m_form, m_student));
    // A changed lesson list also forces new topics, even if the chosen lesson kept its name.
    if (m_topicsShownFor != m_form.lessonName || shown != lessons)
        refreshTopics();
    int topic = program_form::comboIndexOfValue(m_topicField, m_form.topicName);
    // If the form's topic is not in the list, the field falls back to the lesson's first topic;
    // value(0) gives an empty text when the lesson has none.
    if (topic < 0 && !m_form.lessonName.isEmpty())
        topic = program_form::comboIndexOfValue(m_topicField, m_student.topicsForLesson(m_form.lessonName).value(0));
    m_topicField->setCurrentIndex(topic);
    // Hour 9 and minute 5 appear as "09" and "05", a duration of 40 as "40 dk".
    m_hourStepper->setValue(twoDigits(m_form.hour));
    m_minuteStepper->setValue(twoDigits(m_form.minute));
    m_durationStepper->setValue(QString::number(m_form.durationMinutes) + u" dk"_s);
    m_questionBox->setVisible(mp::typeAllowsQuestionTarget(m_form.studyType));
    m_addButton->setEnabled(mp::canAdd(m_form));
    m_refreshing = false;
}

void ManualProgramPage::refreshBlocks()
{
    m_blocksCard->setSubtitle(QString::number(m_student.manualBlocks.size()) + u" blok"_s);
    // Disabled without blocks, and also while the question in saveProgram is open.
    m_saveButton->setEnabled(!m_student.manualBlocks.isEmpty() && !m_saving);
    // Goes through the staged build because a day whose stage has not run has no card layout to
    // fill.
    m_build->refreshBuilt();
}

void ManualProgramPage::refreshDay(qsizetype day)
{
    Day &shown = m_days[day];
    const QList<ManualProgramBlock> blocks = mp::blocksOfDay(m_student.manualBlocks, mp::dayNames().at(day));
    // The periodic redraw hands the same blocks again: keep the cards (and a focused close button).
    if (shown.blocks && *shown.blocks == blocks)
        return;
    // Unset until the first fill, which differs from an empty list; a day without blocks therefore
    // still gets its label the first time.
    shown.blocks = blocks;
    while (QLayoutItem *item = shown.cards->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, because the widget stays a child of the column until it is deleted.
            // Deletion is deferred since this can run inside the click of a card's own close
            // button.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller, who must delete it; that does not delete the
        // widget.
        delete item;
    }
    shown.shown.clear();
    QWidget *column = shown.cards->parentWidget();
    if (blocks.isEmpty()) {
        auto *empty = new QLabel(u"Boş"_s, column);
        empty->setObjectName(u"emptyDayLabel"_s);
        empty->setTextFormat(Qt::PlainText);
        empty->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(appColors().mutedText.name()));
        shown.cards->addWidget(empty);
        return;
    }
    const auto onDelete = [this](const ManualProgramBlock &block) { deleteBlock(block); };
    for (const ManualProgramBlock &block : blocks) {
        auto *card = new ManualBlockCard(block, onDelete, column);
        shown.cards->addWidget(card);
        shown.shown.append(card);
    }
}

// An empty callback is allowed, and the change then goes nowhere. m_student keeps its old value
// until setStudent is called.
void ManualProgramPage::handUp(const CoachStudent &student)
{
    if (m_onStudentChanged)
        m_onStudentChanged(student);
}

void ManualProgramPage::chooseDay(const QString &dayName)
{
    m_form.dayName = dayName;
    refreshForm();
}

void ManualProgramPage::chooseType(const QString &type)
{
    // A true result means that the typed question target no longer applies and is cleared.
    if (mp::chooseType(m_form, m_student, type))
        m_questionField->clear();
    refreshForm();
}

void ManualProgramPage::chooseLesson(const QString &lessonName)
{
    mp::chooseLesson(m_form, m_student, lessonName);
    refreshForm();
}

void ManualProgramPage::chooseTopic(const QString &topicName)
{
    m_form.topicName = topicName;
    refreshForm();
}

void ManualProgramPage::stepHour(int direction)
{
    m_form.hour = mp::steppedHour(m_form.hour, direction);
    refreshForm();
}

void ManualProgramPage::stepMinute(int direction)
{
    m_form.minute = mp::steppedMinute(m_form.minute, direction);
    refreshForm();
}

void ManualProgramPage::stepDuration(int direction)
{
    m_form.durationMinutes = mp::steppedDuration(m_form.durationMinutes, direction);
    refreshForm();
}

void ManualProgramPage::addBlock()
{
    // Return in the note field gets here even while the button is disabled, so the form is checked
    // again.
    if (!mp::canAdd(m_form))
        return;
    const ManualProgramBlock block =
        mp::blockFromForm(m_form, m_student, m_questionField->text(), m_noteField->text(), m_clock);
    // Works on a copy, so the page's student stays as it was until the change comes back.
    QList<ManualProgramBlock> blocks = m_student.manualBlocks;
    blocks.append(block);
    CoachStudent::Changes changes;
    changes.manualBlocks = blocks;
    const CoachStudent changed = m_student.copyWith(changes, m_clock);
    // Both texts are already in the block. They are cleared before the handover, whose callback
    // may redraw this page; day, type, lesson and times stay set for the next block.
    m_questionField->clear();
    m_noteField->clear();
    handUp(changed);
}

void ManualProgramPage::deleteBlock(const ManualProgramBlock &block)
{
    QList<ManualProgramBlock> kept;
    // Compared by id alone, so the card's copy need not match the student's block in other fields.
    for (const ManualProgramBlock &each : std::as_const(m_student.manualBlocks))
        if (each.id != block.id)
            kept.append(each);
    CoachStudent::Changes changes;
    changes.manualBlocks = kept;
    handUp(m_student.copyWith(changes, m_clock));
}

QCoro::Task<> ManualProgramPage::saveProgram()
{
    // m_saving keeps a second click from opening another question while one is open.
    if (m_student.manualBlocks.isEmpty() || m_saving)
        co_return;
    // Only the first refused day is reported; nothing is saved until no day is refused.
    if (const std::optional<mp::RefusedDay> refused = mp::firstRefusedDay(m_student.manualBlocks)) {
        SnackBar::showMessage(this, refused->message());
        co_return;
    }
    // Only a plan the coach has edited needs a confirmation; any other plan is replaced without
    // asking.
    if (m_student.generatedPlan && m_student.generatedPlan->coachEdited) {
        QPointer<ManualProgramPage> self(this);
        m_saving = true;
        // Redraws so that the save button is disabled while the question is open.
        refreshBlocks();
        const bool confirmed = co_await confirmReplacingCoachEditedPlan(this);
        // The page may have been deleted during the wait, so no member may be touched before this
        // check.
        if (!self)
            co_return;
        // Reset before the answer is looked at, so that the button works again after a refusal
        // too.
        m_saving = false;
        refreshBlocks();
        // If the page was hidden meanwhile, the answer counts as a no.
        if (!confirmed || !isVisible())
            co_return;
        // The blocks may have changed while the question was open.
        if (m_student.manualBlocks.isEmpty())
            co_return;
        // The first check was made on the blocks from before the question, so the present ones are
        // checked again.
        if (const std::optional<mp::RefusedDay> refused = mp::firstRefusedDay(m_student.manualBlocks)) {
            SnackBar::showMessage(this, refused->message());
            co_return;
        }
    }
    CoachStudent::Changes changes;
    // Built from the student as it is now, including changes that arrived during the question.
    changes.generatedPlan = mp::buildManualPlan(m_student, m_clock);
    handUp(m_student.copyWith(changes, m_clock));
    SnackBar::showMessage(this, u"Program Haftalık Ders Programı olarak kaydedildi."_s);
}
