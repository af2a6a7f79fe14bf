#include "store/backend_rows.h"

#include "backend/backend_client.h"
#include "base/json_writers.h"
#include "models/coach_student.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace backendrows {

namespace {

const QString kCompleted = u"Tamamlandı"_s;
const QString kStudying = u"Çalışılıyor"_s;
const QString kReview = u"Tekrar"_s;
const QString kNotStarted = u"Başlanmadı"_s;
const QString kCloudCompleted = u"completed"_s;
const QString kCloudStudying = u"studying"_s;
const QString kCloudNotStarted = u"not_started"_s;

// A record value as it stands in the record's JSON form; a missing key is written as null.
Json valueOf(const Json &object, const char *key)
{
    const Json *found = jsonio::find(object, key);
    return found != nullptr ? *found : Json(nullptr);
}

bool isSetFlag(const Json &topic, const char *key)
{
    const Json *flag = jsonio::find(topic, key);
    return flag != nullptr && flag->is_boolean() && flag->get<bool>();
}

const Json *listOf(const Json &object, const char *key)
{
    const Json *found = jsonio::find(object, key);
    return found != nullptr && found->is_array() ? found : nullptr;
}

// One column of a table and the key of the record's JSON form it holds. A column without a key is
// filled by its writer (the owner, a count, a stamp) and not read back.
struct Column {
    const char *column;
    const char *key;
};

constexpr Column kStudentColumns[] = {
    {"id", "id"}, {"coach_id", nullptr}, {"name", "name"}, {"exam_type", "examType"}, {"exam_year", "examYear"},
    {"curriculum_version", "curriculumVersion"}, {"selected_field", "selectedField"}, {"grade", "grade"},
    {"note", "note"}, {"target_net", "targetNet"}, {"tyt_target_net", "tytTargetNet"},
    {"ayt_target_net", "aytTargetNet"}, {"daily_study_hours", "dailyStudyHours"},
    {"available_times", "availableTimes"}, {"smart_analysis_nets", "smartAnalysisNets"},
    {"topic_statuses", "topicStatuses"}, {"generated_plan", "generatedPlan"}, {"created_at", "createdAt"},
    {"updated_at", "updatedAt"},
};
constexpr Column kNetRecordColumns[] = {
    {"id", "id"}, {"student_id", nullptr}, {"exam_type", "examType"}, {"selected_field", "field"},
    {"exam_date", "date"}, {"scores", "scores"}, {"details", "details"}, {"total_net", nullptr}, {"note", "note"},
};
constexpr Column kAnalysisColumns[] = {
    {"id", "id"}, {"student_id", nullptr}, {"exam_type", "examType"}, {"selected_field", "field"},
    {"analysis_date", "createdAt"}, {"lessons", "lessons"}, {"selected_topic_count", nullptr},
    {"total_issue_count", nullptr},
};
constexpr Column kCoachNoteColumns[] = {
    {"id", "id"}, {"student_id", nullptr}, {"title", "title"}, {"description", "description"},
    {"category", "category"}, {"priority", "priority"}, {"reminder_at", "reminderAt"}, {"repeat_type", "repeat"},
    {"completed_at", "completedAt"}, {"created_at", "createdAt"}, {"updated_at", "updatedAt"},
};
constexpr Column kAppointmentColumns[] = {
    {"id", "id"}, {"student_id", "studentId"}, {"title", "title"}, {"note", "note"}, {"start_at", "startAt"},
    {"end_at", "endAt"}, {"status", "status"}, {"recurrence", "recurrence"},
    {"recurrence_end_date", "recurrenceEndDate"}, {"recurrence_exceptions", "recurrenceExceptions"},
    {"created_at", "createdAt"}, {"updated_at", "updatedAt"},
};
constexpr Column kResourceColumns[] = {
    {"id", "id"}, {"coach_id", nullptr}, {"name", "name"}, {"publisher", "publisher"}, {"exam_type", "examType"},
    {"lesson_name", "lessonName"}, {"resource_type", "type"}, {"unit_type", "unit"}, {"total_units", "totalUnits"},
    {"edition_year", "editionYear"}, {"archived", "archived"}, {"updated_at", nullptr},
};
constexpr Column kProgressColumns[] = {
    {"id", "id"}, {"student_id", "studentId"}, {"resource_id", "resourceId"},
    {"completed_units", "completedUnits"}, {"status", "status"}, {"weekly_target_start", "weeklyTargetStart"},
    {"weekly_target_end", "weeklyTargetEnd"}, {"target_date", "targetDate"}, {"next_check_date", "nextCheckDate"},
    {"note", "note"}, {"archived", "archived"}, {"created_at", "createdAt"}, {"updated_at", "updatedAt"},
};
constexpr Column kWorkspaceColumns[] = {
    {"id", nullptr}, {"student_id", nullptr}, {"profile_data", "profile"}, {"list_data", "preferenceList"},
    {"updated_at", nullptr},
};

// The row of a record: every column in the table's order, a missing record value as null. The
// writer's own columns start as null and keep their place when the writer fills them.
template <std::size_t N> Json rowOf(const Json &record, const Column (&columns)[N])
{
    Json row = Json::object();
    for (const Column &column : columns)
        row[column.column] = column.key != nullptr ? valueOf(record, column.key) : Json(nullptr);
    return row;
}

// The record's JSON form of a row: each read column's value as it came, a missing column as null.
Json *findMutable(Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Values are moved out of the row, which a reader owns: loads read thousands of rows.
template <std::size_t N> Json recordOf(Json &row, const Column (&columns)[N])
{
    Json record = Json::object();
    for (const Column &column : columns) {
        if (column.key == nullptr)
            continue;
        Json *value = findMutable(row, column.column);
        record[column.key] = value != nullptr ? std::move(*value) : Json(nullptr);
    }
    return record;
}

} // namespace

// --- Writers -------------------------------------------------------------------------------------

namespace {

// The columns the writers of a student's programme and topic rows fill; the programme row's id is
// its student's.
constexpr Column kWeeklyProgramColumns[] = {
    {"id", "id"},       {"student_id", "id"},      {"program_type", nullptr},
    {"title", nullptr}, {"program_data", nullptr}, {"is_active", nullptr},
};
constexpr Column kTopicProgressColumns[] = {
    {"student_id", nullptr}, {"lesson_name", nullptr}, {"topic_name", nullptr}, {"status", nullptr},
};

// Where the writers below take a record's values from, each into a writer of json_writers.h:
// the record's JSON form as a tree ...
class TreeForm {
public:
    explicit TreeForm(const Json &form) : m_form(form) {}

