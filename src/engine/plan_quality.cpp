/*
 * Scores a week of study from 0 to 100 and answers yes-or-no checks on its shape. Either kind of
 * input, a plan of texts or a generated week of plain days, is first turned into a PlanView, where
 * lessons and study types are small numbers; the scoring functions then read only that view, so
 * both kinds go through the same rules. The score function adds eight part-scores, takes off
 * penalties for broken rules and clamps the result. The public functions at the end build a view
 * for each call and keep nothing between calls.
 */
#include "engine/plan_quality.h"

#include "engine/plan_slots.h"
#include "engine/plan_text.h"

#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace planengine {

namespace {

// Compared as exact text: a day with any other name is treated as a weekday.
const QString kSunday = u"Pazar"_s;

// The shape the Sunday checks read: only study types and break flags count.
struct BlockShape {
    // For a break these two flags are still filled from the block's study type, so the position
    // rules below decide which flag matters where.
    bool exam = false;
    bool review = false;
    bool isBreak = false;
};

// Accepts three lengths. Three blocks must be exam, break, review; six are two such groups back to
// back; seven are two groups with one more break between them, at index 3. Any other length fails,
// the empty day included.
bool sundayShapeHolds(const QVarLengthArray<BlockShape, 8> &b)
{
    // Reads three blocks from `first` without a bounds check, so it may only be called once the
    // size is known to reach that far.
    const auto examGroupAt = [&b](qsizetype first) {
        return b[first].exam && b[first + 1].isBreak && b[first + 2].review;
    };
    switch (b.size()) {
    case 7:
        return b[0].exam && b[4].exam && b[2].review && b[6].review && b[1].isBreak && b[3].isBreak &&
               b[5].isBreak;
    case 3:
        return examGroupAt(0);
    case 6:
        return examGroupAt(0) && examGroupAt(3);
    default:
        return false;
    }
}

// A plan as the scores read it: lessons (StudyPlanBlock::lessonName) and study types as numbers,
// so that the scores compare numbers where they would compare texts; two numbers are equal exactly
// when their texts are. Made from the plan's texts, or straight from a generated week's plain days.
struct StudyBlockView {
    // The position of the lesson's text in the view's m_lessons, so it means nothing in another
    // view.
    int lesson;
    // Numbered in one of two ways, by order of appearance in a text plan or by enum value in a
    // generated week, so compare it only with the type members of the same view.
    int type;
    int minutes;
};

// The study blocks are held as positions, not pointers, because the shared list may move in memory
// while later days are added.
struct DayView {
    bool weekday = true;
    // Breaks are included, so the daily limit and the load checks measure the whole day and not
    // just its study time.
    int totalMinutes = 0;
    // Some block, breaks included, has the study type "Genel deneme".
    bool hasGeneralExam = false;
    // For a Sunday: validSunday.
    bool validSunday = false;
    // Its study blocks (breaks left out) in the view's list.
    std::size_t first = 0;
    // One past the last block; equal to `first` when the day has no study blocks.
    std::size_t end = 0;
};

class PlanView {
public:
    // The known types are looked up only after the last day is added: types get their numbers as
    // blocks arrive, and one that first appears later would be missed.
    explicit PlanView(const QList<DailyStudyPlan> &days)
    {
        m_days.reserve(days.size());
        for (const DailyStudyPlan &day : days)
            addDay(day.dayName != kSunday, day.blocks);
        indexKnownTypes();
    }
    // Wraps a bare list of blocks as a single weekday, for questions that concern one day only.
    explicit PlanView(const QList<StudyPlanBlock> &studyBlocks)
    {
        addDay(true, studyBlocks);
        indexKnownTypes();
    }
    // Monday to Saturday, then the Sunday.
    PlanView(const std::array<DayBlocks, 7> &days, const std::vector<LessonTraits> &traits)
    {
        // Remembers the number of each lesson already looked up, with -1 for not yet, so the text
        // search runs once per lesson and not once per block. Lessons with the same text still end
        // up with the same number.
        QVarLengthArray<int, 16> ids(qsizetype(traits.size()));
        std::fill(ids.begin(), ids.end(), -1);
        const auto lessonIdOf = [&](int lesson) {
            // A block without a lesson gets the number of the empty text, which isNamedLesson
            // later rejects, just as for a text plan's block with an empty lesson name.
            if (lesson < 0)
                return intern(m_lessons, QString());
            int &id = ids[lesson];
            if (id < 0)
                id = intern(m_lessons, traits[std::size_t(lesson)].name->blockLesson);
            return id;
        };
        for (std::size_t d = 0; d < days.size(); ++d) {
            DayView day;
            day.weekday = d < 6;
            day.first = m_blocks.size();
            QVarLengthArray<BlockShape, 8> shape;
            for (const PlacedBlock &block : days[d]) {
                const StudyType type = block.step.studyType;
                day.totalMinutes += block.minutes;
                day.hasGeneralExam = day.hasGeneralExam || type == StudyType::generalExam;
                // Breaks must go into the shape too, since the Sunday rule checks them by
                // position.
                if (!day.weekday)
                    shape.append(
                        {type == StudyType::generalExam, type == StudyType::examReview, block.isBreak});
                if (!block.isBreak)
                    m_blocks.append({lessonIdOf(block.lesson), int(type), block.minutes});
            }
            day.end = m_blocks.size();
            day.validSunday = !day.weekday && sundayShapeHolds(shape);
            m_days.append(day);
        }
        // Block types were stored as enum values above, so the known types need no lookup.
        setKnownTypes([](StudyType type) { return int(type); });
    }

