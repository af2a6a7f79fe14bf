#include "models/preference_records.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr std::string_view kProfile = "profile";
constexpr std::string_view kPreferenceList = "preferenceList";
constexpr std::string_view kStudentId = "studentId";
constexpr std::string_view kExamYear = "examYear";
constexpr std::string_view kRankings = "rankings";
constexpr std::string_view kId = "id";
constexpr std::string_view kName = "name";
constexpr std::string_view kCreatedAt = "createdAt";
constexpr std::string_view kItems = "items";
constexpr std::string_view kProgramCode = "programCode";
constexpr std::string_view kNote = "note";

QString newListId(const DateTime &now)
{
    return u"preference-"_s + QString::number(now.epochMicros());
}

} // namespace

PreferenceRankings::PreferenceRankings(std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries)
        insert(entry.first, entry.second);
}

std::optional<int> PreferenceRankings::value(YksScoreType type) const
{
    for (const Entry &entry : m_entries)
        if (entry.first == type)
            return entry.second;
    return std::nullopt;
}

void PreferenceRankings::insert(YksScoreType type, int rank)
{
    for (Entry &entry : m_entries) {
        if (entry.first == type) {
            entry.second = rank;
            return;
        }
    }
    m_entries.append({type, rank});
}

void PreferenceRankings::remove(YksScoreType type)
{
    m_entries.removeIf([type](const Entry &entry) { return entry.first == type; });
}

PreferenceStudentProfile PreferenceStudentProfile::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    PreferenceStudentProfile out;
    out.studentId = text(find(json, kStudentId));
    out.examYear = int32(find(json, kExamYear), clock.now().toLocal().year());
    if (const Json *rankings = find(json, kRankings); rankings != nullptr && rankings->is_object()) {
        for (auto it = rankings->begin(); it != rankings->end(); ++it) {
            const auto type = YksScoreTypeInfo::fromName(toQString(it.key()));
            const auto rank = nullableInt32(&it.value());
            if (type && rank)
                out.rankings.insert(*type, *rank);
        }
    }
    return out;
}

Json PreferenceStudentProfile::toJson() const
{
    Json ranks = Json::object();
    for (const auto &[type, rank] : rankings)
        ranks[toStd(YksScoreTypeInfo::name(type))] = rank;
    Json out = Json::object();
    out[kStudentId] = jsonio::value(studentId);
    out[kExamYear] = examYear;
    out[kRankings] = std::move(ranks);
    return out;
}

PreferenceStudentProfile PreferenceStudentProfile::copyWith(const Patch &patch) const
{
    PreferenceStudentProfile out = *this;
    out.examYear = patch.examYear.value_or(examYear);
    if (patch.rankings)
        out.rankings = *patch.rankings;
    return out;
}

PreferenceListItem PreferenceListItem::fromJson(const Json &json)
{
    return {jsonio::text(jsonio::find(json, kProgramCode)), jsonio::text(jsonio::find(json, kNote))};
}

Json PreferenceListItem::toJson() const
{
    Json out = Json::object();
    out[kProgramCode] = jsonio::value(programCode);
    out[kNote] = jsonio::value(note);
    return out;
}

QString StudentPreferenceList::defaultName(int year)
{
    return QString::number(year) + u" Tercih Listesi"_s;
}

StudentPreferenceList StudentPreferenceList::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const DateTime now = clock.now();
    StudentPreferenceList out;
    out.id = text(find(json, kId), newListId(now));
    out.studentId = text(find(json, kStudentId));
    out.name = text(find(json, kName), defaultName(now.toLocal().year()));
    out.createdAt = date(find(json, kCreatedAt)).value_or(now);
    out.items = list<PreferenceListItem>(find(json, kItems), &PreferenceListItem::fromJson);
    return out;
}

Json StudentPreferenceList::toJson() const
{
    Json itemArray = Json::array();
    for (const PreferenceListItem &item : items)
        itemArray.push_back(item.toJson());
    Json out = Json::object();
    out[kId] = jsonio::value(id);
    out[kStudentId] = jsonio::value(studentId);
    out[kName] = jsonio::value(name);
    out[kCreatedAt] = jsonio::date(createdAt);
    out[kItems] = std::move(itemArray);
    return out;
}

StudentPreferenceList StudentPreferenceList::copyWith(const QList<PreferenceListItem> &newItems) const
{
    StudentPreferenceList out = *this;
    out.items = newItems;
    return out;
}

PreferenceWorkspace PreferenceWorkspace::empty(const QString &studentId, const Clock &clock)
{
    // One reading of the clock serves the year, the id and the creation time.
    const DateTime now = clock.now();
    const int year = now.toLocal().year();
    PreferenceWorkspace out;
    out.profile.studentId = studentId;
    out.profile.examYear = year;
    out.preferenceList.id = newListId(now);
    out.preferenceList.studentId = studentId;
    out.preferenceList.name = StudentPreferenceList::defaultName(year);
    out.preferenceList.createdAt = now;
    return out;
}

PreferenceWorkspace PreferenceWorkspace::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const Json *profile = find(json, kProfile);
    const Json *preferenceList = find(json, kPreferenceList);
    const bool profileIsObject = profile != nullptr && profile->is_object();
    const bool listIsObject = preferenceList != nullptr && preferenceList->is_object();

    QString studentId;
    if (profileIsObject)
        studentId = text(find(*profile, kStudentId));
    else if (listIsObject)
        studentId = text(find(*preferenceList, kStudentId));

    const PreferenceWorkspace fresh = empty(studentId, clock);
    if (studentId.isEmpty())
        return fresh;
    PreferenceWorkspace out;
    out.profile = profileIsObject ? PreferenceStudentProfile::fromJson(*profile, clock) : fresh.profile;
    out.preferenceList =
        listIsObject ? StudentPreferenceList::fromJson(*preferenceList, clock) : fresh.preferenceList;
    return out;
}

Json PreferenceWorkspace::toJson() const
{
    Json out = Json::object();
    out[kProfile] = profile.toJson();
    out[kPreferenceList] = preferenceList.toJson();
    return out;
}

PreferenceWorkspace PreferenceWorkspace::copyWith(const Patch &patch) const
{
    return {patch.profile.value_or(profile), patch.preferenceList.value_or(preferenceList)};
}

std::optional<YearlyProgramStat> PreferenceProgram::latestStat() const
{
    if (stats.isEmpty())
        return std::nullopt;
    // max_element keeps the first of equal years.
    return *std::max_element(
        stats.begin(), stats.end(),
        [](const YearlyProgramStat &a, const YearlyProgramStat &b) { return a.year < b.year; });
}
