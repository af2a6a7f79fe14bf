/*
 * Builds synthetic student files, writes them to the backend through the real store, reads
 * processor clocks and runs the benchmark program. Students start as JSON in the shape
 * CoachStudent::fromJson reads; seedFile collects them, adds appointments, resources and progress
 * that refer to their ids, and saves one kind of record after another. Sizes come from FileShape,
 * and apart from the fresh UUIDs the contents follow from loop indexes, so two runs seed equal
 * amounts of equal data. runBenchmarks cleans up only the coach kept by seeded_coach.cpp, not one
 * handed to seedFile.
 */
#include "support/live_bench.h"
#include "support/seeded_coach.h"

#include "platform/platform.h"

#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "store/supabase_coach_store.h"

#include <QCoreApplication>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

QString uuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Keeps the ISO dates below at a fixed width: 7 gives "07", 28 gives "28". Callers must pass 0 to
// 99, since a negative value would get its zero before the minus sign.
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The id, text and creation time are constants, so the result depends on blocksPerDay alone; zero
// gives seven days without blocks.
Json weekPlan(int blocksPerDay)
{
    static const char16_t *const days[] = {u"Pazartesi", u"Salı", u"Çarşamba", u"Perşembe", u"Cuma", u"Cumartesi", u"Pazar"};
    WeeklyStudyPlan plan;
    plan.id = u"1765000000000"_s;
    plan.whyText = u"Haftalık plan"_s;
    plan.createdAt = DateTime::fromParts(2026, 2, 2, 9, 0, 0);
    for (const char16_t *day : days) {
        DailyStudyPlan daily;
        daily.dayName = QString::fromUtf16(day);
        for (int b = 0; b < blocksPerDay; ++b) {
            StudyPlanBlock block;
            // Integer division moves the hour on with every second block: b = 7 gives 19 + 3, so
            // 22:00 to 22:30.
            block.startTime = QStringLiteral("%1:00").arg(19 + b / 2, 2, 10, QLatin1Char('0'));
            block.endTime = QStringLiteral("%1:30").arg(19 + b / 2, 2, 10, QLatin1Char('0'));
            block.title = u"Matematik - Soru çözümü"_s;
            block.studyType = u"Soru çözümü"_s;
            block.topicName = u"Türev"_s;
            block.durationMinutes = 30;
            daily.blocks.append(block);
        }
        plan.days.append(daily);
    }
    return plan.toJson();
}

} // namespace

// Goes through the JSON reader rather than setting fields, so the record is what reading stored
// data would give. Only the per-student counts of the shape are used here; a count of zero leaves
// an empty list or object.
CoachStudent fullStudent(int index, const FileShape &shape, const Json &plan)
{
    static const char *const lessons[] = {"Türkçe", "Matematik", "Fizik", "Kimya", "Biyoloji", "Tarih", "Coğrafya", "Felsefe"};
    static const char *const statuses[] = {"Başlanmadı", "Çalışılıyor", "Tekrar", "Tamamlandı"};
    Json form = Json::object();
    form["id"] = toStd(uuid());
    form["name"] = "Öğrenci " + std::to_string(index);
    form["examType"] = "TYT";
    form["examYear"] = 2027;
    form["targetNet"] = 90.0;
    Json topics = Json::object();
    // The running number keeps the keys distinct while lessons repeat every 8 and statuses every 4
    // topics. For t = 9 the key is "Matematik::Konu 9" with status "Çalışılıyor".
    for (int t = 0; t < shape.topicStatuses; ++t)
        topics[std::string(lessons[t % 8]) + "::Konu " + std::to_string(t)] = statuses[t % 4];
    form["topicStatuses"] = topics;
    Json nets = Json::array();
    for (int n = 0; n < shape.netRecords; ++n) {
        Json scores = Json::object();
        Json details = Json::object();
        for (const char *lesson : lessons) {
            // Cycles through seven values from 12.25 to 18.25, so n = 9 gives 14.25. The details
            // below repeat the expression, and the two must stay equal for a lesson's score to
            // match its net.
            scores[lesson] = 12.25 + n % 7;
            details[lesson] = Json{{"correct", 14}, {"wrong", 7}, {"blank", 4}, {"net", 12.25 + n % 7}};
        }
        // The remainder keeps the day within 1 to 28: n = 39 gives 2026-01-12.
        nets.push_back(Json{{"id", toStd(uuid())}, {"examType", "TYT"}, {"field", nullptr},
                            {"date", "2026-01-" + twoDigits(n % 28 + 1) + "T10:00:00.000"},
                            {"scores", scores}, {"details", details}, {"note", "deneme"}});
    }
    form["netRecords"] = nets;
    Json analyses = Json::array();
    for (int a = 0; a < shape.analyses; ++a) {
        Json lessonList = Json::array();
        for (int l = 0; l < 3; ++l) {
            // Of the four topics, 0 and 2 are wrong, 0 and 3 are blank, and 1 is neither, so each
            // combination of the two flags occurs once.
            Json topicList = Json::array();
            for (int t = 0; t < 4; ++t)
                topicList.push_back(Json{{"topicName", "Konu " + std::to_string(t)}, {"wrong", t % 2 == 0},
                                         {"blank", t % 3 == 0}, {"struggled", false}});
            lessonList.push_back(Json{{"lessonName", lessons[l]}, {"selectedTopics", topicList}});
        }
        analyses.push_back(Json{{"id", toStd(uuid())}, {"examType", "TYT"}, {"field", nullptr},
                                {"createdAt", "2026-02-01T10:00:00.000"}, {"lessons", lessonList}});
    }
    form["examAnalyses"] = analyses;
    Json notes = Json::array();
    for (int n = 0; n < shape.notes; ++n)
        notes.push_back(Json{{"id", toStd(uuid())}, {"title", "Not " + std::to_string(n)}, {"description", "açıklama"},
                             {"category", "homework"}, {"priority", "normal"}, {"reminderAt", "2026-02-10T18:00:00.000"},
                             {"repeat", "none"}, {"completedAt", nullptr}, {"createdAt", "2026-02-01T09:00:00.000"},
                             {"updatedAt", "2026-02-01T09:00:00.000"}});
    form["coachNotes"] = notes;
    form["generatedPlan"] = plan;
    form["createdAt"] = "2026-01-01T10:00:00.000";
    // The seconds wrap at 60, so students 1 and 61 share an update time.
    form["updatedAt"] = "2026-01-01T10:00:" + twoDigits(index % 60) + ".000";
    return CoachStudent::fromJson(form);
}