    // The value of the key as it stands in the form, null where the form has none.
    template <class Writer> void write(Writer &out, const char *key) const
    {
        const Json *found = jsonio::find(m_form, key);
        if (found != nullptr)
            out.json(*found);
        else
            out.null();
    }
    bool isObject(const char *key) const
    {
        const Json *found = jsonio::find(m_form, key);
        return found != nullptr && found->is_object();
    }
    // Whether the value is a list, and one with items.
    bool isList(const char *key) const { return listOf(m_form, key) != nullptr; }
    bool isFilledList(const char *key) const
    {
        const Json *list = listOf(m_form, key);
        return list != nullptr && !list->empty();
    }

private:
    const Json &m_form;
};

// ... or the text of that form, where a value is the text of its member.
class TextForm {
public:
    // `object` is one of the objects of the text's outline.
    TextForm(std::string_view text, const jsonio::TextOutline::Object &object)
        : m_text(text), m_object(object)
    {
    }

    void write(jsonio::TextWriter &out, const char *key) const
    {
        if (const auto value = member(key))
            out.valueText(*value);
        else
            out.null();
    }
    bool isObject(const char *key) const { return startsWith(key, '{'); }
    bool isList(const char *key) const { return startsWith(key, '['); }
    bool isFilledList(const char *key) const
    {
        const auto value = member(key);
        return value && value->size() > 2 && value->front() == '[';
    }

private:
    std::optional<std::string_view> member(const char *key) const
    {
        const auto span = jsonio::TextOutline::member(m_object, key);
        if (!span)
            return std::nullopt;
        return m_text.substr(span->at, span->length);
    }
    bool startsWith(const char *key, char first) const
    {
        const auto value = member(key);
        return value && !value->empty() && value->front() == first;
    }

