/*
 * Edits one study block in a modal form and hands the outcome back to the coroutine that opened
 * it. The chosen day, type, lesson, topic and times live in members, while the two typed texts
 * stay in their line edits. A choose or step method changes the members and then goes through
 * hideError() to refresh(), which writes them back to the controls. save() builds a block from
 * this state and tries it on the plan; it sets the result and closes only on success. ask() waits
 * for the close and reads that result.
 */
#include "pages/programme/program_block_dialog.h"

#include "base/json_support.h"
#include "programme/program_text_rules.h"
#include "pages/programme/program_form_fields.h"
#include "pages/programme/program_symbols.h"
#include "programme/program_topic_choice.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/dialog_frame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Both bounds are minutes and are applied when the duration is stepped, not when a block is
// opened.
constexpr int kMinimumLength = 20;
constexpr int kMaximumLength = 240;
// Serves both as the modulus that wraps the start time and as the latest minute at which a block
// may end.
constexpr int kMinutesPerDay = 1440;

// Built once on first use. The order here is the order in the type drop-down, and the texts are
// compared literally with a block's own type.
const QStringList &standardTypes()
{
    static const QStringList types{u"Konu anlatımı"_s,   u"Soru çözümü"_s,    u"Konu tekrarı"_s,
                                   u"Paragraf çözümü"_s, u"Yanlış analizi"_s, u"Branş denemesi"_s,
                                   u"Genel deneme"_s,    u"Deneme analizi"_s};
    return types;
}

} // namespace

// ---- dialog -----------------------------------------------------------------------------------