    const QVarLengthArray<DayView, 7> &days() const { return m_days; }
    // The span points into the view's own storage and must not outlive the view.
    std::span<const StudyBlockView> study(const DayView &day) const
    {
        return std::span<const StudyBlockView>(m_blocks.data() + day.first, day.end - day.first);
    }
    // The number of a lesson name, or -1 when no block belongs to it.
    int lessonId(const QString &name) const { return find(m_lessons, name); }
    // The number is used as an index unchecked, so callers holding a number from lessonId must
    // rule out -1 first.
    bool isNamedLesson(int lesson) const { return !m_lessons[lesson].isEmpty(); }
    qsizetype lessonCount() const { return m_lessons.size(); }

    // These six hold the numbers that block types are compared with; each constructor sets them as
    // its last step.
    int topicLecture = -1;
    int questions = -1;
    int mistakes = -1;
    int branchExam = -1;
    int shortReview = -1;
    int generalExam = -1;

private:
    void addDay(bool weekday, const QList<StudyPlanBlock> &blocks)
    {
        DayView day;
        day.weekday = weekday;
        day.first = m_blocks.size();
        for (const StudyPlanBlock &block : blocks) {
            day.totalMinutes += block.durationMinutes;
            day.hasGeneralExam = day.hasGeneralExam || block.studyType == studytype::generalExam;
            if (!block.isBreak)
                m_blocks.append({intern(m_lessons, block.lessonName()), intern(m_types, block.studyType),
                                 block.durationMinutes});
        }
        day.end = m_blocks.size();
        // Only the blocks matter to validSunday, so the day is rebuilt with just the name and its
        // blocks.
        if (!weekday)
            day.validSunday = validSunday(DailyStudyPlan{kSunday, blocks});
        m_days.append(day);
    }
    using Texts = QVarLengthArray<QString, 16>;
    static int find(const Texts &texts, const QString &text)
    {
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts[i] == text)
                return int(i);
        return -1;
    }
    // Numbers run from 0 in order of first appearance and stay fixed, because texts are only ever
    // appended.
    static int intern(Texts &texts, const QString &text)
    {
        const int found = find(texts, text);
        if (found >= 0)
            return found;
        texts.append(text);
        return int(texts.size()) - 1;
    }
    // A type no block has gets a number no block carries.
    void indexKnownTypes()
    {
        setKnownTypes([this](StudyType type) {
            const int found = find(m_types, studyTypeText(type));
            return found >= 0 ? found : -2;
        });
    }
    template <class IdOf> void setKnownTypes(IdOf idOf)
    {
        topicLecture = idOf(StudyType::topicLecture);
        questions = idOf(StudyType::questions);
        mistakes = idOf(StudyType::mistakes);
        branchExam = idOf(StudyType::branchExam);
        shortReview = idOf(StudyType::shortReview);
        generalExam = idOf(StudyType::generalExam);
    }