    std::string_view m_text;
    const jsonio::TextOutline::Object &m_object;
};

// ... or none, for a row whose every column its writer fills.
struct NoValues {
    template <class Writer> void write(Writer &, const char *) const {}
};

// The row of a record: every column in the table's order, a keyed column holding its key's value
// in the record's form (null where the form has none), the others written by fill(column).
template <class Writer, class Form, std::size_t N, class Fill>
void writeRow(Writer &out, const Form &record, const Column (&columns)[N], Fill fill)
{
    out.beginObject();
    for (const Column &column : columns) {
        out.key(column.column);
        if (column.key != nullptr)
            record.write(out, column.key);
        else
            fill(std::string_view(column.column));
    }
    out.endObject();
}

template <class Writer, class Form>
void writeStudentRow(Writer &out, const Form &student, const QString &coachId)
{
    writeRow(out, student, kStudentColumns, [&](std::string_view) { out.text(coachId); });
}

// `total` is the sum of the record's nets.
template <class Writer, class Form>
void writeNetRecordRow(Writer &out, const QString &studentId, const Form &record, double total)
{
    writeRow(out, record, kNetRecordColumns, [&](std::string_view column) {
        if (column == "student_id")
            out.text(studentId);
        else
            out.real(total);
    });
}

template <class Writer, class Form>
void writeAnalysisRow(Writer &out, const QString &studentId, const Form &analysis,
                      const ExamAnalysisRecord::WrittenTopics &topics)
{
    writeRow(out, analysis, kAnalysisColumns, [&](std::string_view column) {
        if (column == "student_id")
            out.text(studentId);
        else if (column == "selected_topic_count")
            out.integer(topics.topics);
        else
            out.integer(topics.issues);
    });
}

template <class Writer, class Form>
void writeCoachNoteRow(Writer &out, const QString &studentId, const Form &note)
{
    writeRow(out, note, kCoachNoteColumns, [&](std::string_view) { out.text(studentId); });
}

// A topic status key splits at its first "::"; a key without one is a topic of "Genel".
template <class Writer>
void writeTopicProgressRow(Writer &out, const QString &studentId, QStringView topicKey, const QString &status)
{
    const qsizetype at = topicKey.indexOf(u"::");
    writeRow(out, NoValues(), kTopicProgressColumns, [&](std::string_view column) {
        if (column == "student_id")
            out.text(studentId);
        else if (column == "lesson_name")
            out.text(at < 0 ? QStringView(u"Genel") : topicKey.left(at));
        else if (column == "topic_name")
            out.text(at < 0 ? topicKey : topicKey.mid(at + 2));
        else
            out.text(topicStatusToCloud(status));
    });
}

// The programme row of a student that has a plan or a manual block: its `program_data` holds both,
// the plan as null when it has none.
template <class Form> bool hasProgram(const Form &student)
{
    return student.isObject("generatedPlan") || student.isFilledList("manualBlocks");
}

template <class Writer, class Form> void writeWeeklyProgramRow(Writer &out, const Form &student)
{
    writeRow(out, student, kWeeklyProgramColumns, [&](std::string_view column) {
        if (column == "program_type") {
            out.text(student.isFilledList("manualBlocks") ? QStringView(u"manual") : QStringView(u"smart"));
        } else if (column == "title") {
            out.text(QStringView(u"Haftalık Ders Programı"));
        } else if (column == "program_data") {
            out.beginObject();
            out.key("generatedPlan");
            if (student.isObject("generatedPlan"))
                student.write(out, "generatedPlan");
            else
                out.null();
            out.key("manualBlocks");
            if (student.isList("manualBlocks")) {
                student.write(out, "manualBlocks");
            } else {
                out.beginArray();
                out.endArray();
            }
            out.endObject();
        } else {
            out.boolean(true);
        }
    });
}

// The sum of the nets of a record's form.
double totalOf(const Json &record)
{
    double total = 0;
    if (const Json *scores = jsonio::find(record, "scores"); scores != nullptr && scores->is_object())
        for (const auto &[lesson, net] : scores->items())
            if (net.is_number())
                total += net.get<double>();
    return total;
}

// The topics and set flags of the lessons of an analysis's form.
ExamAnalysisRecord::WrittenTopics topicsOf(const Json &analysis)
{
    ExamAnalysisRecord::WrittenTopics out;
    if (const Json *lessons = listOf(analysis, "lessons")) {
        for (const Json &lesson : *lessons) {
            const Json *topics = listOf(lesson, "selectedTopics");
            if (topics == nullptr)
                continue;
            for (const Json &topic : *topics) {
                ++out.topics;
                out.issues += int(isSetFlag(topic, "wrong")) + int(isSetFlag(topic, "blank"))
                    + int(isSetFlag(topic, "struggled"));
            }
        }
    }
    return out;
}

template <class Write> Json treeOf(Write write)
{
    jsonio::TreeWriter out;
    write(out);
    return out.take();
}

} // namespace

Json studentRow(const Json &student, const QString &coachId)
{
    return treeOf([&](jsonio::TreeWriter &out) { writeStudentRow(out, TreeForm(student), coachId); });
}

Json netRecordRow(const QString &studentId, const Json &record)
{
    return treeOf([&](jsonio::TreeWriter &out) {
        writeNetRecordRow(out, studentId, TreeForm(record), totalOf(record));
    });
}

Json examAnalysisRow(const QString &studentId, const Json &analysis)
{
    return treeOf([&](jsonio::TreeWriter &out) {
        writeAnalysisRow(out, studentId, TreeForm(analysis), topicsOf(analysis));
    });
}

Json coachNoteRow(const QString &studentId, const Json &note)
{
    return treeOf([&](jsonio::TreeWriter &out) { writeCoachNoteRow(out, studentId, TreeForm(note)); });
}

Json topicProgressRow(const QString &studentId, const QString &topicKey, const QString &status)
{
    return treeOf([&](jsonio::TreeWriter &out) { writeTopicProgressRow(out, studentId, topicKey, status); });
}

std::vector<Json> topicProgressRows(const Json &student)
{
    std::vector<Json> rows;
    const QString studentId = jsonio::text(jsonio::find(student, "id"));
    const Json *statuses = jsonio::find(student, "topicStatuses");
    if (statuses == nullptr || !statuses->is_object())
        return rows;
    rows.reserve(statuses->size());
    for (const auto &[key, status] : statuses->items())
        rows.push_back(topicProgressRow(studentId, toQString(key), jsonio::text(&status)));
    return rows;
}

std::optional<Json> weeklyProgramRow(const Json &student)
{
    const TreeForm form(student);
    if (!hasProgram(form))
        return std::nullopt;
    return treeOf([&](jsonio::TreeWriter &out) { writeWeeklyProgramRow(out, form); });
}

// --- Request bodies ------------------------------------------------------------------------------

namespace {

// The outline of a student's text: the student, and each record of its three record lists.
constexpr std::uint32_t kStudentDepth = 1u << 1;
constexpr std::uint32_t kRecordDepth = 1u << 3;

template <std::size_t N> std::vector<QString> columnNames(const Column (&columns)[N])
{
    std::vector<QString> out;
    for (const Column &column : columns)
        out.push_back(QString::fromLatin1(column.column));
    return out;
}

// The records of one of a student's lists, as the outline of its text holds them, in order.
std::vector<const jsonio::TextOutline::Object *> recordsIn(const StudentText &form, std::string_view list)
{
    std::vector<const jsonio::TextOutline::Object *> out;
    for (const jsonio::TextOutline::Object &object : form.outline.objects())
        if (object.depth == 3 && object.within == list)
            out.push_back(&object);
    return out;
}

TextForm studentForm(const StudentText &form)
{
    return TextForm(form.text, form.outline.objects().front());
}

// The sum of a record's nets as its form holds them: one for each key of the form's scores, which
// differ from the record's own keys only where texts with lone surrogates meet in one.
double writtenTotal(const NetRecord &record)
{
    double total = 0;
    for (const auto &[lesson, net] : record.scores) {
        if (jsonio::hasSurrogate(lesson))
            return totalOf(record.toJson());
        total += finiteOr(net, 0);
    }
    return total;
}

// Rows for every record of one list of each student.
template <class Write>
std::size_t writeRecordRows(const std::vector<WrittenStudent> &students, std::string_view list, Write write)
{
    std::size_t rows = 0;
    for (const WrittenStudent &student : students) {
        const auto records = recordsIn(*student.form, list);
        for (std::size_t i = 0; i < records.size(); ++i)
            write(student, i, TextForm(student.form->text, *records[i]));
        rows += records.size();
    }
    return rows;
}

std::size_t writeTopicRows(jsonio::TextWriter &out, const WrittenStudent &student)
{
    const OrderedMap<QString> &statuses = student.values->topicStatuses;
    // Keys with lone surrogates may meet in one key of the form: its rows are the form's own.
    if (std::any_of(statuses.begin(), statuses.end(),
                    [](const auto &entry) { return jsonio::hasSurrogate(entry.first); })) {
        Json form = Json::object();
        form["id"] = jsonio::value(student.id);
        form["topicStatuses"] = jsonio::textObject(statuses);
        const std::vector<Json> rows = topicProgressRows(form);
        for (const Json &row : rows)
            out.json(row);
        return rows.size();
    }
    for (const auto &[key, status] : statuses)
        writeTopicProgressRow(out, student.id, key, status);
    return std::size_t(statuses.size());
}

// About the length of a table's body for the students, from the lengths of the parts of their
// texts the rows take and the columns the writers add, so that the body is written without moving.
std::size_t expectedLength(std::string_view table, const std::vector<WrittenStudent> &students)
{
    constexpr std::size_t kPerRow = 128;
    const auto listLength = [](const WrittenStudent &student, const char *list) {
        const auto span = jsonio::TextOutline::member(student.form->outline.objects().front(), list);
        return span ? span->length : 0;
    };
    std::size_t out = 1024;
    for (const WrittenStudent &student : students) {
        const CoachStudent &values = *student.values;
        if (table == kStudents) {
            out += student.form->text.size() + kPerRow;
            for (const char *list : {"netRecords", "examAnalyses", "manualBlocks", "coachNotes"})
                out -= std::min(out, listLength(student, list));
        } else if (table == kNetRecords) {
            out += listLength(student, "netRecords") + kPerRow * std::size_t(values.netRecords.size());
        } else if (table == kExamAnalyses) {
            out += listLength(student, "examAnalyses") + kPerRow * std::size_t(values.examAnalyses.size());
        } else if (table == kCoachNotes) {
            out += listLength(student, "coachNotes") + kPerRow * std::size_t(values.coachNotes.size());
        } else if (table == kTopicProgress) {
            out += listLength(student, "topicStatuses") + kPerRow * std::size_t(values.topicStatuses.size());
        } else {
            out += listLength(student, "generatedPlan") + listLength(student, "manualBlocks") + kPerRow;
        }
    }
    return out;
}

} // namespace

StudentText studentText(const CoachStudent &student, std::size_t expected)
{
    StudentText out;
    jsonio::TextWriter writer(expected);
    writer.noteObjects(out.outline, kStudentDepth | kRecordDepth);
    student.writeJson(writer);
    out.text = writer.take();
    return out;
}

PreparedRows rowsBody(const char *table, const std::vector<WrittenStudent> &students, const QString &coachId)
{
    const std::string_view name(table);
    jsonio::TextWriter out(expectedLength(name, students));
    out.beginArray();
    std::size_t rows = 0;
    PreparedRows body;
    if (name == kStudents) {
        for (const WrittenStudent &student : students)
            writeStudentRow(out, studentForm(*student.form), coachId);
        rows = students.size();
        body.columns = columnNames(kStudentColumns);
    } else if (name == kNetRecords) {
        const auto row = [&](const WrittenStudent &student, std::size_t i, const TextForm &record) {
            writeNetRecordRow(out, student.id, record, writtenTotal(student.values->netRecords.at(qsizetype(i))));
        };
        rows = writeRecordRows(students, "netRecords", row);
        body.columns = columnNames(kNetRecordColumns);
    } else if (name == kExamAnalyses) {
        const auto row = [&](const WrittenStudent &student, std::size_t i, const TextForm &analysis) {
            const ExamAnalysisRecord &values = student.values->examAnalyses.at(qsizetype(i));
            writeAnalysisRow(out, student.id, analysis, values.writtenTopics());
        };
        rows = writeRecordRows(students, "examAnalyses", row);
        body.columns = columnNames(kAnalysisColumns);
    } else if (name == kCoachNotes) {
        const auto row = [&](const WrittenStudent &student, std::size_t, const TextForm &note) {
            writeCoachNoteRow(out, student.id, note);
        };
        rows = writeRecordRows(students, "coachNotes", row);
        body.columns = columnNames(kCoachNoteColumns);
    } else if (name == kTopicProgress) {
        for (const WrittenStudent &student : students)
            rows += writeTopicRows(out, student);
        body.columns = columnNames(kTopicProgressColumns);
    } else {
        for (const WrittenStudent &student : students) {
            const TextForm form = studentForm(*student.form);
            if (!hasProgram(form))
                continue;
            writeWeeklyProgramRow(out, form);
            ++rows;
        }
        body.columns = columnNames(kWeeklyProgramColumns);
    }
    out.endArray();
    // As PreparedRows::of gives an empty list: nothing to send.
    if (rows == 0)
        return PreparedRows{QByteArray(), {}, true};
    body.body = out.takeBytes();
    return body;
}

Json appointmentRow(const Json &appointment) { return rowOf(appointment, kAppointmentColumns); }

Json appointmentRow(const CoachAppointment &appointment) { return appointmentRow(appointment.toJson()); }

Json resourceRow(const Json &resource, const QString &coachId, const DateTime &now)
{
    Json row = rowOf(resource, kResourceColumns);
    row["coach_id"] = jsonio::value(coachId);
    row["updated_at"] = jsonio::date(now);
    return row;
}

Json resourceRow(const CoachResource &resource, const QString &coachId, const DateTime &now)
{
    return resourceRow(resource.toJson(), coachId, now);
}

Json resourceProgressRow(const Json &progress) { return rowOf(progress, kProgressColumns); }

Json resourceProgressRow(const StudentResourceProgress &progress) { return resourceProgressRow(progress.toJson()); }

Json preferenceWorkspaceRow(const QString &rowId, const QString &studentId, const Json &workspace, const DateTime &now)
{
    Json row = rowOf(workspace, kWorkspaceColumns);
    row["id"] = jsonio::value(rowId);
    row["student_id"] = jsonio::value(studentId);
    row["updated_at"] = jsonio::date(now);
    return row;
}

namespace {

// The statuses a topic's texts name, for matching them without comparing the texts again: a
// student's hundreds of topics name a handful of statuses, each one text shared by all of them.
enum class StatusName { completed, studying, review, notStarted, other };

// The texts of the statuses a topic's status may name: a student row's own, and those of
// `topic_progress`.
struct StatusText {
    const QString &text;
    StatusName name;
};
const StatusText kRowStatusTexts[] = {{kCompleted, StatusName::completed},
                                      {kStudying, StatusName::studying},
                                      {kReview, StatusName::review},
                                      {kNotStarted, StatusName::notStarted}};
const StatusText kCloudStatusTexts[] = {{kCloudCompleted, StatusName::completed},
                                        {kCloudStudying, StatusName::studying},
                                        {kCloudNotStarted, StatusName::notStarted}};

template <std::size_t N> StatusName statusNamed(const StatusText (&texts)[N], const QString &status)
{
    for (const StatusText &known : texts)
        if (status == known.text)
            return known.name;
    return StatusName::other;
}

// The names of the statuses of one student's topics, each text compared once.
class StatusNames {
public:
    StatusName rowStatus(const QString &status) { return named(status, kRowStatusTexts); }
    StatusName cloudStatus(const QString &status) { return named(status, kCloudStatusTexts); }

private:
    template <std::size_t N> StatusName named(const QString &status, const StatusText (&texts)[N])
    {
        // By the text's storage first: texts read under one SharedTexts share it.
        for (const Known &known : m_known)
            if (known.texts == texts && known.data == status.constData() && known.size == status.size())
                return known.name;
        const StatusName name = statusNamed(texts, status);
        if (m_known.size() < 16)
            m_known.push_back({texts, status.constData(), status.size(), name});
        return name;
    }