ProgramBlockDialog::ProgramBlockDialog(const CoachStudent &student, const WeeklyStudyPlan &plan, const QString &dayName,
                                       const std::optional<StudyPlanBlock> &block,
                                       std::optional<ProgramTimePeriod> period, std::optional<int> initialStartMinutes,
                                       QWidget *parent)
    : QDialog(parent), m_student(student), m_plan(plan), m_openedDayName(dayName), m_block(block),
      m_examLessons(student.examLessonNames())
{
    setObjectName(u"programBlockDialog"_s);
    setModal(true);
    const QString heading = isEditing() ? u"Ders Bloğunu Düzenle"_s : u"Ders Bloğu Ekle"_s;
    useDialogFrame(this);
    setWindowTitle(heading);

    // The opening state.
    m_dayName = dayName;
    // The type is trimmed so that it can match an entry of the standard list; a blank one falls
    // back to the first entry.
    m_studyType = block && !block->studyType.trimmed().isEmpty() ? block->studyType.trimmed() : u"Konu anlatımı"_s;
    const QString blockLesson = block ? block->lessonName() : QString();
    // An exam lesson is taken as it is, and a new block gets the first one, or no lesson when the
    // exam lists none. A lesson outside the exam is also remembered with its topic. A block
    // without a lesson leaves the name empty.
    if (block && m_examLessons.contains(blockLesson)) {
        m_lessonName = blockLesson;
    } else if (!block) {
        m_lessonName = m_examLessons.value(0);
    } else if (!blockLesson.isEmpty()) {
        m_keptLesson = blockLesson;
        m_keptTopic = block->topicName;
        m_lessonName = blockLesson;
    }
    // topicsFor() reads the kept lesson and topic, so they must be set before this check. A topic
    // its lesson does not list is dropped; without a lesson the block's topic stays.
    m_topicName = block ? block->topicName : QString();
    if (!m_lessonName.isEmpty() && !topicsFor(m_lessonName).contains(m_topicName))
        m_topicName.clear();
    m_lessonChoices = m_examLessons;
    if (!m_keptLesson.isEmpty())
        m_lessonChoices.append(m_keptLesson);
    // An unlisted type is appended to this copy, because refresh() selects the row by the type's
    // index in m_types.
    m_types = standardTypes();
    if (!m_types.contains(m_studyType))
        m_types.append(m_studyType);

    // The field shows the title's detail part, or the whole title when there is none, since save()
    // puts the lesson in front again.
    QString activity = m_studyType;
    if (block) {
        const program_text::TitleParts parts = program_text::splitBlockTitle(block->title);
        activity = parts.detail.isEmpty() ? block->title : parts.detail;
    }
    // The block's own start wins, then the proposed start, then the period's first start; with
    // none of them it is 1080, which is 18:00.
    int start = 1080;
    if (block) {
        start = WeeklyPlanEditorService::parseClockMinutes(block->startTime);
    } else if (initialStartMinutes) {
        start = *initialStartMinutes;
    } else if (period) {
        start = ProgramTimePeriodInfo::firstScannedStart(*period);
    }
    // Keeps the hour within 0 to 23 whatever the source gave: 1440 becomes 1439 and is shown as
    // 23:59.
    start = std::clamp(start, 0, kMinutesPerDay - 1);
    m_hour = start / 60;
    m_minute = start % 60;
    m_durationMinutes = block ? block->durationMinutes : 50;

    // The controls.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    m_content = content;
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(26, 22, 26, 20);
    layout->setSpacing(14);

    auto *title = new QLabel(heading, content);
    title->setObjectName(u"dialogTitle"_s);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet(u"font-size: 19px; font-weight: 800;"_s);
    layout->addWidget(title);

    auto *choices = new QHBoxLayout;
    choices->setSpacing(12);
    m_dayField = new QComboBox(content);
    m_dayField->setObjectName(u"dayField"_s);
    // The name is stored as item data too, because refresh() finds the row by data. A day the plan
    // does not list leaves the drop-down without a selection.
    for (const DailyStudyPlan &day : plan.days)
        m_dayField->addItem(day.dayName, day.dayName);
    choices->addWidget(program_form::captioned(u"Gün"_s, m_dayField, content), 2);
    m_typeField = new QComboBox(content);
    m_typeField->setObjectName(u"typeField"_s);
    for (const QString &type : std::as_const(m_types))
        m_typeField->addItem(type, type);
    choices->addWidget(program_form::captioned(u"Tür"_s, m_typeField, content), 3);
    m_lessonField = new QComboBox(content);
    m_lessonField->setObjectName(u"lessonField"_s);
    // The empty value in row 0 stands for no lesson, and refresh() falls back to this row when a
    // name is not found.
    m_lessonField->addItem(u"Derse bağlı değil"_s, QString());
    for (const QString &lesson : std::as_const(m_lessonChoices))
        m_lessonField->addItem(lesson, lesson);
    choices->addWidget(program_form::captioned(u"Ders"_s, m_lessonField, content), 3);
    layout->addLayout(choices);

    m_topicField = new QComboBox(content);
    m_topicField->setObjectName(u"topicField"_s);
    m_topicField->setItemDelegate(new program_form::TopicItemDelegate(m_topicField));
    m_topicField->setMaxVisibleItems(14);
    m_topicBox = program_form::captioned(u"Konu"_s, m_topicField, content);
    layout->addWidget(m_topicBox);

    m_activityField = new QLineEdit(activity, content);
    m_activityField->setObjectName(u"activityField"_s);
    layout->addWidget(program_form::captioned(u"İçerik / çalışma"_s, m_activityField, content));

    auto *timing = new QHBoxLayout;
    timing->setSpacing(10);
    m_hourStepper = new ProgramStepperField(u"Saat"_s, [this] { stepHour(1); }, [this] { stepHour(-1); }, content);
    m_hourStepper->setObjectName(u"hourStepper"_s);
    m_minuteStepper = new ProgramStepperField(u"Dakika"_s, [this] { stepMinute(1); }, [this] { stepMinute(-1); }, content);
    m_minuteStepper->setObjectName(u"minuteStepper"_s);
    m_durationStepper = new ProgramStepperField(u"Süre"_s, [this] { stepDuration(1); }, [this] { stepDuration(-1); }, content);
    m_durationStepper->setObjectName(u"durationStepper"_s);
    for (ProgramStepperField *stepper : {m_hourStepper, m_minuteStepper, m_durationStepper}) {
        stepper->setMinimumWidth(104);
        timing->addWidget(stepper);
    }
    m_questionField = new QLineEdit(block && block->questionTarget ? QString::number(*block->questionTarget) : QString(), content);
    m_questionField->setObjectName(u"questionTargetField"_s);
    m_questionField->setPlaceholderText(u"İsteğe bağlı"_s);
    m_questionField->setInputMethodHints(Qt::ImhDigitsOnly);
    // Typing is limited to at most five digits. An empty field and 0 both pass here; save()
    // decides whether they count as a target.
    m_questionField->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), m_questionField));
    m_questionField->setMaximumWidth(130);
    m_questionBox = program_form::captioned(u"Soru hedefi"_s, m_questionField, content);
    timing->addWidget(m_questionBox, 0, Qt::AlignBottom);
    m_clockBox = new QLabel(content);
    m_clockBox->setObjectName(u"clockBox"_s);
    m_clockBox->setTextFormat(Qt::PlainText);
    m_clockBox->setAlignment(Qt::AlignCenter);
    m_clockBox->setMinimumWidth(118);
    m_clockBox->setStyleSheet(u"#clockBox { background: %1; color: %2; border-radius: 10px; padding: 10px 12px;"
                              " font-size: 14px; font-weight: 800; }"_s.arg(appColors().primaryContainer.name(),
                                                                            appColors().primary.name()));
    timing->addStretch(1);
    timing->addWidget(m_clockBox, 0, Qt::AlignBottom);
    layout->addLayout(timing);

    m_errorBox = new QLabel(content);
    m_errorBox->setObjectName(u"errorBox"_s);
    m_errorBox->setTextFormat(Qt::PlainText);
    m_errorBox->setWordWrap(true);
    m_errorBox->setStyleSheet(u"#errorBox { background: #FDECEC; color: #B42318; border: 1px solid #F9C9C9;"
                              " border-radius: 10px; padding: 10px 12px; font-weight: 600; }"_s);
    layout->addWidget(m_errorBox);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    if (isEditing()) {
        auto *remove = new QPushButton(programSymbol(ProgramSymbol::trash, QColor(0xD6, 0x45, 0x45)), u"Sil"_s, content);
        remove->setObjectName(u"deleteButton"_s);
        // Without auto-default, a focused delete or cancel button does not take the Enter key from
        // the default save button.
        remove->setAutoDefault(false);
        remove->setStyleSheet(u"QPushButton { color: #D64545; border-color: #F3B9B9; }"
                              " QPushButton:hover { background: #FDECEC; }"_s);
        connect(remove, &QPushButton::clicked, this, [this] { requestDelete(); });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    auto *cancel = new QPushButton(u"Vazgeç"_s, content);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *saveButton = new QPushButton(isEditing() ? u"Uygula"_s : u"Ekle"_s, content);
    saveButton->setObjectName(u"saveButton"_s);
    saveButton->setDefault(true);
    saveButton->setProperty(kThemeRoleProperty, u"primary"_s);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);

    // The helper gets the address of m_refreshing so that it can tell a user's choice from a
    // selection that refresh() moves itself.
    program_form::onChosen(m_dayField, this, &m_refreshing, [this](const QString &day) { chooseDay(day); });
    program_form::onChosen(m_typeField, this, &m_refreshing, [this](const QString &type) { chooseType(type); });
    program_form::onChosen(m_lessonField, this, &m_refreshing, [this](const QString &lesson) { chooseLesson(lesson); });
    program_form::onChosen(m_topicField, this, &m_refreshing, [this](const QString &topic) { chooseTopic(topic); });
    // Typing only hides the error box; the fields keep their own text.
    connect(m_activityField, &QLineEdit::textEdited, this, [this] {
        if (m_errorText)
            hideError();
    });
    // textEdited fires for typing, not for setText() or clear(), so chooseType() and
    // applyTypeRules() can change these fields without coming back here.
    connect(m_questionField, &QLineEdit::textEdited, this, [this] {
        if (m_errorText)
            hideError();
    });

    // With false, a stored question target stays in its field even if the type hides it. It shows
    // again if the user moves straight to a type that allows one.
    applyTypeRules(false);
    refresh();
    setMinimumWidth(660);
    // Only the width counts here; fitToContent() keeps it and replaces the zero height.
    resize(700, 0);
    fitToContent();
}

