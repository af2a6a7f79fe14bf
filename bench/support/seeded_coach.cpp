/*
 * Creates one benchmark coach on the local backend, fills the account with a fixed amount of data
 * and removes it at the end. The facts file gives the address and keys; a control call registers
 * the account, the client signs in to it, and the store then writes the records. The coach lives
 * in a function-local static, and the file-level pointer tells dropSeededCoach whether there is
 * anything to remove.
 */
#include "support/seeded_coach.h"

#include "store/supabase_coach_store.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// The parameters are taken by value because the coroutine suspends: its frame then owns them until
// the reply is in. The network manager lives in the same frame, so it outlasts the request. The
// body is returned whatever the HTTP status.
QCoro::Task<QByteArray> post(QUrl url, QByteArray token, QByteArray payload)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("X-Local-Control", token);
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply *sent = network.post(request, payload);
    QNetworkReply *reply = co_await sent;
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    co_return answer;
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

} // namespace

// qFatal ends the process, so parsing starts only with an open file. A key that is absent or not a
// string makes the lookup throw.
Facts readFacts()
{
    QFile file(qEnvironmentVariable("VESTREL_LOCAL_BACKEND_FACTS"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("set VESTREL_LOCAL_BACKEND_FACTS to the facts.json of a running local backend");
    const Json facts = jsonio::parse(file.readAll().toStdString());
    return {QUrl(toQString(facts.at("base_url").get<std::string>())), toQString(facts.at("apikey").get<std::string>()),
            QByteArray::fromStdString(facts.at("control_token").get<std::string>())};
}

Json controlCall(const Facts &facts, const QString &endpoint, const Json &body)
{
    QUrl url = facts.baseUrl;
    // Replaces any path in the base address, so "stats" becomes /__local/stats.
    url.setPath(u"/__local/"_s + endpoint);
    const QByteArray answer = run(post(url, facts.controlToken, QByteArray::fromStdString(body.dump())));
    // An empty body becomes an empty object, so endpoints that answer nothing work too; a caller
    // that needs a field gets an exception from at().
    return answer.isEmpty() ? Json::object() : jsonio::parse(answer.toStdString());
}

// The count is a running total, so the cost of a step is the difference of two calls: 120 before
// and 123 after mean three requests.
int restRequests(const Facts &facts, const QString &userId)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    return controlCall(facts, u"stats"_s, body).at("rest_requests").get<int>();
}

CoachStudent fullStudent(int index)
{
    // Converted on the first call and reused, so all students share one plan. As it is passed in
    // ready-made, the shape's planBlocksPerDay has no effect here.
    static const Json plan = weekPlan().toJson();
    FileShape shape;
    shape.netRecords = kNetRecords;
    shape.analyses = kAnalyses;
    shape.notes = kNotes;
    shape.topicStatuses = kTopicStatuses;
    return fullStudent(index, shape, plan);
}

namespace {
// The coach this process seeded, until it is dropped.
Coach *seeded = nullptr;
}

Coach &seededCoach()
{
    // Runs once per process. If it throws, the static stays unset and the next call starts again
    // with a new account. After dropSeededCoach it does not run again, so benchmarks must be
    // finished by then.
    static Coach coach = [] {
        Coach out;
        out.facts = readFacts();
        const QString email = u"bench-"_s + uuid() + u"@test.local"_s;
        const QString password = u"pw-"_s + uuid();
        Json body = Json::object();
        body["email"] = toStd(email);
        body["password"] = toStd(password);
        out.userId = toQString(controlCall(out.facts, u"coaches"_s, body).at("id").get<std::string>());
        BackendClientOptions options;
        options.autoRefresh = false;
        // Held on the heap, so the client keeps its address when the coach is returned from the
        // lambda.
        out.client = std::make_unique<BackendClient>(BackendSettings(out.facts.baseUrl, out.facts.apiKey),
                                                     std::make_shared<MemoryCredentialStore>(), options);
        // Has to finish before the saves below, which go through this client's session.
        run(out.client->signInWithPassword(email, password));

        for (int i = 0; i < kStudents; ++i)
            out.students.append(fullStudent(i));
        QList<CoachAppointment> appointments;
        for (int i = 0; i < kAppointments; ++i) {
            CoachAppointment appointment;
            appointment.id = uuid();
            // 500 appointments over 200 students give the first 100 students three each and the
            // others two.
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
        std::fprintf(stderr, "seeding %d students, %d appointments, %d resources ...\n", kStudents, kAppointments,
                     kResources);
        SupabaseCoachStore seed(*out.client, out.userId);
        run(seed.saveStudents(out.students));
        run(seed.saveAppointments(appointments));
        run(seed.saveResources(resources));
        return out;
    }();
    // Points at the static without owning it, and is set only once seeding has succeeded.
    seeded = &coach;
    return coach;
}

void dropSeededCoach()
{
    if (seeded == nullptr)
        return;
    Coach &coach = *seeded;
    // Cleared before the removal, so a second call does nothing even if a table could not be
    // emptied.
    seeded = nullptr;
    for (const QString &table : {u"students"_s, u"coach_resources"_s}) {
        // Each table has its own try, so a failure on students still lets the resources go. The
        // error is only printed, which leaves the program's exit code alone.
        try {
            run(coach.client->remove(table, TableQuery().eq(u"coach_id"_s, coach.userId)));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "could not remove the benchmark coach's %s: %s\n", qPrintable(table), error.what());
        }
    }
}

} // namespace bench