    QVarLengthArray<DayView, 7> m_days;
    // Six weekdays of at most twelve study blocks and a Sunday of four.
    QVarLengthArray<StudyBlockView, 80> m_blocks;
    Texts m_lessons;
    Texts m_types;
};

using LessonIds = QVarLengthArray<int, 16>;

// The view's number of every lesson record's name (-1 where no block carries it).
LessonIds lessonIds(const PlanView &view, const QList<LessonPlanInfo> &lessons)
{
    // The result runs parallel to `lessons`: entry i belongs to record i, and records that share a
    // name share a number.
    LessonIds ids;
    for (const LessonPlanInfo &lesson : lessons)
        ids.append(view.lessonId(lesson.lessonName));
    return ids;
}

// A sum brought to the nearest quarter hour, never below 15 when there is anything to plan (the
// rounding of calculateWeeklyMinutesByLesson).
int quarterHours(std::int64_t minutes)
{
    // For example, 52 minutes give 3.47 quarters and become 45, while 53 give 3.53 and become 60.
    // Seven minutes round to 0 and are lifted to 15 below.
    const std::int64_t rounded = std::llround(double(minutes) / 15.0) * 15;
    if (rounded == 0 && minutes > 0)
        return 15;
    // The sum is 64 bits wide, so it is held to the range of int before it is narrowed.
    return int(std::clamp<std::int64_t>(rounded, INT_MIN, INT_MAX));
}

// The weekly minutes of every lesson the week names, by lesson number, as
// calculateWeeklyMinutesByLesson gives them; 0 for a number no named block carries.
struct WeeklyMinutes {
    QVarLengthArray<int, 16> byLesson;
    int sum = 0;
    int of(int lesson) const { return lesson < 0 ? 0 : byLesson[lesson]; }
};

// Adds up the whole week, Sunday included, and rounds once per lesson at the end. Rounding each
// block would drift: three blocks of 20 minutes make 60 here, but would make 45 if each were
// rounded to 15 first.
WeeklyMinutes weeklyMinutes(const PlanView &view)
{
    QVarLengthArray<std::int64_t, 16> sums(view.lessonCount());
    QVarLengthArray<bool, 16> seen(view.lessonCount());
    // The sized constructor does not set plain numbers to zero, so both arrays are filled before
    // use.
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(seen.begin(), seen.end(), false);
    for (const DayView &day : view.days())
        for (const StudyBlockView &block : view.study(day))
            if (view.isNamedLesson(block.lesson)) {
                sums[block.lesson] += block.minutes;
                seen[block.lesson] = true;
            }
    WeeklyMinutes out;
    out.byLesson.resize(view.lessonCount());
    std::fill(out.byLesson.begin(), out.byLesson.end(), 0);
    for (qsizetype i = 0; i < sums.size(); ++i) {
        if (!seen[i])
            continue;
        out.byLesson[i] = quarterHours(sums[i]);
        out.sum += out.byLesson[i];
    }
    return out;
}

using Blocks = std::span<const StudyBlockView>;

// The lecture at `index` is followed, after further lectures of its lesson, by its questions.
bool topicHasQuestionFollowUp(const PlanView &view, Blocks blocks, std::size_t index)
{
    // Further lectures of the lesson are skipped, so in lecture, lecture, questions both lectures
    // pass. Breaks are not in the list and cannot interrupt the run, but a block of another lesson
    // ends it.
    const int lesson = blocks[index].lesson;
    std::size_t next = index + 1;
    while (next < blocks.size() && blocks[next].lesson == lesson && blocks[next].type == view.topicLecture)
        ++next;
    return next < blocks.size() && blocks[next].lesson == lesson && blocks[next].type == view.questions;
}

// Stricter than the lecture rule: the very next study block must be the mistakes block of the same
// lesson, with nothing skipped.
bool branchExamHasAnalysis(const PlanView &view, Blocks blocks, std::size_t index)
{
    return index + 1 < blocks.size() && blocks[index + 1].lesson == blocks[index].lesson &&
           blocks[index + 1].type == view.mistakes;
}

