/*
 * Turns study blocks entered by a coach into a seven-day weekly plan, and keeps the entry form in
 * step with the student's exam lessons and topics. The form functions settle type, lesson and
 * topic together, and blockFromForm makes a block from the result. Later blocksOfDay selects and
 * orders the blocks of one day, and studyBlocksOfDay converts them for both firstRefusedDay and
 * buildManualPlan, so the check and the plan see the same data. The check has to run before the
 * plan is built if refused days must not be stored. Apart from constant tables no state is kept
 * here.
 */
#include "programme/manual_program_builder.h"

#include "base/json_support.h"
#include "catalog/topic_presentation_service.h"
#include "engine/weekly_plan_editor_service.h"
#include "models/record_json.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kBreak = u"Mola"_s;
const QString kWhyText = u"Program Oluştur ekranında koç tarafından kaydedilen haftalık program."_s;

// A clock part as a whole number, or the fallback. Huge parts are cut so that hours times 60 stays
// within an int.
int clockPart(const QString &part, int fallback)
{
    // Dividing by 61 instead of 60 leaves room for the minutes too: the limit is 35204649, and 60
    // times that plus the same again is 2147483589, which still fits an int.
    constexpr std::int64_t limit = std::numeric_limits<int>::max() / 61;
    const std::optional<std::int64_t> number = parseWholeNumber(toStd(part));
    if (!number)
        return fallback;
    return int(std::clamp<std::int64_t>(*number, -limit, limit));
}

// The next or previous entry of a cyclic list of choices; a value that is none of them steps from
// the first.
int steppedChoice(const QList<int> &choices, int value, int direction)
{
    const qsizetype count = choices.size();
    // indexOf gives -1 for an unlisted value, which is raised to index 0, so a minute of 20
    // stepped by 1 becomes 15.
    const qsizetype at = std::max<qsizetype>(0, choices.indexOf(value));
    // A negative remainder stays negative in C++, hence the added count. Stepping back from minute
    // 0 gives -1 % 4 = -1, then 3, which is 45. The list must not be empty, because count is the
    // divisor.
    const qsizetype next = ((at + direction) % count + count) % count;
    return choices.at(next);
}

QString twoDigits(int value) { return u"%1"_s.arg(value, 2, 10, QChar(u'0')); }

} // namespace