void ProgramBlockDialog::fitToContent()
{
    // As tall as the fields need, up to most of the screen; a lower window scrolls the fields.
    int room = 900;
    // With 800 usable pixels the limit is 720: content of 600 gives a height of 602, and content
    // of 1000 gives 720 and scrolls. The 900 above applies when no screen is known.
    if (const QScreen *screen = this->screen())
        room = int(screen->availableGeometry().height() * 0.9);
    m_content->adjustSize();
    const int wanted = m_content->sizeHint().height() + 2;
    resize(width(), std::min(wanted, room));
}

QCoro::Task<std::optional<ProgramBlockDialogResult>>
ProgramBlockDialog::ask(QWidget *parent, CoachStudent student, WeeklyStudyPlan plan, QString dayName,
                        std::optional<StudyPlanBlock> block, std::optional<ProgramTimePeriod> period,
                        std::optional<int> initialStartMinutes)
{
    // A parent can delete the dialog during the wait. The QPointer then reads null and the caller
    // gets no result, where a plain pointer would dangle.
    QPointer<ProgramBlockDialog> dialog =
        new ProgramBlockDialog(student, plan, dayName, block, period, initialStartMinutes, parent);
    // The dialog must outlive its closing so that the result can be copied below; deleteLater()
    // then frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    // This is the class's own result(), which hides the integer one of QDialog. It is still empty
    // after a cancel.
    std::optional<ProgramBlockDialogResult> result = dialog->result();
    dialog->deleteLater();
    co_return result;
}

