#include "models/coach_resource.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Key names of the resource's JSON form.
constexpr std::string_view kId = "id";
constexpr std::string_view kName = "name";
constexpr std::string_view kPublisher = "publisher";
constexpr std::string_view kExamType = "examType";
constexpr std::string_view kLessonName = "lessonName";
constexpr std::string_view kType = "type";
constexpr std::string_view kUnit = "unit";
constexpr std::string_view kTotalUnits = "totalUnits";
constexpr std::string_view kIsSystem = "isSystem";
constexpr std::string_view kEditionYear = "editionYear";
constexpr std::string_view kArchived = "archived";

// Key names of the progress record's JSON form.
constexpr std::string_view kStudentId = "studentId";
constexpr std::string_view kResourceId = "resourceId";
constexpr std::string_view kCompletedUnits = "completedUnits";
constexpr std::string_view kStatus = "status";
constexpr std::string_view kWeeklyTargetStart = "weeklyTargetStart";
constexpr std::string_view kWeeklyTargetEnd = "weeklyTargetEnd";
constexpr std::string_view kTargetDate = "targetDate";
constexpr std::string_view kNextCheckDate = "nextCheckDate";
constexpr std::string_view kNote = "note";
constexpr std::string_view kCreatedAt = "createdAt";
constexpr std::string_view kUpdatedAt = "updatedAt";

// Flags are set only by a JSON true; the text "true" is no flag.
bool flag(const Json *value)
{
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

QString idFromClock(const DateTime &now)
{
    return QString::number(now.epochMicros());
}

struct BuiltIn {
    QStringView idPart;
    QStringView name;
    QStringView examType;
    QStringView lessonName;
    int totalUnits;
};

constexpr std::array<BuiltIn, 15> kBuiltIns{{
    {u"tyt-biyoloji", u"Dört Dörtlük TYT Biyoloji Konu Pekiştirme Testleri", u"TYT", u"Biyoloji", 72},
    {u"tyt-kimya", u"Dört Dörtlük TYT Kimya Konu Pekiştirme Testleri", u"TYT", u"Kimya", 48},
    {u"tyt-tarih", u"Dört Dörtlük TYT Tarih Konu Pekiştirme Testleri", u"TYT", u"Tarih", 76},
    {u"ayt-fizik", u"Dört Dörtlük AYT Fizik Konu Pekiştirme Testleri", u"AYT", u"Fizik", 104},
    {u"12-biyoloji", u"Dört Dörtlük 12. Sınıf Biyoloji Konu Pekiştirme Testleri", u"AYT", u"Biyoloji", 20},
    {u"12-kimya", u"Dört Dörtlük 12. Sınıf Kimya Konu Pekiştirme Testleri", u"AYT", u"Kimya", 16},
    {u"tyt-turkce", u"Dört Dörtlük TYT Türkçe Konu Pekiştirme Testleri", u"TYT", u"Türkçe", 52},
    {u"tyt-matematik", u"Dört Dörtlük TYT Matematik Konu Pekiştirme Testleri", u"TYT", u"Matematik", 100},
    {u"tyt-fizik", u"Dört Dörtlük TYT Fizik Konu Pekiştirme Testleri", u"TYT", u"Fizik", 48},
    {u"tyt-cografya", u"Dört Dörtlük TYT Coğrafya Konu Pekiştirme Testleri", u"TYT", u"Coğrafya", 72},
    {u"tyt-felsefe", u"Dört Dörtlük TYT Felsefe Konu Pekiştirme Testleri", u"TYT", u"Felsefe", 68},
    {u"ayt-biyoloji", u"Dört Dörtlük AYT Biyoloji Konu Pekiştirme Testleri", u"AYT", u"Biyoloji", 84},
    {u"ayt-tarih", u"Dört Dörtlük AYT Tarih Konu Pekiştirme Testleri", u"AYT", u"Tarih", 104},
    {u"ayt-cografya", u"Dört Dörtlük AYT Coğrafya Konu Pekiştirme Testleri", u"AYT", u"Coğrafya", 72},
    {u"12-matematik", u"Dört Dörtlük 12. Sınıf Matematik Konu Pekiştirme Testleri", u"AYT", u"Matematik", 28},
}};

} // namespace

QString CoachResource::totalLabel() const
{
    if (!totalUnits)
        return u"Toplam belirtilmedi"_s;
    return QString::number(*totalUnits) + u' ' + CoachResourceUnitInfo::labelLower(unit);
}

CoachResource CoachResource::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    CoachResource out;
    out.id = text(find(json, kId), idFromClock(clock.now()));
    out.name = text(find(json, kName));
    out.publisher = text(find(json, kPublisher));
    out.examType = text(find(json, kExamType), u"TYT"_s);
    out.lessonName = text(find(json, kLessonName));
    out.type = CoachResourceTypeInfo::fromJson(find(json, kType), CoachResourceType::questionBank);
    out.unit = CoachResourceUnitInfo::fromJson(find(json, kUnit), CoachResourceUnit::test);
    out.totalUnits = nullableInt32(find(json, kTotalUnits));
    out.isSystem = flag(find(json, kIsSystem));
    out.editionYear = nullableInt32(find(json, kEditionYear));
    out.archived = flag(find(json, kArchived));
    return out;
}

