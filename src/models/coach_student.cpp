#include "models/coach_student.h"

#include "models/record_json.h"
#include "base/json_writers.h"
#include "catalog/exam_config_service.h"
#include "catalog/exam_curriculum_service.h"
#include "catalog/exam_topic_service.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto kId = "id";
constexpr auto kName = "name";
constexpr auto kExamType = "examType";
constexpr auto kExamYear = "examYear";
constexpr auto kCurriculumVersion = "curriculumVersion";
constexpr auto kSelectedField = "selectedField";
constexpr auto kGrade = "grade";
constexpr auto kNote = "note";
constexpr auto kTargetNet = "targetNet";
constexpr auto kTytTargetNet = "tytTargetNet";
constexpr auto kAytTargetNet = "aytTargetNet";
constexpr auto kDailyStudyHours = "dailyStudyHours";
constexpr auto kAvailableTimes = "availableTimes";
constexpr auto kStudyStyle = "studyStyle";
constexpr auto kSmartAnalysisNets = "smartAnalysisNets";
constexpr auto kTopicStatuses = "topicStatuses";
constexpr auto kNetRecords = "netRecords";
constexpr auto kExamAnalyses = "examAnalyses";
constexpr auto kManualBlocks = "manualBlocks";
constexpr auto kCoachNotes = "coachNotes";
constexpr auto kGeneratedPlan = "generatedPlan";
constexpr auto kCreatedAt = "createdAt";
constexpr auto kUpdatedAt = "updatedAt";

const QString kCombinedExam = u"TYT + AYT"_s;
const QString kTyt = u"TYT"_s;
const QString kAyt = u"AYT"_s;
const QString kNotStarted = u"Başlanmadı"_s;
const QString kCompleted = u"Tamamlandı"_s;

QStringList defaultAvailableTimes()
{
    return {u"Akşam"_s};
}

OrderedMap<QString> readTopicStatuses(const Json &json)
{
    OrderedMap<QString> out;
    const Json *statuses = jsonio::strictObject(json, kTopicStatuses);
    if (statuses == nullptr)
        return out;
    // A student has hundreds of topics. Distinct keys stay distinct as texts unless one of them is
    // no valid UTF-8 (read as a replacement character): only then is every key looked up.
    out.reserve(qsizetype(statuses->size()));
    bool replaced = false;
    for (auto it = statuses->begin(); it != statuses->end(); ++it) {
        const QString key = toQString(it.key());
        replaced = replaced || key.contains(QChar::ReplacementCharacter);
        out.appendNew(key, jsonio::text(&it.value()));
    }
    if (!replaced)
        return out;
    OrderedMap<QString> checked;
    for (auto it = statuses->begin(); it != statuses->end(); ++it)
        checked.insert(toQString(it.key()), jsonio::text(&it.value()));
    return checked;
}

// Nets that cannot be written (NaN, infinity) never enter the record.
OrderedMap<double> finiteNets(const OrderedMap<double> &nets)
{
    OrderedMap<double> out;
    for (const auto &[lesson, net] : nets)
        out.insert(lesson, finiteOr(net, 0));
    return out;
}

template <class Writer, class T> void writeRecords(Writer &out, const QList<T> &records)
{
    jsonio::writeList(out, records, [](auto &writer, const T &record) { writer.record(record); });
}

// The JSON form, written into either writer of json_writers.h.
template <class Writer> void writeStudent(const CoachStudent &student, Writer &out)
{
    out.beginObject();
    out.key(kId);
    out.text(student.id);
    out.key(kName);
    out.text(student.name);
    out.key(kExamType);
    out.text(student.examType);
    out.key(kExamYear);
    out.integer(student.examYear);
    out.key(kCurriculumVersion);
    out.text(student.curriculumKey());
    out.key(kSelectedField);
    out.text(student.selectedField);
    out.key(kGrade);
    out.text(student.grade);
    out.key(kNote);
    out.text(student.note);
    out.key(kTargetNet);
    jsonio::finiteReal(out, student.targetNet);
    out.key(kTytTargetNet);
    jsonio::finiteReal(out, student.tytTargetNet);
    out.key(kAytTargetNet);
    jsonio::finiteReal(out, student.aytTargetNet);
    out.key(kDailyStudyHours);
    jsonio::finiteReal(out, student.dailyStudyHours);
    // Blank entries would be dropped on reading; leaving them out keeps the text stable.
    out.key(kAvailableTimes);
    out.beginArray();
    bool anyTime = false;
    for (const QString &time : student.availableTimes) {
        if (time.trimmed().isEmpty())
            continue;
        out.text(time);
        anyTime = true;
    }
    if (!anyTime)
        for (const QString &time : defaultAvailableTimes())
            out.text(time);
    out.endArray();
    out.key(kStudyStyle);
    out.text(student.studyStyle);
    out.key(kSmartAnalysisNets);
    out.object(student.smartAnalysisNets, [](auto &writer, double net) { jsonio::finiteReal(writer, net); });
    out.key(kTopicStatuses);
    out.object(student.topicStatuses, [](auto &writer, const QString &status) { writer.text(status); });
    out.key(kNetRecords);
    writeRecords(out, student.netRecords);
    out.key(kExamAnalyses);
    writeRecords(out, student.examAnalyses);
    out.key(kManualBlocks);
    writeRecords(out, student.manualBlocks);
    out.key(kCoachNotes);
    writeRecords(out, student.coachNotes);
    out.key(kGeneratedPlan);
    if (student.generatedPlan)
        out.record(*student.generatedPlan);
    else
        out.null();
    out.key(kCreatedAt);
    out.date(student.createdAt);
    out.key(kUpdatedAt);
    out.date(student.updatedAt);
    out.endObject();
}

} // namespace

