/*
 * Reads and writes manual programme blocks as JSON and works out when a block ends. Reading is
 * lenient: fields may come under alternative keys, and defaults fill the gaps. Writing uses one
 * template for both the tree and the text form. The start time stays plain text and is interpreted
 * only in endTime.
 */
#include "models/manual_program_block.h"

#include "models/record_json.h"

#include "base/json_writers.h"

#include <QStringList>

namespace {

constexpr auto kId = "id";
constexpr auto kDayName = "dayName";
constexpr auto kStartTime = "startTime";
constexpr auto kDurationMinutes = "durationMinutes";
constexpr auto kLessonName = "lessonName";
constexpr auto kTopicName = "topicName";
constexpr auto kStudyType = "studyType";
constexpr auto kQuestionTarget = "questionTarget";
constexpr auto kNote = "note";

constexpr int kMinutesPerDay = 24 * 60;

// The limit of 1,440,000 either way makes the narrowing to int lossless; numbers beyond it count
// as unreadable.
int wholeOr(const QString &text, int fallback)
{
    const auto number = parseWholeNumber(toStd(text));
    if (!number || *number < -kMinutesPerDay * 1000 || *number > kMinutesPerDay * 1000)
        return fallback;
    return int(*number);
}

// The JSON form, written into either writer of json_writers.h.
template <class Writer> void writeBlock(const ManualProgramBlock &block, Writer &out)
{
    out.beginObject();
    out.key(kId);
    out.text(block.id);
    out.key(kDayName);
    out.text(block.dayName);
    out.key(kStartTime);
    out.text(block.startTime);
    out.key(kDurationMinutes);
    out.integer(block.durationMinutes);
    out.key(kLessonName);
    out.text(block.lessonName);
    out.key(kTopicName);
    out.text(block.topicName);
    out.key(kStudyType);
    out.text(block.studyType);
    // A target of zero or less means none; writing it would read back as none.
    if (block.questionTarget && *block.questionTarget > 0) {
        out.key(kQuestionTarget);
        out.integer(*block.questionTarget);
    }
    out.key(kNote);
    out.text(block.note);
    out.endObject();
}

} // namespace

ManualProgramBlock ManualProgramBlock::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    ManualProgramBlock out;
    const Json *id = find(json, kId);
    // The clock is read only when the id is missing.
    out.id = isMissing(id) ? microsId(clock.now()) : text(id);
    out.dayName = text(find(json, kDayName), out.dayName);
    out.startTime = text(find(json, kStartTime), out.startTime);
    // A number too large for int leaves the default duration; zero and negative ones pass, and
    // endTime copes with them.
    out.durationMinutes = nullableInt32(find(json, kDurationMinutes)).value_or(out.durationMinutes);
    // The alternative keys are only read; writeBlock uses the first name of each group.
    out.lessonName = text(firstPresent(json, {kLessonName, "lesson"}), out.lessonName);
    out.topicName = text(firstPresent(json, {kTopicName, "topic"}));
    out.studyType = text(firstPresent(json, {kStudyType, "workType"}), out.studyType);
    out.questionTarget =
        positiveInt(firstPresent(json, {kQuestionTarget, "questionCount", "targetQuestions"}));
    out.note = text(find(json, kNote));
    return out;
}

Json ManualProgramBlock::toJson() const
{
    jsonio::TreeWriter out;
    writeBlock(*this, out);
    return out.take();
}

void ManualProgramBlock::writeJson(jsonio::TextWriter &out) const { writeBlock(*this, out); }

QString ManualProgramBlock::endTime() const
{
    const QStringList pieces = startTime.split(u':');
    // Hours are not limited to 0 to 23, since the wrap below handles them. "10" without a colon
    // means minute 0.
    const int hour = wholeOr(pieces.value(0), 9);
    const int minute = pieces.size() > 1 ? wholeOr(pieces.value(1), 0) : 0;
    // Summed as long long because a large duration plus the start could overflow int.
    const long long total = (long long)hour * 60 + minute + durationMinutes;
    // The second step lifts a negative remainder into the day. "23:30" plus 60 minutes is 1470,
    // which wraps to 30, "00:30"; "09:00" minus 600 is -60, which becomes 1380, "23:00".
    const int end = int(((total % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay);
    return QStringLiteral("%1:%2").arg(end / 60, 2, 10, QChar(u'0')).arg(end % 60, 2, 10, QChar(u'0'));
}