QStringList ProgramBlockDialog::types() const { return m_types; }

QStringList ProgramBlockDialog::topicsFor(const QString &lessonName) const
{
    QStringList topics = m_student.topicsForLesson(lessonName);
    // The kept topic is offered for the kept lesson alone, after the student's own topics, and is
    // not added twice.
    if (lessonName == m_keptLesson && !m_keptTopic.isEmpty() && !topics.contains(m_keptTopic))
        topics.append(m_keptTopic);
    return topics;
}

void ProgramBlockDialog::applyTypeRules(bool clearQuestionTarget)
{
    // A paragraph type forces the Turkish lesson when the exam has one and keeps the topic only if
    // that lesson lists it. Otherwise the lesson stays as it was.
    if (program_text::isParagraphPracticeType(m_studyType)) {
        if (const std::optional<QString> turkish = program_text::findTurkishLesson(m_examLessons)) {
            m_lessonName = *turkish;
            if (!topicsFor(m_lessonName).contains(m_topicName))
                m_topicName.clear();
        }
    }
    if (!program_text::typeAllowsQuestionTarget(m_studyType) && clearQuestionTarget)
        m_questionField->clear();
}

// The choose and step methods end here even when no error is shown, since this is also how their
// change reaches the controls.
void ProgramBlockDialog::hideError()
{
    m_errorText.reset();
    refresh();
}

void ProgramBlockDialog::chooseDay(const QString &dayName)
{
    m_dayName = dayName;
    hideError();
}

