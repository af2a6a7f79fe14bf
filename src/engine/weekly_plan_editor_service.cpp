#include "engine/weekly_plan_editor_service.h"

#include "base/json_support.h"

#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDayEnd = 1440;
constexpr int kMinimumSpacing = 10;
constexpr int kLongestBreak = 60;
constexpr int kScanStep = 5;

const QString kBreakTitle = u"Mola"_s;
const QString kProbeTitle = u"Taslak"_s;

// The first element of a sequence that satisfies the test, or nullptr.
template <class T, class Test> const T *firstOrNull(const QList<T> &items, Test test)
{
    for (const T &item : items)
        if (test(item))
            return &item;
    return nullptr;
}

const DailyStudyPlan *dayNamed(const WeeklyStudyPlan &plan, const QString &dayName)
{
    return firstOrNull(plan.days, [&](const DailyStudyPlan &day) { return day.dayName == dayName; });
}

QList<StudyPlanBlock> studyBlocksOf(const DailyStudyPlan *day)
{
    return day ? WeeklyPlanEditorService::studyBlocks(*day) : QList<StudyPlanBlock>();
}

int startOf(const StudyPlanBlock &block)
{
    return WeeklyPlanEditorService::parseClockMinutes(block.startTime);
}
int endOf(const StudyPlanBlock &block)
{
    return WeeklyPlanEditorService::parseClockMinutes(block.endTime);
}

QList<StudyPlanBlock> sortedByStart(QList<StudyPlanBlock> blocks)
{
    std::stable_sort(blocks.begin(), blocks.end(), [](const StudyPlanBlock &a, const StudyPlanBlock &b) {
        return startOf(a) < startOf(b);
    });
    return blocks;
}

bool validBlockClock(const StudyPlanBlock &block)
{
    const int start = startOf(block);
    const int end = endOf(block);
    return start >= 0 && start < end && end <= kDayEnd && end - start == block.durationMinutes;
}

// The time slots of two blocks that follow each other in a day.
struct NeighbourSlots {
    int firstStart;
    int firstEnd;
    int secondStart;
    int secondEnd;
    bool operator==(const NeighbourSlots &) const = default;
};

NeighbourSlots neighbourSlots(const StudyPlanBlock &first, const StudyPlanBlock &second)
{
    return {startOf(first), endOf(first), startOf(second), endOf(second)};
}

QList<NeighbourSlots> neighboursOf(const QList<StudyPlanBlock> &blocks)
{
    const QList<StudyPlanBlock> sorted = sortedByStart(blocks);
    QList<NeighbourSlots> out;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        out.append(neighbourSlots(sorted[i - 1], sorted[i]));
    return out;
}

StudyPlanBlock makeBlock(const QString &startTime, const QString &endTime, const QString &title,
                         const QString &studyType, const QString &topicName, int durationMinutes,
                         std::optional<int> questionTarget, bool isBreak)
{
    StudyPlanBlock block;
    block.startTime = startTime;
    block.endTime = endTime;
    block.title = title;
    block.studyType = studyType;
    block.topicName = topicName;
    block.durationMinutes = durationMinutes;
    block.questionTarget = questionTarget;
    block.isBreak = isBreak;
    return block;
}

// The content (lesson, kind of work, topic, target) of one block in the time slot of another.
StudyPlanBlock contentInSlot(const StudyPlanBlock &content, const StudyPlanBlock &slot)
{
    return makeBlock(slot.startTime, slot.endTime, content.title, content.studyType, content.topicName,
                     slot.durationMinutes, content.questionTarget, false);
}

// The plan with the first day of each given name rebuilt from its new study blocks. Only the first
// day of a name is the day an edit means; a later day of the same name keeps its own blocks.
WeeklyStudyPlan withDays(const WeeklyStudyPlan &plan,
                         const QList<std::pair<QString, QList<StudyPlanBlock>>> &changes)
{
    QList<DailyStudyPlan> days = plan.days;
    for (const auto &[dayName, blocks] : changes) {
        for (DailyStudyPlan &day : days) {
            if (day.dayName == dayName) {
                day = DailyStudyPlan{dayName, WeeklyPlanEditorService::withAutoBreaks(blocks)};
                break;
            }
        }
    }
    return plan.copyWith({.days = days, .coachEdited = std::nullopt, .coachEditedAt = std::nullopt});
}

QList<StudyPlanBlock> withoutId(const QList<StudyPlanBlock> &blocks, const QString &blockId)
{
    QList<StudyPlanBlock> out;
    for (const StudyPlanBlock &block : blocks)
        if (block.id() != blockId)
            out.append(block);
    return out;
}