// Looks for one weekday where the lesson's questions come right after its lecture. Blocks of other
// lessons in between are ignored, unlike in topicHasQuestionFollowUp.
bool hasLightRequiredFlow(const PlanView &view, int lesson)
{
    if (lesson < 0)
        return false;
    for (const DayView &day : view.days()) {
        if (!day.weekday)
            continue;
        // Starts empty each day, so a lecture on one day and questions on the next do not count;
        // an empty value equals no type.
        std::optional<int> previousType;
        for (const StudyBlockView &block : view.study(day)) {
            if (block.lesson != lesson)
                continue;
            if (previousType == view.topicLecture && block.type == view.questions)
                return true;
            previousType = block.type;
        }
    }
    return false;
}

// A week without a Sunday can pass here; firstSundayHolds is what catches that. A weekday without
// study blocks passes as well.
bool pedagogicalFlowHolds(const PlanView &view)
{
    for (const DayView &day : view.days()) {
        if (!day.weekday) {
            if (!day.validSunday)
                return false;
            continue;
        }
        const Blocks blocks = view.study(day);
        if (blocks.empty())
            continue;
        // Nothing can follow the last block, so a day ending in one of these fails at once.
        if (blocks.back().type == view.topicLecture || blocks.back().type == view.branchExam)
            return false;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const int type = blocks[i].type;
            // General exams belong to Sunday; one on a weekday breaks the flow.
            if (type == view.generalExam)
                return false;
            if (type == view.topicLecture && !topicHasQuestionFollowUp(view, blocks, i))
                return false;
            if (type == view.branchExam && !branchExamHasAnalysis(view, blocks, i))
                return false;
        }
    }
    return true;
}

// The lesson records with the view's number of each one's name.
struct Lessons {
    // Both members are references, so the list and the numbers must outlive this object. The
    // number at index i belongs to the record at index i.
    const QList<LessonPlanInfo> &records;
    const LessonIds &ids;
};

// Up to 7 points for lessons with any planned time, 8 for core lessons near their targets and 5
// for the other lessons, 20 in all.
double lessonBalance(const PlanView &view, const WeeklyMinutes &weekly, const Lessons &lessons)
{
    if (lessons.records.isEmpty())
        return 0;
    const double count = double(lessons.records.size());

    int covered = 0;
    int coreCount = 0;
    double coreFulfilment = 0;
    int supportCount = 0;
    int supportCounted = 0;
    for (qsizetype i = 0; i < lessons.records.size(); ++i) {
        const LessonPlanInfo &lesson = lessons.records[i];
        const int id = lessons.ids[i];
        const int planned = id >= 0 && view.isNamedLesson(id) ? weekly.of(id) : 0;
        if (planned > 0)
            ++covered;
        if (lesson.isCore) {
            ++coreCount;
            // Reaching 72% of the target earns full credit. With a target of 100, 72 minutes are
            // required and 60 planned earn 60 / 72, about 0.83. The floor of 20 also prevents a
            // division by zero when the target is 0.
            const int required = roundHalfAway(0.72 * double(lesson.targetMinutes));
            coreFulfilment += std::min(double(planned) / double(std::max(required, 20)), 1.0);
        } else {
            ++supportCount;
            // Minutes alone are enough only once the topics are completed; until then the lesson
            // needs a lecture followed by questions.
            const bool counts = lesson.topicsCompleted ? planned > 0 : hasLightRequiredFlow(view, id);
            if (counts)
                ++supportCounted;
        }
    }
    const double coverage = double(covered) / count * 7.0;
    // A group with no lessons gets its full points, so a list without core lessons loses nothing
    // for it.
    const double core = coreCount == 0 ? 8.0 : coreFulfilment / double(coreCount) * 8.0;
    const double support = supportCount == 0 ? 5.0 : double(supportCounted) / double(supportCount) * 5.0;
    return std::clamp(coverage + core + support, 0.0, 20.0);
}

