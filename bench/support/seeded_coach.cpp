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
    url.setPath(u"/__local/"_s + endpoint);
    const QByteArray answer = run(post(url, facts.controlToken, QByteArray::fromStdString(body.dump())));
    return answer.isEmpty() ? Json::object() : jsonio::parse(answer.toStdString());
}

int restRequests(const Facts &facts, const QString &userId)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    return controlCall(facts, u"stats"_s, body).at("rest_requests").get<int>();
}

CoachStudent fullStudent(int index)
{
    static const Json plan = weekPlan().toJson();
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
                             {"category", "homework"}, {"priority", "normal"},
                             {"reminderAt", "2026-02-10T18:00:00.000"},
                             {"repeat", "none"}, {"completedAt", nullptr}, {"createdAt", "2026-02-01T09:00:00.000"},
                             {"updatedAt", "2026-02-01T09:00:00.000"}});
    form["coachNotes"] = notes;
    form["generatedPlan"] = plan;
    form["createdAt"] = "2026-01-01T10:00:00.000";
    form["updatedAt"] = "2026-01-01T10:00:" + std::string(index % 60 < 10 ? "0" : "") + std::to_string(index % 60) + ".000";
    return CoachStudent::fromJson(form);
}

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
        out.userId = toQString(controlCall(out.facts, u"coaches"_s, body).at("id").get<std::string>());
        BackendClientOptions options;
        options.autoRefresh = false;
        out.client = std::make_unique<BackendClient>(BackendSettings(out.facts.baseUrl, out.facts.apiKey),
                                                     std::make_shared<MemoryCredentialStore>(), options);
        run(out.client->signInWithPassword(email, password));

        for (int i = 0; i < kStudents; ++i)
            out.students.append(fullStudent(i));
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
        std::fprintf(stderr, "seeding %d students, %d appointments, %d resources ...\n", kStudents, kAppointments,
                     kResources);
        SupabaseCoachStore seed(*out.client, out.userId);
        run(seed.saveStudents(out.students));
        run(seed.saveAppointments(appointments));
        run(seed.saveResources(resources));
        return out;
    }();
    return coach;
}

} // namespace bench
