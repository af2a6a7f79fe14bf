#include "models/net_record.h"

#include "models/exam_analysis.h"
#include "models/record_json.h"

#include "base/json_writers.h"

#include <algorithm>

namespace {

constexpr auto kCorrect = "correct";
constexpr auto kWrong = "wrong";
constexpr auto kBlank = "blank";
constexpr auto kNet = "net";

constexpr auto kId = "id";
constexpr auto kExamType = "examType";
constexpr auto kField = "field";
constexpr auto kDate = "date";
constexpr auto kScores = "scores";
constexpr auto kDetails = "details";
constexpr auto kNote = "note";

OrderedMap<NetLessonResult> readDetails(const Json *value)
{
    OrderedMap<NetLessonResult> out;
    if (value == nullptr || !value->is_object())
        return out;
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (!it.value().is_object())
            jsonio::failType(kDetails, u"ders sonuçları nesnesi");
        out.insert(toQString(it.key()), NetLessonResult::fromJson(it.value()));
    }
    return out;
}

// The JSON forms, written into either writer of json_writers.h.
template <class Writer> void writeLessonResult(const NetLessonResult &result, Writer &out)
{
    out.beginObject();
    out.key(kCorrect);
    out.integer(result.correct);
    out.key(kWrong);
    out.integer(result.wrong);
    out.key(kBlank);
    out.integer(result.blank);
    out.key(kNet);
    jsonio::finiteReal(out, result.net);
    out.endObject();
}

template <class Writer> void writeNetRecord(const NetRecord &record, Writer &out)
{
    out.beginObject();
    out.key(kId);
    out.text(record.id);
    out.key(kExamType);
    out.text(record.examType);
    out.key(kField);
    out.text(record.field);
    out.key(kDate);
    out.date(record.date);
    out.key(kScores);
    out.object(record.scores, [](auto &writer, double net) { jsonio::finiteReal(writer, net); });
    out.key(kDetails);
    out.object(record.details, [](auto &writer, const NetLessonResult &result) { writer.record(result); });
    out.key(kNote);
    out.text(record.note);
    out.endObject();
}

} // namespace

NetLessonResult NetLessonResult::fromJson(const Json &json)
{
    using namespace jsonio;
    NetLessonResult out;
    out.correct = nullableInt32(find(json, kCorrect)).value_or(0);
    out.wrong = nullableInt32(find(json, kWrong)).value_or(0);
    out.blank = nullableInt32(find(json, kBlank)).value_or(0);
    out.net = toDouble(find(json, kNet), 0);
    return out;
}

Json NetLessonResult::toJson() const
{
    jsonio::TreeWriter out;
    writeLessonResult(*this, out);
    return out.take();
}

void NetLessonResult::writeJson(jsonio::TextWriter &out) const { writeLessonResult(*this, out); }

NetRecord NetRecord::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    NetRecord out;
    const Json *id = find(json, kId);
    const auto date = jsonio::date(find(json, kDate));
    const DateTime now = (isMissing(id) || !date) ? clock.now() : DateTime();
    out.id = isMissing(id) ? microsId(now) : text(id);
    out.examType = text(find(json, kExamType), out.examType);
    out.field = textForm(find(json, kField));
    out.date = date.value_or(now);
    out.scores = doubleMap(strictObject(json, kScores));
    out.details = readDetails(find(json, kDetails));
    out.note = text(find(json, kNote));
    return out;
}

Json NetRecord::toJson() const
{
    jsonio::TreeWriter out;
    writeNetRecord(*this, out);
    return out.take();
}

void NetRecord::writeJson(jsonio::TextWriter &out) const { writeNetRecord(*this, out); }

double NetRecord::totalNet() const
{
    double sum = 0;
    for (const auto &[lesson, net] : scores)
        sum += net;
    return sum;
}

QString NetRecord::examDisplayName() const
{
    return examDisplayNameFor(examType, field);
}

QList<NetRecord> newestFirst(QList<NetRecord> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const NetRecord &a, const NetRecord &b) { return a.date > b.date; });
    return records;
}