const StudyPlanBlock *studyBlockWithId(const DailyStudyPlan &day, const QString &blockId)
{
    return firstOrNull(day.blocks,
                       [&](const StudyPlanBlock &block) { return !block.isBreak && block.id() == blockId; });
}

// A clock part as a whole number; what does not read counts as 0. Absurdly large parts are cut so
// that the minutes stay within an int instead of overflowing.
std::int64_t clockPart(const QString &part)
{
    constexpr std::int64_t limit = std::numeric_limits<int>::max() / 61;
    return std::clamp<std::int64_t>(parseWholeNumber(toStd(part)).value_or(0), -limit, limit);
}

} // namespace

namespace {

// The bounds of each period: where a start belongs, the floor for a preferred start, the first
// scanned start and the latest end of the free-start search.
struct PeriodBounds {
    const char16_t *label;
    int preferredFloor;
    int firstScannedStart;
    int end;
};

const PeriodBounds &boundsOf(ProgramTimePeriod period)
{
    static constexpr PeriodBounds table[] = {
        {u"Sabah", 480, 540, 720},
        {u"Öğleden sonra", 720, 840, 1080},
        {u"Akşam", 1080, 1140, kDayEnd},
    };
    return table[static_cast<int>(period)];
}

} // namespace

QString ProgramTimePeriodInfo::label(ProgramTimePeriod period)
{
    return QString::fromUtf16(boundsOf(period).label);
}

ProgramTimePeriod ProgramTimePeriodInfo::forMinute(int minute)
{
    if (minute < 720)
        return ProgramTimePeriod::morning;
    if (minute > 1079)
        return ProgramTimePeriod::evening;
    return ProgramTimePeriod::afternoon;
}

int ProgramTimePeriodInfo::preferredFloor(ProgramTimePeriod period)
{
    return boundsOf(period).preferredFloor;
}

int ProgramTimePeriodInfo::firstScannedStart(ProgramTimePeriod period)
{
    return boundsOf(period).firstScannedStart;
}

int ProgramTimePeriodInfo::end(ProgramTimePeriod period)
{
    return boundsOf(period).end;
}

WeeklyPlanEditResult WeeklyPlanEditResult::success(WeeklyStudyPlan plan)
{
    WeeklyPlanEditResult result;
    result.m_plan = std::move(plan);
    return result;
}

WeeklyPlanEditResult WeeklyPlanEditResult::failure(QString message)
{
    WeeklyPlanEditResult result;
    result.m_message = std::move(message);
    return result;
}

int WeeklyPlanEditorService::parseClockMinutes(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return 0;
    return int(clockPart(parts[0]) * 60 + clockPart(parts[1]));
}

QString WeeklyPlanEditorService::formatClockMinutes(int minutes)
{
    const int clamped = std::clamp(minutes, 0, kDayEnd);
    return u"%1:%2"_s.arg(clamped / 60, 2, 10, QChar(u'0')).arg(clamped % 60, 2, 10, QChar(u'0'));
}

ProgramTimePeriod WeeklyPlanEditorService::periodForTime(const QString &clockText)
{
    return ProgramTimePeriodInfo::forMinute(parseClockMinutes(clockText));
}

StudyPlanBlock WeeklyPlanEditorService::blockWithTiming(int startMinute, int lengthMinutes,
                                                        const QString &title, const QString &studyType,
                                                        const QString &topicName,
                                                        std::optional<int> questionTarget)
{
    const auto end = std::clamp<std::int64_t>(std::int64_t(startMinute) + lengthMinutes, 0, kDayEnd);
    return makeBlock(formatClockMinutes(startMinute), formatClockMinutes(int(end)), title, studyType,
                     topicName, lengthMinutes, questionTarget, false);
}

std::optional<QString> WeeklyPlanEditorService::validateStudyBlocks(const QList<StudyPlanBlock> &blocks,
                                                                    const QList<StudyPlanBlock> &before)
{
    const QList<StudyPlanBlock> sorted = sortedByStart(blocks);
    const QList<NeighbourSlots> earlierNeighbours = neighboursOf(before);
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const StudyPlanBlock &block = sorted[i];
        if (!validBlockClock(block))
            return u"Geçersiz saat veya süre bulundu."_s;
        if (i == 0)
            continue;
        const StudyPlanBlock &previous = sorted[i - 1];
        const int gap = startOf(block) - endOf(previous);
        if (gap < 0)
            return u"Ders saatleri birbiriyle çakışıyor."_s;
        const bool samePeriod = periodForTime(block.startTime) == periodForTime(previous.startTime);
        if (samePeriod && gap < kMinimumSpacing &&
            !earlierNeighbours.contains(neighbourSlots(previous, block)))
            return u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s;
    }
    return std::nullopt;
}