// Charges each weekday 4 points for every return to a lesson left earlier that day and 3 for each
// lesson over the allowed number. At 240 daily minutes two lessons are allowed, so a day of A, B,
// A, C costs 4 + 3 and leaves 8.
double focusIntegrity(const PlanView &view, int dailyMinutes)
{
    const int allowed = dailyMinutes < 180 ? 1 : (dailyMinutes <= 300 ? 2 : 3);
    double score = 15.0;
    QVarLengthArray<int, 16> seen;
    for (const DayView &day : view.days()) {
        if (!day.weekday)
            continue;
        seen.clear();
        int previous = -1;
        for (const StudyBlockView &block : view.study(day)) {
            // Skipped without touching `previous`, so a nameless block between two blocks of one
            // lesson does not count as leaving it.
            if (!view.isNamedLesson(block.lesson))
                continue;
            const bool known = std::find(seen.begin(), seen.end(), block.lesson) != seen.end();
            if (block.lesson != previous && known)
                score -= 4.0;
            if (!known)
                seen.append(block.lesson);
            previous = block.lesson;
        }
        if (seen.size() > allowed)
            score -= 3.0 * double(seen.size() - allowed);
    }
    return std::clamp(score, 0.0, 15.0);
}

// Rewards different study types on weekdays and charges for one type dominating or repeating back
// to back. Ten blocks of three types, six of them the same and two repeats, give 8 + 3 - 5 - 2.4 =
// 3.6.
double variety(const PlanView &view)
{
    QVarLengthArray<std::pair<int, int>, 16> byType;
    int total = 0;
    int repeats = 0;
    for (const DayView &day : view.days()) {
        if (!day.weekday)
            continue;
        std::optional<int> previousType;
        for (const StudyBlockView &block : view.study(day)) {
            const auto entry = std::find_if(byType.begin(), byType.end(),
                                            [&block](const auto &item) { return item.first == block.type; });
            if (entry == byType.end())
                byType.append({block.type, 1});
            else
                ++entry->second;
            ++total;
            if (previousType == block.type)
                ++repeats;
            previousType = block.type;
        }
    }
    if (total == 0)
        return 0;
    // At most 8 + 5 = 13 points, so the upper clamp below is never reached.
    double score = 8.0 + double(std::min<qsizetype>(byType.size(), 5));
    int most = 0;
    for (const auto &entry : byType)
        most = std::max(most, entry.second);
    const double share = double(most) / double(total);
    if (share > 0.55)
        score -= 5.0;
    // Comes on top of the charge above: a share of 0.8 loses 9 points in total.
    if (share > 0.7)
        score -= 4.0;
    // Each repeat costs 1.2, taken off one at a time in the week's order.
    for (int i = 0; i < repeats; ++i)
        score -= 1.2;
    return std::clamp(score, 0.0, 15.0);
}

double examWeightAlignment(const PlanView &view, const WeeklyMinutes &weekly, const Lessons &lessons)
{
    if (lessons.records.isEmpty())
        return 0;
    // Includes time given to named lessons that have no record, which lowers the share of those
    // that do.
    const int planned = weekly.sum;
    int targets = 0;
    for (const LessonPlanInfo &lesson : lessons.records)
        targets += lesson.targetMinutes;
    if (planned <= 0 || targets <= 0)
        return 0;
    double sum = 0;
    for (qsizetype i = 0; i < lessons.records.size(); ++i) {
        const int id = lessons.ids[i];
        const int minutes = id >= 0 && view.isNamedLesson(id) ? weekly.of(id) : 0;
        sum += std::abs(double(minutes) / double(planned) -
                        double(lessons.records[i].targetMinutes) / double(targets));
    }
    // The mean gap between planned and target shares. Two lessons with equal targets but 90 and 30
    // planned minutes have shares 0.75 and 0.25 against 0.5 each: the mean gap is 0.25 and the
    // score (1 - 0.55) * 15 = 6.75. From a gap of about 0.45 the score is 0.
    const double misalignment = std::clamp(sum / double(lessons.records.size()), 0.0, 1.0);
    return std::clamp((1.0 - 2.2 * misalignment) * 15.0, 0.0, 15.0);
}