    struct Known {
        const StatusText *texts;
        const QChar *data;
        qsizetype size;
        StatusName name;
    };
    // Of texts that stay alive while the student is read.
    std::vector<Known> m_known;
};

// The cloud value a row status is written as: "Tekrar" has none of its own.
StatusName writtenAs(StatusName status)
{
    switch (status) {
    case StatusName::completed:
        return StatusName::completed;
    case StatusName::studying:
    case StatusName::review:
        return StatusName::studying;
    default:
        return StatusName::notStarted;
    }
}

// topicStatusFromCloud by the names of the two statuses, with the row's status as a pointer (none
// when null).
QString statusFromCloud(StatusName cloud, const QString *rowStatus, StatusName row)
{
    if (rowStatus != nullptr && row != StatusName::other && cloud != StatusName::other && writtenAs(row) == cloud)
        return *rowStatus;
    if (cloud == StatusName::completed)
        return kCompleted;
    if (cloud == StatusName::studying)
        return kStudying;
    return kNotStarted;
}

} // namespace

QString topicStatusToCloud(const QString &status)
{
    switch (writtenAs(statusNamed(kRowStatusTexts, status))) {
    case StatusName::completed:
        return kCloudCompleted;
    case StatusName::studying:
        return kCloudStudying;
    default:
        return kCloudNotStarted;
    }
}

QString topicStatusFromCloud(const Json *cloudStatus, const std::optional<QString> &rowStatus)
{
    return topicStatusFromCloud(jsonio::text(cloudStatus), rowStatus);
}

QString topicStatusFromCloud(const QString &cloud, const std::optional<QString> &rowStatus)
{
    StatusNames names;
    return statusFromCloud(names.cloudStatus(cloud), rowStatus ? &*rowStatus : nullptr,
                           rowStatus ? names.rowStatus(*rowStatus) : StatusName::other);
}

// --- Readers -------------------------------------------------------------------------------------

Json mapOf(const Json *value) { return value != nullptr && value->is_object() ? *value : Json::object(); }

OrderedMap<QString> stringMap(const Json *value)
{
    OrderedMap<QString> out;
    if (value == nullptr || !value->is_object())
        return out;
    for (const auto &[key, item] : value->items())
        out.insert(toQString(key), jsonio::text(&item));
    return out;
}

QString columnText(const Json &row, const char *column) { return jsonio::text(jsonio::find(row, column)); }

namespace {

// The columns of `columns` that hold a value of the record's form, after the row's student when
// the table is a child table.
template <std::size_t N> std::vector<QString> keyedColumns(const Column (&columns)[N], bool child)
{
    std::vector<QString> out;
    if (child)
        out.push_back(u"student_id"_s);
    for (const Column &column : columns)
        if (column.key != nullptr)
            out.push_back(QString::fromLatin1(column.column));
    return out;
}

} // namespace

std::vector<QString> readColumns(const char *table)
{
    const std::string_view name(table);
    if (name == kStudents)
        return keyedColumns(kStudentColumns, false);
    if (name == kNetRecords)
        return keyedColumns(kNetRecordColumns, true);
    if (name == kExamAnalyses)
        return keyedColumns(kAnalysisColumns, true);
    if (name == kCoachNotes)
        return keyedColumns(kCoachNoteColumns, true);
    // What topicProgressEntry and studentProgram read.
    if (name == kTopicProgress)
        return {u"student_id"_s, u"lesson_name"_s, u"topic_name"_s, u"status"_s};
    if (name == kWeeklyPrograms)
        return {u"student_id"_s, u"program_data"_s};
    return {};
}

namespace {

// The student row's own topic statuses (its `topic_statuses` map), one entry per distinct key.
std::vector<std::pair<QString, QString>> rowTopicStatuses(const Json &row)
{
    std::vector<std::pair<QString, QString>> entries;
    const Json *own = jsonio::find(row, "topic_statuses");
    if (own == nullptr || !own->is_object())
        return entries;
    QHash<QString, std::size_t> index;
    for (const auto &[key, status] : own->items()) {
        QString text = toQString(key);
        const auto found = index.constFind(text);
        if (found != index.constEnd()) {
            entries[*found].second = jsonio::text(&status);
            continue;
        }
        index.insert(text, entries.size());
        entries.emplace_back(std::move(text), jsonio::text(&status));
    }
    return entries;
}

// The topic statuses as a JSON object, as the student's reader takes them.
Json topicStatusObject(const OrderedMap<QString> &statuses)
{
    // The keys are distinct texts; as UTF-8 they stay distinct unless a text holds a surrogate
    // (which UTF-8 cannot carry): only then is each key looked up among the earlier ones.
    const bool surrogates = std::any_of(statuses.begin(), statuses.end(), [](const auto &entry) {
        return std::any_of(entry.first.begin(), entry.first.end(), [](QChar c) { return c.isSurrogate(); });
    });
    Json out = Json::object();
    auto &members = out.get_ref<Json::object_t &>();
    members.reserve(std::size_t(statuses.size()));
    for (const auto &[key, status] : statuses) {
        if (surrogates)
            out.emplace(toStd(key), jsonio::value(status));
        else
            members.emplace_back(toStd(key), jsonio::value(status));
    }
    return out;
}

Json listOfRows(std::vector<Json> &rows, Json (*reader)(Json))
{
    Json out = Json::array();
    for (Json &row : rows)
        out.push_back(reader(std::move(row)));
    return out;
}

} // namespace

TopicProgressEntry topicProgressEntry(const Json &row)
{
    const QString lesson = columnText(row, "lesson_name");
    const QString topic = columnText(row, "topic_name");
    return {lesson.isEmpty() || topic.isEmpty() ? QString() : topicStorageKey(lesson, topic), columnText(row, "status")};
}

OrderedMap<QString> topicStatuses(std::vector<std::pair<QString, QString>> rowStatuses,
                                  const std::vector<TopicProgressEntry> &progressRows, TopicPlaces *places)
{
    // The row's own entries keep their statuses until a topic row gives another; keys the row lacks
    // follow them. Every key is in one entry only.
    const std::size_t own = rowStatuses.size();
    std::vector<std::optional<QString>> given(own);
    std::vector<std::pair<QString, QString>> added;
    const auto keyAt = [&](std::size_t at) -> const QString & {
        return at < own ? rowStatuses[at].first : added[at - own].first;
    };
    // Keys read under shared texts share their storage: a key at the storage of the one looked for
    // is that key without a look at its characters.
    const auto isKey = [](const QString &key, const QString &wanted) {
        return key.size() == wanted.size() && (key.constData() == wanted.constData() || key == wanted);
    };
    // A student has hundreds of both. Its topic rows are written in the order of its row's own map,
    // so a row's key is first looked for at its own place, then where the row at the same place of
    // the student before found its key; only a miss of both builds an index of the keys.
    QHash<QString, std::size_t> index;
    bool indexed = false;
    const auto placeOf = [&](std::size_t at, const QString &key) -> std::optional<std::size_t> {
        const std::size_t entries = own + added.size();
        if (at < entries && isKey(keyAt(at), key))
            return at;
        if (places != nullptr && at < places->found.size()) {
            const std::size_t before = places->found[at];
            if (before < entries && isKey(keyAt(before), key))
                return before;
        }
        if (!indexed) {
            index.reserve(qsizetype(entries));
            for (std::size_t i = 0; i < entries; ++i)
                index.insert(keyAt(i), i);
            indexed = true;
        }
        const auto found = index.constFind(key);
        return found != index.constEnd() ? std::optional<std::size_t>(*found) : std::nullopt;
    };
    StatusNames names;
    if (places != nullptr)
        places->found.resize(progressRows.size(), std::size_t(-1));
    for (std::size_t at = 0; at < progressRows.size(); ++at) {
        const TopicProgressEntry &progress = progressRows[at];
        if (progress.key.isEmpty())
            continue;
        const auto found = placeOf(at, progress.key);
        const QString *rowStatus = found && *found < own ? &rowStatuses[*found].second : nullptr;
        QString status = statusFromCloud(names.cloudStatus(progress.status), rowStatus,
                                         rowStatus != nullptr ? names.rowStatus(*rowStatus) : StatusName::other);
        if (places != nullptr)
            places->found[at] = found ? *found : own + added.size();
        if (!found) {
            if (indexed)
                index.insert(progress.key, own + added.size());
            added.emplace_back(progress.key, std::move(status));
        } else if (*found < own) {
            given[*found] = std::move(status);
        } else {
            added[*found - own].second = std::move(status);
        }
    }
    OrderedMap<QString> out;
    out.reserve(qsizetype(own + added.size()));
    for (std::size_t i = 0; i < own; ++i)
        out.appendNew(std::move(rowStatuses[i].first), given[i] ? std::move(*given[i]) : std::move(rowStatuses[i].second));
    for (auto &[key, status] : added)
        out.appendNew(std::move(key), std::move(status));
    return out;
}

StudentProgram studentProgram(const Json &row, const Clock &clock)
{
    StudentProgram out;
    const Json *data = jsonio::find(row, "program_data");
    if (data == nullptr || !data->is_object())
        return out;
    const Json *plan = jsonio::find(*data, "generatedPlan");
    out.givesPlan = !jsonio::isMissing(plan);
    if (plan != nullptr && plan->is_object())
        out.plan = WeeklyStudyPlan::fromJson(*plan, clock);
    out.manualBlocks = jsonio::list<ManualProgramBlock>(jsonio::find(*data, "manualBlocks"), [&clock](const Json &block) {
        return ManualProgramBlock::fromJson(block, clock);
    });
    return out;
}

Json studentJsonWithoutRecords(Json row, std::optional<Json> programData, const std::vector<TopicProgressEntry> &topics)
{
    Json program = Json::object();
    if (programData && programData->is_object())
        program = std::move(*programData);
    Json *programPlan = findMutable(program, "generatedPlan");
    Json *programBlocks = findMutable(program, "manualBlocks");

    const auto idText = jsonio::textForm(jsonio::find(row, "id"));
    Json topicStatuses = topicStatusObject(backendrows::topicStatuses(rowTopicStatuses(row), topics, nullptr));
    Json out = recordOf(row, kStudentColumns);
    out["id"] = idText ? jsonio::value(*idText) : Json(nullptr);
    out["studyStyle"] = jsonio::value(u"Orta bloklar"_s);
    out["topicStatuses"] = std::move(topicStatuses);
    out["netRecords"] = Json::array();
    out["examAnalyses"] = Json::array();
    out["manualBlocks"] = jsonio::isMissing(programBlocks) ? Json::array() : std::move(*programBlocks);
    out["coachNotes"] = Json::array();
    if (!jsonio::isMissing(programPlan))
        out["generatedPlan"] = std::move(*programPlan);
    return out;
}

Json studentJson(Json row, StudentChildRows children)
{
    std::optional<Json> programData;
    if (!children.weeklyPrograms.empty())
        if (Json *data = findMutable(children.weeklyPrograms.front(), "program_data"); data != nullptr)
            programData = std::move(*data);
    std::vector<TopicProgressEntry> topics;
    topics.reserve(children.topicProgress.size());
    for (const Json &progress : children.topicProgress)
        topics.push_back(topicProgressEntry(progress));
    Json out = studentJsonWithoutRecords(std::move(row), std::move(programData), topics);
    out["netRecords"] = listOfRows(children.netRecords, netRecordJson);
    out["examAnalyses"] = listOfRows(children.examAnalyses, analysisJson);
    out["coachNotes"] = listOfRows(children.coachNotes, coachNoteJson);
    return out;
}

Json netRecordJson(Json row) { return recordOf(row, kNetRecordColumns); }
Json analysisJson(Json row) { return recordOf(row, kAnalysisColumns); }
Json coachNoteJson(Json row) { return recordOf(row, kCoachNoteColumns); }
Json appointmentJson(Json row) { return recordOf(row, kAppointmentColumns); }
Json resourceProgressJson(Json row) { return recordOf(row, kProgressColumns); }

Json resourceJson(Json row)
{
    Json out = recordOf(row, kResourceColumns);
    out["isSystem"] = false;
    return out;
}

QString preferenceWorkspaceKey(const Json &row) { return columnText(row, "student_id"); }

Json preferenceWorkspaceJson(Json row)
{
    Json out = recordOf(row, kWorkspaceColumns);
    Json &profile = out["profile"];
    Json &list = out["preferenceList"];
    // The workspace reader takes its student from the profile (from the list only without a
    // profile object); a part that names none takes the row's, or the workspace would come back as
    // nobody's empty one.
    const auto lacksStudent = [](const Json &part) {
        return jsonio::text(jsonio::find(part, "studentId")).isEmpty();
    };
    const Json studentId = jsonio::value(preferenceWorkspaceKey(row));
    if (!profile.is_object())
        profile = Json::object();
    if (lacksStudent(profile))
        profile["studentId"] = studentId;
    if (list.is_object() && lacksStudent(list))
        list["studentId"] = studentId;
    return out;
}

CoachAppointment appointmentFromRow(const Json &row) { return CoachAppointment::fromJson(appointmentJson(row)); }
CoachResource resourceFromRow(const Json &row) { return CoachResource::fromJson(resourceJson(row)); }
StudentResourceProgress resourceProgressFromRow(const Json &row)
{
    return StudentResourceProgress::fromJson(resourceProgressJson(row));
}

} // namespace backendrows