Json CoachResource::toJson() const
{
    using namespace jsonio;
    Json out = Json::object();
    out[kId] = value(id);
    out[kName] = value(name);
    out[kPublisher] = value(publisher);
    out[kExamType] = value(examType);
    out[kLessonName] = value(lessonName);
    out[kType] = value(CoachResourceTypeInfo::name(type));
    out[kUnit] = value(CoachResourceUnitInfo::name(unit));
    out[kTotalUnits] = integer(totalUnits);
    out[kIsSystem] = isSystem;
    out[kEditionYear] = integer(editionYear);
    out[kArchived] = archived;
    return out;
}

bool StudentResourceProgress::isOverdue(const Clock &clock) const
{
    if (!targetDate || status == StudentResourceStatus::completed)
        return false;
    return targetDate->toLocal().startOfDay() < clock.now().toLocal().startOfDay();
}

double StudentResourceProgress::progressFor(const CoachResource &resource) const
{
    if (!resource.totalUnits || *resource.totalUnits <= 0)
        return 0;
    return std::clamp(double(completedUnits) / double(*resource.totalUnits), 0.0, 1.0);
}

StudentResourceProgress StudentResourceProgress::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const DateTime now = clock.now();
    StudentResourceProgress out;
    out.id = text(find(json, kId), idFromClock(now));
    out.studentId = text(find(json, kStudentId));
    out.resourceId = text(find(json, kResourceId));
    out.completedUnits = int32(find(json, kCompletedUnits));
    out.status = StudentResourceStatusInfo::fromJson(find(json, kStatus), StudentResourceStatus::notStarted);
    out.weeklyTargetStart = nullableInt32(find(json, kWeeklyTargetStart));
    out.weeklyTargetEnd = nullableInt32(find(json, kWeeklyTargetEnd));
    out.targetDate = date(find(json, kTargetDate));
    out.nextCheckDate = date(find(json, kNextCheckDate));
    out.note = text(find(json, kNote));
    out.archived = flag(find(json, kArchived));
    out.createdAt = date(find(json, kCreatedAt)).value_or(now);
    out.updatedAt = date(find(json, kUpdatedAt)).value_or(now);
    return out;
}

Json StudentResourceProgress::toJson() const
{
    using namespace jsonio;
    Json out = Json::object();
    out[kId] = value(id);
    out[kStudentId] = value(studentId);
    out[kResourceId] = value(resourceId);
    out[kCompletedUnits] = integer(completedUnits);
    out[kStatus] = value(StudentResourceStatusInfo::name(status));
    out[kWeeklyTargetStart] = integer(weeklyTargetStart);
    out[kWeeklyTargetEnd] = integer(weeklyTargetEnd);
    out[kTargetDate] = date(targetDate);
    out[kNextCheckDate] = date(nextCheckDate);
    out[kNote] = value(note);
    out[kArchived] = archived;
    out[kCreatedAt] = date(createdAt);
    out[kUpdatedAt] = date(updatedAt);
    return out;
}

namespace {

template <class T>
std::optional<T> patched(const std::optional<T> &current, const std::optional<T> &given, bool clear)
{
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace

StudentResourceProgress StudentResourceProgress::copyWith(const Patch &patch, const Clock &clock) const
{
    StudentResourceProgress out = *this;
    out.completedUnits = patch.completedUnits.value_or(completedUnits);
    out.status = patch.status.value_or(status);
    out.weeklyTargetStart = patched(weeklyTargetStart, patch.weeklyTargetStart, patch.clearWeeklyTargetStart);
    out.weeklyTargetEnd = patched(weeklyTargetEnd, patch.weeklyTargetEnd, patch.clearWeeklyTargetEnd);
    out.targetDate = patched(targetDate, patch.targetDate, patch.clearTargetDate);
    out.nextCheckDate = patched(nextCheckDate, patch.nextCheckDate, patch.clearNextCheckDate);
    out.note = patch.note.value_or(note);
    out.archived = patch.archived.value_or(archived);
    out.updatedAt = clock.now();
    return out;
}

const QList<CoachResource> &builtInResources()
{
    static const QList<CoachResource> resources = [] {
        QList<CoachResource> out;
        for (const BuiltIn &row : kBuiltIns) {
            CoachResource resource;
            resource.id = kBuiltInResourceIdPrefix.toString() + row.idPart.toString();
            resource.name = row.name.toString();
            resource.publisher = u"Millî Eğitim Bakanlığı"_s;
            resource.examType = row.examType.toString();
            resource.lessonName = row.lessonName.toString();
            resource.type = CoachResourceType::questionBank;
            resource.unit = CoachResourceUnit::test;
            resource.totalUnits = row.totalUnits;
            resource.isSystem = true;
            out.append(resource);
        }
        return out;
    }();
    return resources;
}

bool isBuiltInResourceId(const QString &id)
{
    const auto &all = builtInResources();
    return std::any_of(all.begin(), all.end(),
                       [&](const CoachResource &resource) { return resource.id == id; });
}