QList<CoachStudent> fullStudents(const FileShape &shape)
{
    // Built once, so every student carries an identical plan, id included.
    const Json plan = weekPlan(shape.planBlocksPerDay);
    QList<CoachStudent> students;
    for (int i = 0; i < shape.students; ++i)
        students.append(fullStudent(i, shape, plan));
    return students;
}

// The coach must already be signed in, and a shape with appointments needs at least one student,
// because the student count is the divisor that spreads them.
QList<CoachStudent> seedFile(testing_support::SignedInCoach &coach, const FileShape &shape)
{
    const QList<CoachStudent> students = fullStudents(shape);
    QList<CoachAppointment> appointments;
    for (int i = 0; i < shape.appointments; ++i) {
        CoachAppointment appointment;
        appointment.id = uuid();
        appointment.studentId = students[i % shape.students].id;
        // Months cycle by 12 and days by 28, which is valid in February too: i = 40 falls on 13
        // May.
        appointment.startAt = DateTime::fromParts(2026, 1 + i % 12, 1 + i % 28, 10, 0, 0);
        appointment.endAt = appointment.startAt.addMins(45);
        appointment.createdAt = appointment.startAt;
        appointment.updatedAt = appointment.startAt;
        appointments.append(appointment);
    }
    // The built-in resources come first, so the progress records below start with them before
    // reaching the coach's own.
    QList<CoachResource> resources = builtInResources();
    for (int i = 0; i < shape.resources; ++i) {
        CoachResource resource;
        resource.id = uuid();
        resource.name = u"Kaynak "_s + QString::number(i);
        resource.totalUnits = 40;
        resources.append(resource);
    }
    QList<StudentResourceProgress> progress;
    PreferenceWorkspaceMap workspaces;
    for (const CoachStudent &student : students) {
        for (int p = 0; p < shape.progressPerStudent; ++p) {
            StudentResourceProgress record;
            record.id = uuid();
            record.studentId = student.id;
            // A student meets no resource twice as long as progressPerStudent does not exceed the
            // length of this list.
            record.resourceId = resources.at(p % resources.size()).id;
            record.completedUnits = 12;
            record.createdAt = DateTime::fromParts(2026, 1, 5, 10, 0, 0);
            record.updatedAt = record.createdAt;
            progress.append(record);
        }
        if (shape.workspaces)
            workspaces.insert(student.id, PreferenceWorkspace::empty(student.id));
    }
    std::fprintf(stderr, "seeding %d students, %d appointments, %d resources, %lld progress records through the store ...\n",
                 shape.students, shape.appointments, shape.resources, static_cast<long long>(progress.size()));
    // This store lives only for the seeding, so nothing it holds in memory carries over to a store
    // the caller makes later. Progress refers to students and resources, so both are saved before
    // it.
    SupabaseCoachStore seed(*coach.client, coach.account.userId);
    run(seed.saveStudents(students));
    run(seed.saveAppointments(appointments));
    run(seed.saveResources(resources));
    run(seed.saveResourceProgress(progress));
    run(seed.savePreferenceWorkspaces(workspaces));
    return students;
}

namespace {
// Adds whole seconds and nanoseconds as milliseconds: 2 s and 500,000,000 ns give 2500.
double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
} // namespace

// Sums the time of all threads, so it can grow faster than wall time; the thread clock below
// counts only its caller.
double processCpuMs() { return cpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

int runBenchmarks(int argc, char **argv)
{
    // As the app starts.
    platform::keepFreedMemory();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must run while app still exists, because the removal waits for network replies in an event
    // loop.
    dropSeededCoach();
    return 0;
}

} // namespace bench