void ProgramBlockDialog::chooseType(const QString &type)
{
    const QString previous = m_studyType;
    m_studyType = type;
    // The activity follows the type until the user writes something else: "Konu anlatımı" turns
    // into "Soru çözümü" with the type, while a text of the user's own stays.
    if (m_activityField->text().trimmed() == previous)
        m_activityField->setText(type);
    // The order matters: the lesson goes first, then a topic left without a lesson, and
    // applyTypeRules() may set a lesson afterwards.
    if (program_text::typeUsesNoLesson(type))
        m_lessonName.clear();
    if (m_lessonName.isEmpty())
        m_topicName.clear();
    applyTypeRules(true);
    hideError();
}

void ProgramBlockDialog::chooseLesson(const QString &lessonName)
{
    m_lessonName = lessonName;
    // Topics belong to a lesson, so the old choice cannot carry over.
    m_topicName.clear();
    hideError();
}

void ProgramBlockDialog::chooseTopic(const QString &topicName)
{
    m_topicName = topicName;
    hideError();
}

void ProgramBlockDialog::stepHour(int direction)
{
    // C++ keeps the sign in a remainder, so 24 is added before the second one: stepping down from
    // 0 gives -1, then 23. The minute does not change.
    m_hour = ((m_hour + direction) % 24 + 24) % 24;
    hideError();
}