QString topicStorageKey(const QString &first, const QString &second)
{
    return first + u"::"_s + second;
}

CoachStudent CoachStudent::empty(const Clock &clock)
{
    const DateTime now = clock.now();
    CoachStudent out;
    out.id = jsonio::microsId(now);
    out.createdAt = now;
    out.updatedAt = now;
    return out;
}

CoachStudent CoachStudent::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const DateTime now = clock.now();
    const auto readWithClock = [&clock](auto reader) {
        return [&clock, reader](const Json &item) {
            return reader(item, clock);
        };
    };
    CoachStudent out;
    out.id = text(find(json, kId), microsId(now));
    out.name = text(find(json, kName));
    out.examType = text(find(json, kExamType), kTyt);
    out.examYear = nullableInt32(find(json, kExamYear));
    out.selectedField = textForm(find(json, kSelectedField));
    out.grade = text(find(json, kGrade));
    out.note = text(find(json, kNote));
    out.targetNet = toDouble(find(json, kTargetNet), 0);
    out.tytTargetNet = nullableDouble(find(json, kTytTargetNet));
    out.aytTargetNet = nullableDouble(find(json, kAytTargetNet));
    out.dailyStudyHours = toDouble(find(json, kDailyStudyHours), 3.0);
    out.availableTimes = stringList(find(json, kAvailableTimes), defaultAvailableTimes());
    out.studyStyle = text(find(json, kStudyStyle), out.studyStyle);
    out.smartAnalysisNets = doubleMap(find(json, kSmartAnalysisNets));
    out.topicStatuses = readTopicStatuses(json);
    out.netRecords = list<NetRecord>(find(json, kNetRecords), readWithClock(&NetRecord::fromJson));
    out.examAnalyses =
        list<ExamAnalysisRecord>(find(json, kExamAnalyses), readWithClock(&ExamAnalysisRecord::fromJson));
    out.manualBlocks =
        list<ManualProgramBlock>(find(json, kManualBlocks), readWithClock(&ManualProgramBlock::fromJson));
    out.coachNotes = list<CoachNote>(find(json, kCoachNotes), readWithClock(&CoachNote::fromJson));
    const Json *plan = find(json, kGeneratedPlan);
    if (plan != nullptr && plan->is_object())
        out.generatedPlan = WeeklyStudyPlan::fromJson(*plan, clock);
    out.createdAt = date(find(json, kCreatedAt)).value_or(now);
    out.updatedAt = date(find(json, kUpdatedAt)).value_or(now);
    return out;
}

Json CoachStudent::toJson() const
{
    jsonio::TreeWriter out;
    writeStudent(*this, out);
    return out.take();
}

void CoachStudent::writeJson(jsonio::TextWriter &out) const { writeStudent(*this, out); }

std::string CoachStudent::toJsonText() const
{
    jsonio::TextWriter out(64 * 1024);
    writeJson(out);
    return out.take();
}

CoachStudent CoachStudent::copyWith(const Changes &changes, const Clock &clock) const
{
    CoachStudent out = *this;
    const auto take = [](auto &field, const auto &change) {
        if (change)
            field = *change;
    };
    take(out.name, changes.name);
    take(out.examType, changes.examType);
    if (changes.examYear)
        out.examYear = changes.examYear;
    if (changes.clearSelectedField)
        out.selectedField.reset();
    else if (changes.selectedField)
        out.selectedField = changes.selectedField;
    take(out.grade, changes.grade);
    take(out.note, changes.note);
    if (changes.targetNet)
        out.targetNet = finiteOr(*changes.targetNet, targetNet);
    if (changes.dailyStudyHours)
        out.dailyStudyHours = finiteOr(*changes.dailyStudyHours, dailyStudyHours);
    take(out.availableTimes, changes.availableTimes);
    take(out.studyStyle, changes.studyStyle);
    if (changes.smartAnalysisNets)
        out.smartAnalysisNets = finiteNets(*changes.smartAnalysisNets);
    take(out.topicStatuses, changes.topicStatuses);
    take(out.netRecords, changes.netRecords);
    take(out.examAnalyses, changes.examAnalyses);
    take(out.manualBlocks, changes.manualBlocks);
    take(out.coachNotes, changes.coachNotes);
    if (changes.generatedPlan)
        out.generatedPlan = changes.generatedPlan;
    out.updatedAt = clock.now();
    return out;
}