// Averages a mark over the memorization lessons that are not light: 1 with a well-spaced review,
// 0.55 with reviews at other distances only, 0.25 with none.
double spacedReview(const PlanView &view, const Lessons &lessons)
{
    int memorizationCount = 0;
    double sum = 0;
    QVarLengthArray<int, 7> studyDays;
    QVarLengthArray<int, 7> reviewDays;
    for (qsizetype i = 0; i < lessons.records.size(); ++i) {
        const LessonPlanInfo &lesson = lessons.records[i];
        if (lesson.kind != u"memorization"_s || lesson.isLight)
            continue;
        ++memorizationCount;
        const int id = lessons.ids[i];
        studyDays.clear();
        reviewDays.clear();
        // The position in the week serves as the day number, so the days must be in calendar order
        // for the gaps to be right.
        for (qsizetype index = 0; index < view.days().size(); ++index) {
            const DayView &day = view.days()[index];
            if (!day.weekday)
                continue;
            bool studied = false;
            bool reviewed = false;
            for (const StudyBlockView &block : view.study(day)) {
                if (block.lesson != id)
                    continue;
                studied = true;
                reviewed = reviewed || block.type == view.shortReview;
            }
            if (studied)
                studyDays.append(int(index));
            if (reviewed)
                reviewDays.append(int(index));
        }
        // The lesson is already counted, so one never studied on a weekday adds 0 and pulls the
        // average down.
        if (studyDays.empty())
            continue;
        // A short review must fall two or three days after some day with the lesson: study on day
        // 0 and a review on day 2 qualify, a review on day 1 alone does not.
        const bool spaced = std::any_of(reviewDays.begin(), reviewDays.end(), [&studyDays](int review) {
            return std::any_of(studyDays.begin(), studyDays.end(),
                               [review](int study) { return review - study == 2 || review - study == 3; });
        });
        sum += spaced ? 1.0 : (!reviewDays.empty() ? 0.55 : 0.25);
    }
    if (memorizationCount == 0)
        return 10.0;
    return std::clamp(sum / double(memorizationCount) * 10.0, 0.0, 10.0);
}

double sustainability(const PlanView &view, int dailyMinutes)
{
    const int m = dailyMinutes;
    // The most minutes one lesson should take in a day. A lesson is charged only beyond 20 minutes
    // more, so at 240 daily minutes the cap is 120 and the charge starts above 140.
    const int lessonCap = m <= 180 ? 70 : m <= 300 ? 120 : m <= 480 ? 150 : m <= 600 ? 170 : 180;
    const double lowLoadShare = m < 300 ? 0.58 : m < 420 ? 0.68 : m < 540 ? 0.76 : 0.82;
    double score = 15.0;
    QVarLengthArray<int, 16> byLesson(qsizetype(view.lessonCount()));
    QVarLengthArray<int, 16> order;
    for (const DayView &day : view.days()) {
        if (!day.weekday)
            continue;
        const int total = day.totalMinutes;
        if (total > m)
            score -= 8.0;
        std::fill(byLesson.begin(), byLesson.end(), 0);
        order.clear();
        for (const StudyBlockView &block : view.study(day)) {
            if (!view.isNamedLesson(block.lesson))
                continue;
            // Keeps each lesson present that day once, so the loop below visits only those and not
            // every lesson of the week.
            if (std::find(order.begin(), order.end(), block.lesson) == order.end())
                order.append(block.lesson);
            byLesson[block.lesson] += block.minutes;
        }
        int heavyLessons = 0;
        for (const int lesson : order) {
            const int minutes = byLesson[lesson];
            if (minutes > lessonCap + 20)
                score -= 3.0;
            if (minutes >= 45)
                ++heavyLessons;
        }
        if (heavyLessons >= 4)
            score -= 4.0;
        // Short daily budgets are exempt from the low-load charge. At 300 minutes the share is
        // 0.68, so a weekday under 204 minutes, an empty one included, costs 2 points.
        if (m >= 240 && double(total) < lowLoadShare * double(m))
            score -= m < 420 ? 2.0 : 5.0;
    }
    return std::clamp(score, 0.0, 15.0);
}