void ProgramBlockDialog::stepMinute(int direction)
{
    // Works on the whole time of day, so the hour follows: 18:58 plus 5 is 19:03, and 00:02 minus
    // 5 is -3, which wraps to 1437, or 23:57.
    const int moved = ((m_hour * 60 + m_minute + 5 * direction) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
    m_hour = moved / 60;
    m_minute = moved % 60;
    hideError();
}

void ProgramBlockDialog::stepDuration(int direction)
{
    // A block opened with 300 minutes keeps them until the first step, which brings it to 240 in
    // either direction.
    m_durationMinutes = std::clamp(m_durationMinutes + 5 * direction, kMinimumLength, kMaximumLength);
    hideError();
}

// Each refusal stores a message, redraws and returns, leaving the dialog open with the entries
// intact.
void ProgramBlockDialog::save()
{
    const QString activity = m_activityField->text().trimmed();
    if (activity.isEmpty()) {
        m_errorText = u"İçerik veya çalışma adı yazın."_s;
        refresh();
        return;
    }
    const int start = startMinutes();
    // Ending exactly at midnight is allowed: 23:10 with 50 minutes gives 1440 and passes, while
    // 23:15 gives 1445 and is refused.
    if (start + m_durationMinutes > kMinutesPerDay) {
        m_errorText = u"Ders aynı gün içinde bitmeli."_s;
        refresh();
        return;
    }
    const QString lesson = m_lessonName.trimmed();
    const QString title = lesson.isEmpty() ? activity : lesson + u" - "_s + activity;
    std::optional<int> questionTarget;
    // A type without a target ignores whatever the hidden field holds. A text that is no number,
    // or 0, also leaves the block without one, and the upper check keeps the cast to int from
    // overflowing.
    if (program_text::typeAllowsQuestionTarget(m_studyType)) {
        const std::optional<std::int64_t> count = parseWholeNumber(toStd(m_questionField->text().trimmed()));
        if (count && *count >= 1 && *count <= std::numeric_limits<int>::max())
            questionTarget = int(*count);
    }
    const StudyPlanBlock block =
        WeeklyPlanEditorService::blockWithTiming(start, m_durationMinutes, title, m_studyType, m_topicName, questionTarget);
    // These tell the editor which block is being replaced. The day is the one the dialog was
    // opened for, as the user may have chosen another since; a new block passes neither.
    const std::optional<QString> originalDay = isEditing() ? std::optional<QString>(m_openedDayName) : std::nullopt;
    const std::optional<QString> originalId = isEditing() ? std::optional<QString>(m_block->id()) : std::nullopt;
    // Only the success and the message of this trial are used; the caller receives the block, not
    // the edited plan.
    const WeeklyPlanEditResult trial = WeeklyPlanEditorService::upsertBlock(block, m_plan, m_dayName, originalDay, originalId);
    if (!trial.isSuccess()) {
        m_errorText = trial.message().value_or(u"Program güncellenemedi."_s);
        refresh();
        return;
    }
    // The result has to be set before accept(), which emits the finished signal that ask() is
    // waiting for.
    m_result = ProgramBlockDialogResult{m_dayName, block, false};
    accept();
}

void ProgramBlockDialog::requestDelete()
{
    if (!isEditing())
        return;
    // Names the day the block was opened from, not the day now selected, and needs no valid form.
    m_result = ProgramBlockDialogResult{m_openedDayName, std::nullopt, true};
    accept();
}

void ProgramBlockDialog::refreshTopics()
{
    // Remembers whose topics are listed so that refresh() can skip the rebuild. It runs while
    // m_refreshing is set, which covers the selection changes made by clearing and refilling.
    m_topicsShownFor = m_lessonName;
    m_topicField->clear();
    m_topicField->addItem(u"Konu seçilmedi"_s, QString());
    program_form::addTopicItems(m_topicField, weeklyTopicDropdownItems(m_lessonName, topicsFor(m_lessonName)));
}

void ProgramBlockDialog::refresh()
{
    const auto shape = [this] {
        // isVisibleTo() tells whether a box would show once the dialog does; isVisible() would be
        // false for all three while the constructor runs.
        return std::array<bool, 3>{m_errorBox->isVisibleTo(this), m_topicBox->isVisibleTo(this),
                                   m_questionBox->isVisibleTo(this)};
    };
    const std::array<bool, 3> shapeBefore = shape();
    m_refreshing = true;
    m_dayField->setCurrentIndex(m_dayField->findData(m_dayName));
    m_typeField->setCurrentIndex(int(m_types.indexOf(m_studyType)));
    m_lessonField->setCurrentIndex(std::max(0, program_form::comboIndexOfValue(m_lessonField, m_lessonName)));
    // The lesson is locked exactly when applyTypeRules() dictates it; a paragraph type without a
    // Turkish lesson leaves the choice open.
    const bool lessonLocked =
        program_text::isParagraphPracticeType(m_studyType) && program_text::findTurkishLesson(m_examLessons).has_value();
    m_lessonField->setEnabled(!lessonLocked);
    const bool withLesson = !m_lessonName.isEmpty();
    m_topicBox->setVisible(withLesson);
    if (withLesson) {
        // The list is refilled when the lesson changes, not on each step of the clock or choice of
        // a topic.
        if (m_topicsShownFor != m_lessonName || m_topicField->count() == 0)
            refreshTopics();
        m_topicField->setCurrentIndex(std::max(0, program_form::comboIndexOfValue(m_topicField, m_topicName)));
    }
    m_questionBox->setVisible(program_text::typeAllowsQuestionTarget(m_studyType));
    m_hourStepper->setValue(u"%1"_s.arg(m_hour, 2, 10, QLatin1Char('0')));
    m_minuteStepper->setValue(u"%1"_s.arg(m_minute, 2, 10, QLatin1Char('0')));
    m_durationStepper->setValue(QString::number(m_durationMinutes) + u" dk"_s);
    const int start = startMinutes();
    m_clockBox->setText(WeeklyPlanEditorService::formatClockMinutes(start) + u" - "_s +
                        WeeklyPlanEditorService::formatClockMinutes(start + m_durationMinutes));
    m_errorBox->setText(m_errorText.value_or(QString()));
    m_errorBox->setVisible(m_errorText.has_value());
    m_refreshing = false;
    // The height is fitted again only when a box appeared or vanished, so other changes leave a
    // size set by the user alone.
    if (shape() != shapeBefore)
        fitToContent();
}
