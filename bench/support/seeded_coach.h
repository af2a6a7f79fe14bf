#pragma once

#include "backend/backend_client.h"
#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "support/live_bench.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// A coach at a real coach's scale on the local backend, for the benchmarks: 200 students with full
// files (40 net records, 20 exam analyses, 30 notes, 200 topic statuses and a weekly plan each),
// 500 appointments and 100 resources of the coach's own. Run the benchmarks with the local backend
// up: VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json (localbackend/scripts/fixture.sh start).
namespace bench {

inline constexpr int kStudents = 200;
inline constexpr int kNetRecords = 40;
inline constexpr int kAnalyses = 20;
inline constexpr int kNotes = 30;
inline constexpr int kTopicStatuses = 200;
inline constexpr int kAppointments = 500;
inline constexpr int kResources = 100;

struct Facts {
    QUrl baseUrl;
    QString apiKey;
    QByteArray controlToken;
};

// run() and processCpuMs() come from live_bench.h.

Facts readFacts();
// A call of the local backend's test hooks ("coaches", "stats").
Json controlCall(const Facts &facts, const QString &endpoint, const Json &body);
// The table requests the backend counted for the coach so far.
int restRequests(const Facts &facts, const QString &userId);

// One full student of the benchmark coach.
CoachStudent fullStudent(int index);

struct Coach {
    Facts facts;
    QString userId;
    std::unique_ptr<BackendClient> client;
    QList<CoachStudent> students;
};

// A new coach, signed in, with the data above in the cloud (seeded on first use, once per process).
Coach &seededCoach();
// Takes the seeded coach's rows out of the backend again (the child rows go with the students), if
// this process seeded one: each run leaves the tables as it found them, so runs against one local
// backend meet tables of the same size (a backend holding every earlier run's rows answers slower).
void dropSeededCoach();

} // namespace bench
