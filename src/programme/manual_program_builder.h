#pragma once

// The coach's hand-built week: the entry form's rules, the block texts, and the weekly plan made
// from the manual blocks. Its type folding and clock reading are its own: they differ from the
// weekly programme's on purpose (stored manual blocks were always read this way).

#include "base/clock.h"
#include "models/coach_student.h"
#include "models/manual_program_block.h"
#include "models/weekly_study_plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace manual_program {

// "Pazartesi" to "Pazar".
const QStringList &dayNames();
// The seven types of the "Tür" choice, in their order.
const QStringList &studyTypes();
// 0, 15, 30, 45.
const QList<int> &minuteChoices();
// 30, 40, 45, 50, 60, 75, 90, 120.
const QList<int> &durationChoices();
// "Genel Deneme": recognised by exact comparison, never by folding.
QString generalExamType();

// Lower case, Turkish letters and circumflexed vowels as plain Latin letters, white space runs as
// one blank, trimmed.
QString normalizeProgramType(const QString &text);
bool typeAllowsQuestionTarget(const QString &type);
bool isParagraphPracticeType(const QString &type);
// The first lesson whose folded name contains "turkce".
std::optional<QString> findTurkishLesson(const QStringList &lessons);
// The trimmed study type is "Genel Deneme".
bool isGeneralExamBlock(const ManualProgramBlock &block);

// "HH:mm" to minutes; not two parts gives 1080 (18:00), an unreadable hour 18, an unreadable minute 0.
int parseClockMinutes(const QString &text);
// The trimmed text as a whole number when it is 1 or more, else none.
std::optional<int> optionalQuestionTarget(const QString &text);

// "<lesson> - <type> - <topic>", "<lesson> - <type>", or the type alone ("Çalışma" when blank).
QString manualBlockTitle(const ManualProgramBlock &block);
// The block as a study block of a plan: the topic goes into the title only, the note is dropped,
// the end wraps past midnight as ManualProgramBlock::endTime does.
StudyPlanBlock manualBlockToStudyPlanBlock(const ManualProgramBlock &block);
// A "Mola" block in every gap of 5 minutes or more between neighbours, as long as the gap.
QList<StudyPlanBlock> withAutoBreaks(const QList<StudyPlanBlock> &blocks);

// The blocks of one day name, by start minute, equal starts by id in text order.
QList<ManualProgramBlock> blocksOfDay(const QList<ManualProgramBlock> &blocks, const QString &dayName);

// A day the weekly programme's editor would refuse to edit, with the editor's own reason.
struct RefusedDay {
    QString dayName;
    QString reason;
    // "Program kaydedilmedi. <day>: <reason>"
    QString message() const;
    bool operator==(const RefusedDay &) const = default;
};
// The first day, in week order, whose blocks the plan editor would refuse to edit: a block that
// runs past midnight or has no length, or blocks that overlap. Blocks of one period closer than
// 10 minutes pass, as the editor lets them stand in a plan it was handed.
std::optional<RefusedDay> firstRefusedDay(const QList<ManualProgramBlock> &blocks);

// The student's manual blocks as the student's current plan: seven days in week order with their
// breaks (blocks of other day names left out), the student's profile, quality 100, marked as the
// coach's own and edited now. Makes no check; see firstRefusedDay.
WeeklyStudyPlan buildManualPlan(const CoachStudent &student, const Clock &clock = Clock::system());

// ---- the entry form ---------------------------------------------------------------------------

struct Form {
    QString dayName = QStringLiteral("Pazartesi");
    QString studyType = QStringLiteral("Konu anlatımı");
    QString lessonName;
    QString topicName;
    int hour = 18;
    int minute = 0;
    int durationMinutes = 50;
    bool operator==(const Form &) const = default;
};

// The form of a new page: Monday, the first exam lesson with its first topic, 18:00, 50 minutes.
Form openingForm(const CoachStudent &student);
// Keeps the lesson when it is an exam lesson (else the first one) and the topic when it is one of
// the lesson's (else the first); both empty when the exam has no lessons.
void syncLessonTopicSelection(Form &form, const CoachStudent &student);
// Paragraph practice takes the Turkish lesson when the exam has one. Returns whether the question
// target field must be emptied: the type takes none and `clearQuestionTarget` is set.
bool applyTypeRules(Form &form, const CoachStudent &student, bool clearQuestionTarget);
// Sets the type and applies its rules; returns whether the question target must be emptied.
bool chooseType(Form &form, const CoachStudent &student, const QString &type);
// Sets the lesson with its first topic.
void chooseLesson(Form &form, const CoachStudent &student, const QString &lessonName);
// Keeps the form valid for a student handed back by the panel (exam or field may have changed).
void followStudent(Form &form, const CoachStudent &student);
// Whether the type locks the lesson choice (paragraph practice with a Turkish lesson).
bool lessonLocked(const Form &form, const CoachStudent &student);

// Steppers wrap: the hour within 0..23, minutes and lengths through their choices.
int steppedHour(int hour, int direction);
int steppedMinute(int minute, int direction);
int steppedDuration(int minutes, int direction);
// The form's start as "HH:mm".
QString selectedStartTime(const Form &form);
// "Ekle" is possible for a general exam or with a lesson chosen.
bool canAdd(const Form &form);
// The block "Ekle" appends: id from the clock's microseconds, the topic as the form shows it.
ManualProgramBlock blockFromForm(const Form &form, const CoachStudent &student, const QString &questionTargetText,
                                 const QString &noteText, const Clock &clock = Clock::system());

} // namespace manual_program