QStringList CoachStudent::examLessonNames() const
{
    QStringList out;
    for (const ExamLessonConfig &lesson :
         ExamConfigService::getLessonsForExamAndField(examType, selectedField))
        out.append(lesson.name);
    return out;
}

std::pair<QString, QString> CoachStudent::rawExamAndLesson(const QString &lessonName) const
{
    if (lessonName.startsWith(u"TYT "_s))
        return {kTyt, lessonName.mid(4)};
    if (lessonName.startsWith(u"AYT "_s))
        return {kAyt, lessonName.mid(4)};
    return {examType == kCombinedExam ? kTyt : examType, lessonName};
}

QStringList CoachStudent::topicsForLesson(const QString &lessonName) const
{
    auto [exam, lesson] = rawExamAndLesson(lessonName);
    if (exam == kAyt && lesson == u"Felsefe"_s)
        lesson = u"Felsefe Grubu"_s;
    return ExamTopicService::getTopics(exam, lesson, usesMaarif2028());
}

QString CoachStudent::topicStatus(const QString &lessonName, const QString &topicName) const
{
    return topicStatuses.value(topicStorageKey(lessonName, topicName), kNotStarted);
}

QString CoachStudent::displayExamName() const
{
    if ((examType == kAyt || examType == kCombinedExam) && selectedField && !selectedField->isEmpty())
        return examType + u' ' + *selectedField;
    return examType;
}

QList<NetRecord> CoachStudent::netRecordsFor(const QString &exam) const
{
    QList<NetRecord> out;
    for (const NetRecord &record : netRecords)
        if (record.examType == exam && (exam != kAyt || record.field == selectedField))
            out.append(record);
    return out;
}

std::optional<NetRecord> CoachStudent::latestRecordFor(const QString &exam) const
{
    // The sort is stable, so of records of the same date the first in the list wins.
    const QList<NetRecord> records = newestFirst(netRecordsFor(exam));
    if (records.isEmpty())
        return std::nullopt;
    return records.first();
}

OrderedMap<double> CoachStudent::emptyNetsForExam() const
{
    OrderedMap<double> out;
    for (const QString &lesson : examLessonNames())
        out.insert(lesson, 0);
    return out;
}

OrderedMap<double> CoachStudent::currentNets() const
{
    if (examType == kCombinedExam) {
        OrderedMap<double> out = emptyNetsForExam();
        for (const QString &part : {kTyt, kAyt})
            if (const auto record = latestRecordFor(part))
                for (const auto &[lesson, net] : record->scores)
                    out.insert(part + u' ' + lesson, net);
        return out;
    }
    if (const auto record = latestRecordFor(examType))
        return record->scores;
    return emptyNetsForExam();
}

std::optional<NetRecord> CoachStudent::previousNet() const
{
    if (netRecords.size() < 2)
        return std::nullopt;
    return newestFirst(netRecords).at(1);
}

ExamCurriculumVersion CoachStudent::curriculumVersion() const
{
    return ExamCurriculumService::versionFor(examType, examYear);
}

bool CoachStudent::usesMaarif2028() const
{
    return curriculumVersion() == ExamCurriculumVersion::maarif2028;
}

QString CoachStudent::curriculumKey() const
{
    return ExamCurriculumService::keyFor(examType, examYear);
}

OrderedMap<bool> CoachStudent::lessonTopicsCompleted() const
{
    OrderedMap<bool> out;
    for (const QString &lesson : examLessonNames()) {
        const QStringList topics = topicsForLesson(lesson);
        bool completed = !topics.isEmpty();
        for (const QString &topic : topics)
            completed = completed && topicStatus(lesson, topic) == kCompleted;
        out.insert(lesson, completed);
    }
    return out;
}

UserStudyProfile
CoachStudent::toStudyProfile(const std::optional<OrderedMap<double>> &currentNetsOverride) const
{
    UserStudyProfile out;
    out.examType = examType;
    out.selectedField = selectedField;
    out.targetNet = targetNet;
    out.tytTargetNet = tytTargetNet;
    out.aytTargetNet = aytTargetNet;
    out.currentNets = currentNetsOverride ? finiteNets(*currentNetsOverride) : currentNets();
    out.dailyStudyHours = dailyStudyHours;
    out.availableTimes = availableTimes;
    out.studyStyle = studyStyle;
    out.lessonTopicsCompleted = lessonTopicsCompleted();
    return out;
}