double pedagogicalFlow(const PlanView &view)
{
    // Any broken rule, an invalid Sunday included, drops the start to 3. A single lecture without
    // its questions then leaves 3 - 2.5 = 0.5.
    double score = pedagogicalFlowHolds(view) ? 10.0 : 3.0;
    for (const DayView &day : view.days()) {
        if (!day.weekday)
            continue;
        const Blocks blocks = view.study(day);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].type == view.topicLecture && !topicHasQuestionFollowUp(view, blocks, i))
                score -= 2.5;
            if (blocks[i].type == view.branchExam && !branchExamHasAnalysis(view, blocks, i))
                score -= 2.5;
        }
    }
    return std::clamp(score, 0.0, 10.0);
}

double supportCap(const PlanView &view, const WeeklyMinutes &weekly, const Lessons &lessons)
{
    // Marked by lesson number, not by record, so two light records with the same name do not count
    // their minutes twice.
    QVarLengthArray<bool, 16> light(qsizetype(view.lessonCount()), false);
    bool anyLight = false;
    for (qsizetype i = 0; i < lessons.records.size(); ++i) {
        if (!lessons.records[i].isLight)
            continue;
        anyLight = true;
        if (const int id = lessons.ids[i]; id >= 0)
            light[id] = true;
    }
    if (!anyLight)
        return 5.0;
    const int total = weekly.sum;
    if (total < 1)
        return 0;
    int lightMinutes = 0;
    for (qsizetype i = 0; i < light.size(); ++i)
        if (light[i] && view.isNamedLesson(int(i)))
            lightMinutes += weekly.byLesson[i];
    const double share = double(lightMinutes) / double(total);
    // Light lessons may take a fifth of the week for free. A share of 0.25 gives 5 - 0.05 * 60 =
    // 2, and from about 0.283 nothing is left.
    if (share > 0.2)
        return std::clamp(5.0 - (share - 0.2) * 60.0, 0.0, 5.0);
    return 5.0;
}

bool dailyLimitsHold(const PlanView &view, const UserStudyProfile &profile)
{
    // Compared as reals so that no stored number of hours can overflow.
    const double budget = std::round(profile.dailyStudyHours * 60.0);
    // Only a Sunday with a general exam may exceed the budget; a Sunday without one is held to it
    // like a weekday.
    for (const DayView &day : view.days()) {
        if (!day.weekday && day.hasGeneralExam)
            continue;
        if (double(day.totalMinutes) > budget)
            return false;
    }
    return true;
}

// The first Sunday of the view is an exam Sunday; a view without a Sunday fails.
bool firstSundayHolds(const PlanView &view)
{
    for (const DayView &day : view.days())
        if (!day.weekday)
            return day.validSunday;
    // The empty shape never holds, so this is false.
    return sundayShapeHolds({});
}

double score(int dailyMinutes, const Lessons &lessons, const PlanView &view, const UserStudyProfile &profile)
{
    const WeeklyMinutes weekly = weeklyMinutes(view);
    // The parts can reach 20 + 15 + 13 + 15 + 10 + 15 + 10 + 5 = 103, which is why the total is
    // clamped at 100 even without penalties.
    double score = lessonBalance(view, weekly, lessons) + focusIntegrity(view, dailyMinutes) + variety(view) +
                   examWeightAlignment(view, weekly, lessons) + spacedReview(view, lessons) +
                   sustainability(view, dailyMinutes) + pedagogicalFlow(view) + supportCap(view, weekly, lessons);
    if (!dailyLimitsHold(view, profile))
        score -= 25.0;
    // Penalties add up. An invalid Sunday in an otherwise correct flow loses 7 points in
    // pedagogicalFlow, 18 here and 30 below, 55 in all, while a missing Sunday loses only the 30.
    if (!pedagogicalFlowHolds(view))
        score -= 18.0;
    if (!firstSundayHolds(view))
        score -= 30.0;
    for (qsizetype i = 0; i < lessons.records.size(); ++i)
        if (lessons.records[i].isLight && !hasLightRequiredFlow(view, lessons.ids[i]))
            score -= 10.0;
    return std::clamp(score, 0.0, 100.0);
}

} // namespace

