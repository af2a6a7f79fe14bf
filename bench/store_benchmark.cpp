// The cloud store against the local backend: the first load and a one-student save for a coach with
// 200 full students, 500 appointments and 100 own resources. Run by hand with the local backend up:
//   VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json build/bench/store_benchmark
// (the facts file of localbackend/scripts/fixture.sh start). Prints, per run, the wall time, the
// client's own processor time (JSON and record building, in this process) and the table requests
// the backend counted.

#include "backend/backend_client.h"
#include "store/supabase_coach_store.h"

#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kStudents = 200;
constexpr int kNetRecords = 40;
constexpr int kAnalyses = 20;
constexpr int kNotes = 30;
constexpr int kTopicStatuses = 200;
constexpr int kAppointments = 500;
constexpr int kResources = 100;

struct Facts {
    QUrl baseUrl;
    QString apiKey;
    QByteArray controlToken;
};

// Runs one task to its end in a local event loop; benchmarks only.
template <class T> QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &value, std::exception_ptr &error,
                                         bool &done, QEventLoop &loop)
{
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

template <class T> T run(QCoro::Task<T> task)
{
    QEventLoop loop;
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    auto runner = capture<T>(std::move(task), value, error, done, loop);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

QCoro::Task<bool> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}
void run(QCoro::Task<> task) { run(finished(std::move(task))); }

Facts readFacts()
{
    QFile file(qEnvironmentVariable("VESTREL_LOCAL_BACKEND_FACTS"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("set VESTREL_LOCAL_BACKEND_FACTS to the facts.json of a running local backend");
    const Json facts = jsonio::parse(file.readAll().toStdString());
    return {QUrl(toQString(facts.at("base_url").get<std::string>())), toQString(facts.at("apikey").get<std::string>()),
            QByteArray::fromStdString(facts.at("control_token").get<std::string>())};
}

QCoro::Task<Json> controlCall(Facts facts, QString endpoint, Json body)
{
    QNetworkAccessManager network;
    QUrl url = facts.baseUrl;
    url.setPath(u"/__local/"_s + endpoint);
    QNetworkRequest request(url);
    request.setRawHeader("X-Local-Control", facts.controlToken);
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray payload = QByteArray::fromStdString(body.dump());
    QNetworkReply *sent = network.post(request, payload);
    QNetworkReply *reply = co_await sent;
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    co_return answer.isEmpty() ? Json::object() : jsonio::parse(answer.toStdString());
}

int restRequests(const Facts &facts, const QString &userId)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    return run(controlCall(facts, u"stats"_s, body)).at("rest_requests").get<int>();
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString uuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

WeeklyStudyPlan weekPlan()
{
    static const char16_t *const days[] = {u"Pazartesi", u"Salı", u"Çarşamba", u"Perşembe", u"Cuma", u"Cumartesi", u"Pazar"};
    WeeklyStudyPlan plan;
    plan.id = u"1765000000000"_s;
    plan.whyText = u"Haftalık plan"_s;
    plan.createdAt = DateTime::fromParts(2026, 2, 2, 9, 0, 0);
    for (const char16_t *day : days) {
        DailyStudyPlan daily;
        daily.dayName = QString::fromUtf16(day);
        for (int b = 0; b < 8; ++b) {
            StudyPlanBlock block;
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
    return plan;
}

// One full student: the figures of the benchmark's coach.
CoachStudent fullStudent(int index, const Json &plan)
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
    for (int t = 0; t < kTopicStatuses; ++t)
        topics[std::string(lessons[t % 8]) + "::Konu " + std::to_string(t)] = statuses[t % 4];
    form["topicStatuses"] = topics;
    Json nets = Json::array();
    for (int n = 0; n < kNetRecords; ++n) {
        Json scores = Json::object();
        Json details = Json::object();
        for (const char *lesson : lessons) {
            scores[lesson] = 12.25 + n % 7;
            details[lesson] = Json{{"correct", 14}, {"wrong", 7}, {"blank", 4}, {"net", 12.25 + n % 7}};
        }
        nets.push_back(Json{{"id", toStd(uuid())}, {"examType", "TYT"}, {"field", nullptr},
                            {"date", "2026-01-" + std::string(n % 28 < 9 ? "0" : "") + std::to_string(n % 28 + 1) + "T10:00:00.000"},
                            {"scores", scores}, {"details", details}, {"note", "deneme"}});
    }
    form["netRecords"] = nets;
    Json analyses = Json::array();
    for (int a = 0; a < kAnalyses; ++a) {
        Json lessonList = Json::array();
        for (int l = 0; l < 3; ++l) {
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
    for (int n = 0; n < kNotes; ++n)
        notes.push_back(Json{{"id", toStd(uuid())}, {"title", "Not " + std::to_string(n)}, {"description", "açıklama"},
                             {"category", "homework"}, {"priority", "normal"}, {"reminderAt", "2026-02-10T18:00:00.000"},
                             {"repeat", "none"}, {"completedAt", nullptr}, {"createdAt", "2026-02-01T09:00:00.000"},
                             {"updatedAt", "2026-02-01T09:00:00.000"}});
    form["coachNotes"] = notes;
    form["generatedPlan"] = plan;
    form["createdAt"] = "2026-01-01T10:00:00.000";
    form["updatedAt"] = "2026-01-01T10:00:" + std::string(index % 60 < 10 ? "0" : "") + std::to_string(index % 60) + ".000";
    return CoachStudent::fromJson(form);
}

struct Coach {
    Facts facts;
    QString userId;
    std::unique_ptr<BackendClient> client;
    QList<CoachStudent> students;
};

Coach &seededCoach()
{
    static Coach coach = [] {
        Coach out;
        out.facts = readFacts();
        const QString email = u"bench-"_s + uuid() + u"@test.local"_s;
        const QString password = u"pw-"_s + uuid();
        Json body = Json::object();
        body["email"] = toStd(email);
        body["password"] = toStd(password);
        out.userId = toQString(run(controlCall(out.facts, u"coaches"_s, body)).at("id").get<std::string>());
        BackendClientOptions options;
        options.autoRefresh = false;
        out.client = std::make_unique<BackendClient>(BackendSettings(out.facts.baseUrl, out.facts.apiKey),
                                                     std::make_shared<MemoryCredentialStore>(), options);
        run(out.client->signInWithPassword(email, password));

        const Json plan = weekPlan().toJson();
        for (int i = 0; i < kStudents; ++i)
            out.students.append(fullStudent(i, plan));
        QList<CoachAppointment> appointments;
        for (int i = 0; i < kAppointments; ++i) {
            CoachAppointment appointment;
            appointment.id = uuid();
            appointment.studentId = out.students[i % kStudents].id;
            appointment.startAt = DateTime::fromParts(2026, 1 + i % 12, 1 + i % 28, 10, 0, 0);
            appointment.endAt = appointment.startAt.addMins(45);
            appointment.createdAt = appointment.startAt;
            appointment.updatedAt = appointment.startAt;
            appointments.append(appointment);
        }
        QList<CoachResource> resources = builtInResources();
        for (int i = 0; i < kResources; ++i) {
            CoachResource resource;
            resource.id = uuid();
            resource.name = u"Kaynak "_s + QString::number(i);
            resource.totalUnits = 40;
            resources.append(resource);
        }
        std::fprintf(stderr, "seeding %d students, %d appointments, %d resources ...\n", kStudents, kAppointments, kResources);
        SupabaseCoachStore seed(*out.client, out.userId);
        run(seed.saveStudents(out.students));
        run(seed.saveAppointments(appointments));
        run(seed.saveResources(resources));
        return out;
    }();
    return coach;
}

struct Figures {
    double wallMs;
    double cpuMs;
    int requests;
};

template <class Step> Figures measure(Coach &coach, Step step)
{
    const int requestsBefore = restRequests(coach.facts, coach.userId);
    const double cpuBefore = processCpuMs();
    const auto wallBefore = std::chrono::steady_clock::now();
    step();
    const auto wallAfter = std::chrono::steady_clock::now();
    const double cpuAfter = processCpuMs();
    return {std::chrono::duration<double, std::milli>(wallAfter - wallBefore).count(), cpuAfter - cpuBefore,
            restRequests(coach.facts, coach.userId) - requestsBefore};
}

void report(benchmark::State &state, const Figures &figures)
{
    state.SetIterationTime(figures.wallMs / 1e3);
    state.counters["wall_ms"] = figures.wallMs;
    state.counters["client_ms"] = figures.cpuMs;
    state.counters["client_share"] = figures.cpuMs / figures.wallMs;
    state.counters["requests"] = figures.requests;
}

void firstLoad(benchmark::State &state)
{
    Coach &coach = seededCoach();
    for (auto _ : state) {
        const Figures figures = measure(coach, [&] {
            SupabaseCoachStore store(*coach.client, coach.userId);
            const QList<CoachStudent> students = run(store.loadStudents());
            if (students.size() != kStudents)
                state.SkipWithError("the load did not give every student");
        });
        report(state, figures);
    }
}

void saveOneChangedStudent(benchmark::State &state)
{
    Coach &coach = seededCoach();
    SupabaseCoachStore store(*coach.client, coach.userId);
    QList<CoachStudent> students = run(store.loadStudents());
    int round = 0;
    for (auto _ : state) {
        CoachStudent::Changes changes;
        changes.note = u"değişiklik "_s + QString::number(++round);
        students[kStudents / 2] = students[kStudents / 2].copyWith(changes);
        const Figures figures = measure(coach, [&] { run(store.saveStudents(students)); });
        report(state, figures);
    }
}

} // namespace

BENCHMARK(firstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveOneChangedStudent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