QList<StudyPlanBlock> WeeklyPlanEditorService::studyBlocks(const DailyStudyPlan &day)
{
    QList<StudyPlanBlock> out;
    for (const StudyPlanBlock &block : day.blocks)
        if (!block.isBreak)
            out.append(block);
    return out;
}

QList<StudyPlanBlock> WeeklyPlanEditorService::withAutoBreaks(const QList<StudyPlanBlock> &blocks)
{
    const QList<StudyPlanBlock> sorted = sortedByStart(blocks);
    QList<StudyPlanBlock> out;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        out.append(sorted[i]);
        if (i + 1 == sorted.size())
            break;
        // Wide arithmetic: a day that is only deleted from is not validated and may hold any clock text.
        const std::int64_t gap = std::int64_t(startOf(sorted[i + 1])) - endOf(sorted[i]);
        if (gap >= kMinimumSpacing && gap <= kLongestBreak)
            out.append(makeBlock(sorted[i].endTime, sorted[i + 1].startTime, kBreakTitle, kBreakTitle,
                                 QString(), int(gap), std::nullopt, true));
    }
    return out;
}

std::optional<int> WeeklyPlanEditorService::findAvailableStart(const QString &dayName, int lengthMinutes,
                                                               ProgramTimePeriod period,
                                                               const WeeklyStudyPlan &plan,
                                                               const FreeStartQuery &query)
{
    const DailyStudyPlan *day = dayNamed(plan, dayName);
    // A block of no length, or longer than a day, passes no clock check; leaving early also keeps the
    // scan's arithmetic within range.
    if (day == nullptr || lengthMinutes <= 0 || lengthMinutes > kDayEnd)
        return std::nullopt;
    const QList<StudyPlanBlock> before = studyBlocks(*day);
    const bool excluding = query.excludingBlockId && query.excludingDayName == dayName;
    const QList<StudyPlanBlock> others = excluding ? withoutId(before, *query.excludingBlockId) : before;

    const int end = ProgramTimePeriodInfo::end(period);
    QList<int> candidates;
    if (query.preferredStart && *query.preferredStart >= ProgramTimePeriodInfo::preferredFloor(period) &&
        std::int64_t(*query.preferredStart) + lengthMinutes <= end)
        candidates.append(*query.preferredStart);
    for (int start = ProgramTimePeriodInfo::firstScannedStart(period); start + lengthMinutes <= end;
         start += kScanStep)
        if (!candidates.contains(start))
            candidates.append(start);

    for (int start : candidates) {
        QList<StudyPlanBlock> trial = others;
        trial.append(
            blockWithTiming(start, lengthMinutes, kProbeTitle, kProbeTitle, QString(), std::nullopt));
        if (!validateStudyBlocks(trial, before))
            return start;
    }
    return std::nullopt;
}

WeeklyPlanEditResult WeeklyPlanEditorService::upsertBlock(const StudyPlanBlock &block,
                                                          const WeeklyStudyPlan &plan,
                                                          const QString &targetDayName,
                                                          const std::optional<QString> &originalDayName,
                                                          const std::optional<QString> &originalBlockId)
{
    if (block.isBreak)
        return WeeklyPlanEditResult::failure(u"Mola blokları otomatik oluşturulur."_s);
    if (!validBlockClock(block))
        return WeeklyPlanEditResult::failure(u"Başlangıç ve süre aynı gün içinde geçerli olmalı."_s);
    const DailyStudyPlan *target = dayNamed(plan, targetDayName);
    if (target == nullptr)
        return WeeklyPlanEditResult::failure(u"Hedef gün bulunamadı."_s);

    const QList<StudyPlanBlock> targetBefore = studyBlocks(*target);
    const DailyStudyPlan *original = originalDayName ? dayNamed(plan, *originalDayName) : nullptr;
    const QList<StudyPlanBlock> originalBefore = studyBlocksOf(original);

    QList<StudyPlanBlock> targetBlocks = targetBefore;
    QList<StudyPlanBlock> originalBlocks = originalBefore;
    const bool replacing = originalDayName && originalBlockId;
    const bool sameDay = originalDayName == targetDayName;
    if (replacing) {
        if (sameDay)
            targetBlocks = withoutId(targetBlocks, *originalBlockId);
        else
            originalBlocks = withoutId(originalBlocks, *originalBlockId);
    }
    targetBlocks.append(block);

    if (const auto message = validateStudyBlocks(targetBlocks, targetBefore))
        return WeeklyPlanEditResult::failure(*message);
    if (originalDayName && !sameDay)
        if (const auto message = validateStudyBlocks(originalBlocks, originalBefore))
            return WeeklyPlanEditResult::failure(*message);

    QList<std::pair<QString, QList<StudyPlanBlock>>> changes{{targetDayName, targetBlocks}};
    if (originalDayName && !sameDay)
        changes.append({*originalDayName, originalBlocks});
    return WeeklyPlanEditResult::success(withDays(plan, changes));
}