// `dailyMinutes` steers the part-scores, while the daily limit is taken from the profile's hours,
// so the two should describe the same budget.
double scorePlan(int dailyMinutes, const QList<LessonPlanInfo> &lessons, const WeeklyStudyPlan &plan,
                 const UserStudyProfile &profile)
{
    const PlanView view(plan.days);
    // Kept in a named variable because Lessons stores only a reference to it.
    const LessonIds ids = lessonIds(view, lessons);
    return score(dailyMinutes, {lessons, ids}, view, profile);
}

// Scores a generated week without building its texts. Sunday is known by its place, the last of
// the seven, and each block's lesson number is an index into `traits`.
double scoreWeek(int dailyMinutes, const QList<LessonPlanInfo> &lessons,
                 const std::vector<LessonTraits> &traits, const std::array<DayBlocks, 7> &days,
                 const UserStudyProfile &profile)
{
    const PlanView view(days, traits);
    const LessonIds ids = lessonIds(view, lessons);
    return score(dailyMinutes, {lessons, ids}, view, profile);
}

double scoreLessonBalance(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    const PlanView view(plan.days);
    const LessonIds ids = lessonIds(view, lessons);
    return lessonBalance(view, weeklyMinutes(view), {lessons, ids});
}

double scoreFocusIntegrity(const WeeklyStudyPlan &plan, int dailyMinutes)
{
    // The temporary view lives until the call returns, which is long enough because only a number
    // comes back.
    return focusIntegrity(PlanView(plan.days), dailyMinutes);
}

double scoreVariety(const WeeklyStudyPlan &plan)
{
    return variety(PlanView(plan.days));
}

double scoreExamWeightAlignment(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    const PlanView view(plan.days);
    const LessonIds ids = lessonIds(view, lessons);
    return examWeightAlignment(view, weeklyMinutes(view), {lessons, ids});
}

double scoreSpacedReview(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    const PlanView view(plan.days);
    const LessonIds ids = lessonIds(view, lessons);
    return spacedReview(view, {lessons, ids});
}

double scoreSustainability(const WeeklyStudyPlan &plan, int dailyMinutes)
{
    return sustainability(PlanView(plan.days), dailyMinutes);
}

double scorePedagogicalFlow(const WeeklyStudyPlan &plan)
{
    return pedagogicalFlow(PlanView(plan.days));
}

double scoreSupportCap(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons)
{
    const PlanView view(plan.days);
    const LessonIds ids = lessonIds(view, lessons);
    return supportCap(view, weeklyMinutes(view), {lessons, ids});
}

bool validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile)
{
    return dailyLimitsHold(PlanView(plan.days), profile);
}

// The view drops breaks, so `index` counts study blocks only and `blocks` should hold no breaks.
// It must be within the list, as it is not checked.
bool topicHasQuestionFollowUp(const QList<StudyPlanBlock> &blocks, qsizetype index)
{
    const PlanView view(blocks);
    return topicHasQuestionFollowUp(view, view.study(view.days().front()), std::size_t(index));
}

bool validatePedagogicalFlow(const WeeklyStudyPlan &plan)
{
    return pedagogicalFlowHolds(PlanView(plan.days));
}

bool sundayIsOnlyGeneralExam(const WeeklyStudyPlan &plan)
{
    for (const DailyStudyPlan &day : plan.days)
        if (day.dayName == kSunday)
            return validSunday(day);
    // Without a Sunday an empty one is judged, and that fails.
    return validSunday(DailyStudyPlan{kSunday, {}});
}

// Judges the blocks alone; the day's name is not looked at.
bool validSunday(const DailyStudyPlan &day)
{
    QVarLengthArray<BlockShape, 8> shape;
    // No accepted shape is longer than seven blocks, so a longer day is turned away before
    // anything is copied.
    if (day.blocks.size() > 7)
        return false;
    for (const StudyPlanBlock &block : day.blocks)
        shape.append({block.studyType == studytype::generalExam, block.studyType == studytype::examReview,
                      block.isBreak});
    return sundayShapeHolds(shape);
}

// A name that no block carries gets the number -1, for which the answer is false.
bool planHasLightRequiredFlow(const WeeklyStudyPlan &plan, const QString &lessonName)
{
    const PlanView view(plan.days);
    return hasLightRequiredFlow(view, view.lessonId(lessonName));
}

} // namespace planengine
