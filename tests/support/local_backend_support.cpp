#include "local_backend_support.h"

#include "await_task.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

#include <stdexcept>

namespace testing_support {

namespace {

LocalBackendFacts loadFacts()
{
    const QString path = qEnvironmentVariable("VESTREL_LOCAL_BACKEND_FACTS");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        qFatal("live test without the local backend: run it through ctest (fixture local_backend)");
    const Json facts = Json::parse(file.readAll().toStdString());
    return LocalBackendFacts{QUrl(toQString(facts.at("base_url").get<std::string>())),
                             toQString(facts.at("apikey").get<std::string>()),
                             QByteArray::fromStdString(facts.at("control_token").get<std::string>())};
}

QCoro::Task<Json> controlCall(QString endpoint, Json body)
{
    QNetworkAccessManager network;
    QUrl url = localBackend().baseUrl;
    url.setPath(QStringLiteral("/__local/") + endpoint);
    QNetworkRequest request(url);
    request.setRawHeader("X-Local-Control", localBackend().controlToken);
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply *reply = co_await network.post(request, QByteArray::fromStdString(body.dump()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    if (status >= 300 || status == 0)
        throw std::runtime_error("local backend control call failed: " + endpoint.toStdString() + " " + answer.toStdString());
    co_return answer.isEmpty() ? Json::object() : Json::parse(answer.toStdString());
}

Json control(const QString &endpoint, const Json &body) { return awaitTask(controlCall(endpoint, body)); }

} // namespace

const LocalBackendFacts &localBackend()
{
    static const LocalBackendFacts facts = loadFacts();
    return facts;
}

BackendSettings localBackendSettings() { return BackendSettings(localBackend().baseUrl, localBackend().apiKey); }

TestCoach createCoach()
{
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
    TestCoach coach;
    coach.email = QStringLiteral("coach-") + tag + QStringLiteral("@test.local");
    coach.password = QStringLiteral("pw-") + QUuid::createUuid().toString(QUuid::Id128);
    Json body = Json::object();
    body["email"] = toStd(coach.email);
    body["password"] = toStd(coach.password);
    coach.userId = toQString(control(QStringLiteral("coaches"), body).at("id").get<std::string>());
    return coach;
}

void injectFault(const QString &userId, FaultMode mode, int count, QString scope, int status, int delayMs, int after)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    body["mode"] = mode == FaultMode::fail ? "fail" : mode == FaultMode::stall ? "stall" : "drop";
    body["count"] = count;
    body["scope"] = toStd(scope);
    body["status"] = status;
    body["delay_ms"] = delayMs;
    body["after"] = after;
    control(QStringLiteral("faults"), body);
}

void clearFaults(const QString &userId)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    body["count"] = 0;
    control(QStringLiteral("faults"), body);
}

void setTokenLifetime(const QString &userId, int seconds)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    body["seconds"] = seconds;
    control(QStringLiteral("token-lifetime"), body);
}

Json userStats(const QString &userId)
{
    Json body = Json::object();
    body["user_id"] = toStd(userId);
    return control(QStringLiteral("stats"), body);
}

} // namespace testing_support