namespace manual_program {

const QStringList &dayNames()
{
    // This is the order in which buildManualPlan lays out its days and firstRefusedDay searches.
    // Blocks are matched to these names by exact text, so respelling one would leave blocks stored
    // under the old name out of the plan.
    static const QStringList names{u"Pazartesi"_s, u"Salı"_s,      u"Çarşamba"_s, u"Perşembe"_s,
                                   u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};
    return names;
}

const QStringList &studyTypes()
{
    // The last entry must stay identical to generalExamType(), because the form rules compare the
    // chosen type with that text exactly.
    static const QStringList types{u"Konu anlatımı"_s,  u"Soru çözümü"_s,    u"Paragraf çözümü"_s,
                                   u"Konu tekrarı"_s,   u"Branş denemesi"_s, u"Yanlış analizi"_s,
                                   u"Genel Deneme"_s};
    return types;
}

const QList<int> &minuteChoices()
{
    static const QList<int> minutes{0, 15, 30, 45};
    return minutes;
}

const QList<int> &durationChoices()
{
    static const QList<int> lengths{30, 40, 45, 50, 60, 75, 90, 120};
    return lengths;
}

QString generalExamType() { return u"Genel Deneme"_s; }

QString normalizeProgramType(const QString &text)
{
    // Lower-casing the capital "İ" yields an i followed by the combining dot U+0307. The first
    // pair removes that dot, which would otherwise make keyword comparisons fail.
    static const std::pair<QString, QString> letters[] = {
        {u"i\u0307"_s, u"i"_s}, {u"ı"_s, u"i"_s}, {u"ğ"_s, u"g"_s}, {u"ü"_s, u"u"_s}, {u"ş"_s, u"s"_s},
        {u"ö"_s, u"o"_s},       {u"ç"_s, u"c"_s}, {u"â"_s, u"a"_s}, {u"î"_s, u"i"_s}, {u"û"_s, u"u"_s},
    };
    static const QRegularExpression spaces(u"\\s+"_s);
    // Lower-casing comes first because the table holds small letters only: "Soru  ÇÖZÜMÜ" becomes
    // "soru  çözümü", and after the letters and the blanks "soru cozumu".
    QString folded = text.toLower();
    for (const auto &[from, to] : letters)
        folded.replace(from, to);
    folded.replace(spaces, u" "_s);
    return folded.trimmed();
}

bool typeAllowsQuestionTarget(const QString &type)
{
    const QString folded = normalizeProgramType(type);
    return folded == u"soru cozumu"_s || folded == u"paragraf cozumu"_s;
}

bool isParagraphPracticeType(const QString &type) { return normalizeProgramType(type) == u"paragraf cozumu"_s; }

std::optional<QString> findTurkishLesson(const QStringList &lessons)
{
    for (const QString &lesson : lessons)
        if (normalizeProgramType(lesson).contains(u"turkce"_s))
            return lesson;
    return std::nullopt;
}

bool isGeneralExamBlock(const ManualProgramBlock &block) { return block.studyType.trimmed() == generalExamType(); }

int parseClockMinutes(const QString &text)
{
    // "9:05" gives 545 and "x:30" gives 18 * 60 + 30 = 1110, while "18:30:00" has three parts and
    // gives 1080. The parts are not held to clock ranges, so "25:00" gives 1500.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return 1080;
    return clockPart(parts[0], 18) * 60 + clockPart(parts[1], 0);
}

std::optional<int> optionalQuestionTarget(const QString &text)
{
    // The number is read as 64 bits and compared with the int range before it is narrowed, so an
    // oversized target gives none instead of a wrapped value.
    const std::optional<std::int64_t> number = parseWholeNumber(toStd(text.trimmed()));
    if (!number || *number < 1 || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

QString manualBlockTitle(const ManualProgramBlock &block)
{
    const QString lesson = block.lessonName.trimmed();
    const QString type = block.studyType.trimmed();
    if (lesson.isEmpty())
        return type.isEmpty() ? u"Çalışma"_s : type;
    // The test for an empty topic below is made on the display name, not on the stored topic. The
    // " - " separators matter beyond looks: program_text::splitBlockTitle cuts at the first one,
    // which makes the lesson the heading.
    const QString topic = TopicPresentationService::displayName(lesson, block.topicName.trimmed());
    if (topic.isEmpty())
        return lesson + u" - "_s + type;
    return lesson + u" - "_s + type + u" - "_s + topic;
}

StudyPlanBlock manualBlockToStudyPlanBlock(const ManualProgramBlock &block)
{
    StudyPlanBlock out;
    out.startTime = block.startTime;
    out.endTime = block.endTime();
    // A general exam gets the fixed title even if the block still carries a lesson, which
    // manualBlockTitle would put in front.
    out.title = isGeneralExamBlock(block) ? generalExamType() : manualBlockTitle(block);
    out.studyType = block.studyType;
    out.durationMinutes = block.durationMinutes;
    out.questionTarget = block.questionTarget;
    out.isBreak = false;
    return out;
}

QList<StudyPlanBlock> withAutoBreaks(const QList<StudyPlanBlock> &blocks)
{
    if (blocks.size() < 2)
        return blocks;
    QList<StudyPlanBlock> out;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        out.append(blocks[i]);
        // The last block has no neighbour, and reading blocks[i + 1] would run past the end of the
        // list.
        if (i + 1 == blocks.size())
            break;
        // Each parsed time can lie close to either end of the int range, so the difference is
        // taken in 64 bits. The blocks must already be in start order, as blocksOfDay delivers
        // them.
        const std::int64_t gap =
            std::int64_t(parseClockMinutes(blocks[i + 1].startTime)) - parseClockMinutes(blocks[i].endTime);
        // An end at 18:50 and a start at 19:00 leave 10 minutes and get a break; a start at 18:53
        // leaves 3 and gets none. Overlapping blocks give a negative gap and are skipped here as
        // well.
        if (gap < 5)
            continue;
        StudyPlanBlock pause;
        pause.startTime = blocks[i].endTime;
        pause.endTime = blocks[i + 1].startTime;
        pause.title = kBreak;
        pause.studyType = kBreak;
        pause.durationMinutes = int(std::min<std::int64_t>(gap, std::numeric_limits<int>::max()));
        pause.isBreak = true;
        out.append(pause);
    }
    return out;
}

QList<ManualProgramBlock> blocksOfDay(const QList<ManualProgramBlock> &blocks, const QString &dayName)
{
    QList<ManualProgramBlock> day;
    for (const ManualProgramBlock &block : blocks)
        if (block.dayName == dayName)
            day.append(block);
    // Times are compared as minutes because text order would put "10:00" before "9:00". Blocks
    // equal in both start and id keep their stored order, since the sort is stable.
    std::stable_sort(day.begin(), day.end(), [](const ManualProgramBlock &a, const ManualProgramBlock &b) {
        const int startA = parseClockMinutes(a.startTime);
        const int startB = parseClockMinutes(b.startTime);
        return startA != startB ? startA < startB : a.id < b.id;
    });
    return day;
}

namespace {

QList<StudyPlanBlock> studyBlocksOfDay(const QList<ManualProgramBlock> &blocks, const QString &dayName)
{
    // No breaks are added at this stage: firstRefusedDay checks the coach's blocks alone, and
    // buildManualPlan inserts the breaks afterwards.
    QList<StudyPlanBlock> day;
    for (const ManualProgramBlock &block : blocksOfDay(blocks, dayName))
        day.append(manualBlockToStudyPlanBlock(block));
    return day;
}

} // namespace

QString RefusedDay::message() const { return u"Program kaydedilmedi. "_s + dayName + u": "_s + reason; }

std::optional<RefusedDay> firstRefusedDay(const QList<ManualProgramBlock> &blocks)
{
    // Only the seven listed day names are visited, so a block under another name is neither
    // checked here nor placed in the plan by buildManualPlan.
    for (const QString &dayName : dayNames()) {
        const QList<StudyPlanBlock> day = studyBlocksOfDay(blocks, dayName);
        // The day as the editor meets it in a plan it was handed: what already stands side by side
        // there is not held against it.
        if (const std::optional<QString> reason = WeeklyPlanEditorService::validateStudyBlocks(day, day))
            return RefusedDay{dayName, *reason};
    }
    return std::nullopt;
}

WeeklyStudyPlan buildManualPlan(const CoachStudent &student, const Clock &clock)
{
    QList<DailyStudyPlan> days;
    // A day without blocks is still appended, with an empty list, so the plan has seven entries in
    // week order.
    for (const QString &dayName : dayNames())
        days.append(DailyStudyPlan{dayName, withAutoBreaks(studyBlocksOfDay(student.manualBlocks, dayName))});
    WeeklyStudyPlan::Extras extras;
    extras.qualityScore = 100;
    extras.coachEdited = true;
    extras.coachEditedAt = clock.now();
    return WeeklyStudyPlan(student.toStudyProfile(), days, kWhyText, true, extras, clock);
}

// ---- the entry form ---------------------------------------------------------------------------

Form openingForm(const CoachStudent &student)
{
    Form form;
    // value(0) gives an empty string when the exam has no lessons, where first() would not be
    // allowed. The call below then fills in the topic.
    form.lessonName = student.examLessonNames().value(0);
    syncLessonTopicSelection(form, student);
    return form;
}

void syncLessonTopicSelection(Form &form, const CoachStudent &student)
{
    const QStringList lessons = student.examLessonNames();
    if (lessons.isEmpty()) {
        form.lessonName.clear();
        form.topicName.clear();
        return;
    }
    // The lesson is settled before the topics are fetched, because the topic list depends on it. A
    // topic left over from a replaced lesson is then exchanged for the new lesson's first one.
    if (!lessons.contains(form.lessonName))
        form.lessonName = lessons.first();
    const QStringList topics = student.topicsForLesson(form.lessonName);
    if (topics.isEmpty())
        form.topicName.clear();
    else if (!topics.contains(form.topicName))
        form.topicName = topics.first();
}

bool applyTypeRules(Form &form, const CoachStudent &student, bool clearQuestionTarget)
{
    if (isParagraphPracticeType(form.studyType)) {
        // Without a Turkish lesson the form keeps its current lesson and topic. lessonLocked tests
        // the same two conditions, so a change to one has to be made in the other.
        if (const std::optional<QString> turkish = findTurkishLesson(student.examLessonNames())) {
            form.lessonName = *turkish;
            const QStringList topics = student.topicsForLesson(form.lessonName);
            if (!topics.contains(form.topicName))
                form.topicName = topics.value(0);
        }
    }
    // The target text is not part of Form, so this can only report that the field must be emptied;
    // the caller has to do it.
    return clearQuestionTarget && !typeAllowsQuestionTarget(form.studyType);
}

bool chooseType(Form &form, const CoachStudent &student, const QString &type)
{
    form.studyType = type;
    // A general exam leaves lesson and topic in the form, so they are still there when the coach
    // switches back to another type. blockFromForm leaves them out of the block.
    if (type != generalExamType())
        syncLessonTopicSelection(form, student);
    // This runs after the sync because it may replace the lesson the sync has just kept. Choosing
    // "Genel Deneme" returns true, choosing "Soru çözümü" returns false.
    return applyTypeRules(form, student, true);
}

void chooseLesson(Form &form, const CoachStudent &student, const QString &lessonName)
{
    form.lessonName = lessonName;
    // The old topic is dropped even if the new lesson also has it; a lesson without topics leaves
    // it empty.
    form.topicName = student.topicsForLesson(lessonName).value(0);
}

void followStudent(Form &form, const CoachStudent &student)
{
    if (form.studyType == generalExamType())
        return;
    syncLessonTopicSelection(form, student);
    // With false the result is always false and can be ignored, so a target the coach has already
    // typed survives the student update.
    applyTypeRules(form, student, false);
}

bool lessonLocked(const Form &form, const CoachStudent &student)
{
    return isParagraphPracticeType(form.studyType) && findTurkishLesson(student.examLessonNames()).has_value();
}

// Adding 24 before the second remainder keeps the result from going negative: hour 0 stepped by -1
// gives 23, and hour 23 stepped by 1 gives 0.
int steppedHour(int hour, int direction) { return ((hour + direction) % 24 + 24) % 24; }
int steppedMinute(int minute, int direction) { return steppedChoice(minuteChoices(), minute, direction); }
int steppedDuration(int minutes, int direction) { return steppedChoice(durationChoices(), minutes, direction); }

QString selectedStartTime(const Form &form) { return twoDigits(form.hour) + u':' + twoDigits(form.minute); }

bool canAdd(const Form &form) { return form.studyType == generalExamType() || !form.lessonName.isEmpty(); }

ManualProgramBlock blockFromForm(const Form &form, const CoachStudent &student, const QString &questionTargetText,
                                 const QString &noteText, const Clock &clock)
{
    const bool generalExam = form.studyType == generalExamType();
    const QStringList topics =
        !generalExam && !form.lessonName.isEmpty() ? student.topicsForLesson(form.lessonName) : QStringList();
    // A form topic that the lesson does not offer is replaced by the lesson's first one, or by an
    // empty text when there are no topics. canAdd is not consulted here, so that test belongs to
    // the caller.
    const QString topic = topics.contains(form.topicName) ? form.topicName : topics.value(0);

    ManualProgramBlock block;
    // The id also decides the order of blocks with equal start times in blocksOfDay.
    block.id = jsonio::microsId(clock.now());
    block.dayName = form.dayName;
    block.startTime = selectedStartTime(form);
    block.durationMinutes = form.durationMinutes;
    block.lessonName = generalExam ? QString() : form.lessonName;
    block.topicName = generalExam ? QString() : topic;
    block.studyType = form.studyType;
    // Text left in the target field is ignored when the type takes no target.
    block.questionTarget =
        typeAllowsQuestionTarget(form.studyType) ? optionalQuestionTarget(questionTargetText) : std::nullopt;
    block.note = noteText.trimmed();
    return block;
}

} // namespace manual_program