WeeklyPlanEditResult WeeklyPlanEditorService::moveBlock(const WeeklyStudyPlan &plan,
                                                        const QString &sourceDayName, const QString &blockId,
                                                        const QString &targetDayName,
                                                        ProgramTimePeriod targetPeriod)
{
    const DailyStudyPlan *source = dayNamed(plan, sourceDayName);
    if (source == nullptr)
        return WeeklyPlanEditResult::failure(u"Kaynak gün bulunamadı."_s);
    const StudyPlanBlock *found = studyBlockWithId(*source, blockId);
    if (found == nullptr)
        return WeeklyPlanEditResult::failure(u"Taşınacak ders bulunamadı."_s);
    const StudyPlanBlock moved = *found;

    FreeStartQuery query{sourceDayName, blockId, std::nullopt};
    if (periodForTime(moved.startTime) == targetPeriod)
        query.preferredStart = startOf(moved);
    const auto start = findAvailableStart(targetDayName, moved.durationMinutes, targetPeriod, plan, query);
    if (!start)
        return WeeklyPlanEditResult::failure(ProgramTimePeriodInfo::label(targetPeriod) +
                                             u" bölümünde bu ders için boş zaman yok."_s);

    const StudyPlanBlock placed = blockWithTiming(*start, moved.durationMinutes, moved.title, moved.studyType,
                                                  moved.topicName, moved.questionTarget);
    return upsertBlock(placed, plan, targetDayName, sourceDayName, blockId);
}

WeeklyPlanEditResult WeeklyPlanEditorService::swapBlocks(const WeeklyStudyPlan &plan,
                                                         const QString &sourceDayName,
                                                         const QString &sourceBlockId,
                                                         const QString &targetDayName,
                                                         const QString &targetBlockId)
{
    if (sourceDayName == targetDayName && sourceBlockId == targetBlockId)
        return WeeklyPlanEditResult::success(plan);
    const DailyStudyPlan *sourceDay = dayNamed(plan, sourceDayName);
    const DailyStudyPlan *targetDay = dayNamed(plan, targetDayName);
    if (sourceDay == nullptr || targetDay == nullptr)
        return WeeklyPlanEditResult::failure(u"Ders günü bulunamadı."_s);
    const StudyPlanBlock *sourceBlock = studyBlockWithId(*sourceDay, sourceBlockId);
    const StudyPlanBlock *targetBlock = studyBlockWithId(*targetDay, targetBlockId);
    if (sourceBlock == nullptr || targetBlock == nullptr)
        return WeeklyPlanEditResult::failure(u"Yer değiştirecek ders bulunamadı."_s);

    const StudyPlanBlock intoSource = contentInSlot(*targetBlock, *sourceBlock);
    const StudyPlanBlock intoTarget = contentInSlot(*sourceBlock, *targetBlock);

    // Both halves are checked before either is applied: half a swap would show one lesson twice and
    // lose the other.
    QList<std::pair<QString, QList<StudyPlanBlock>>> changes;
    const QStringList dayNames = sourceDayName == targetDayName ? QStringList{sourceDayName}
                                                                : QStringList{sourceDayName, targetDayName};
    for (const QString &dayName : dayNames) {
        const QList<StudyPlanBlock> before = studyBlocksOf(dayNamed(plan, dayName));
        QList<StudyPlanBlock> blocks;
        for (const StudyPlanBlock &block : before) {
            if (dayName == sourceDayName && block.id() == sourceBlockId)
                blocks.append(intoSource);
            else if (dayName == targetDayName && block.id() == targetBlockId)
                blocks.append(intoTarget);
            else
                blocks.append(block);
        }
        if (const auto message = validateStudyBlocks(blocks, before))
            return WeeklyPlanEditResult::failure(*message);
        changes.append({dayName, blocks});
    }
    return WeeklyPlanEditResult::success(withDays(plan, changes));
}

WeeklyPlanEditResult WeeklyPlanEditorService::deleteBlock(const WeeklyStudyPlan &plan, const QString &dayName,
                                                          const QString &blockId)
{
    const DailyStudyPlan *day = dayNamed(plan, dayName);
    if (day == nullptr)
        return WeeklyPlanEditResult::failure(u"Gün bulunamadı."_s);
    const QList<StudyPlanBlock> before = studyBlocks(*day);
    const QList<StudyPlanBlock> kept = withoutId(before, blockId);
    if (kept.size() == before.size())
        return WeeklyPlanEditResult::failure(u"Ders bloğu bulunamadı."_s);
    return WeeklyPlanEditResult::success(withDays(plan, {{dayName, kept}}));
}
