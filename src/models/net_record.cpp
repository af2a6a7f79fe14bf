#include "models/net_record.h"

#include "models/exam_analysis.h"
#include "models/record_json.h"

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
    Json out = Json::object();
    out[kCorrect] = correct;
    out[kWrong] = wrong;
    out[kBlank] = blank;
    out[kNet] = jsonio::finiteReal(net);
    return out;
}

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
    using namespace jsonio;
    Json out = Json::object();
    out[kId] = value(id);
    out[kExamType] = value(examType);
    out[kField] = value(field);
    out[kDate] = jsonio::date(date);
    out[kScores] = finiteRealObject(scores);
    out[kDetails] = objectOf(details, [](const NetLessonResult &result) { return result.toJson(); });
    out[kNote] = value(note);
    return out;
}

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
