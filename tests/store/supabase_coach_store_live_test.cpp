/*
 * Runs SupabaseCoachStore against a local backend and checks what really reaches its tables. A
 * typical test signs in a new coach, builds students from JSON, saves them through one store and
 * reads them back through a second store, because a store keeps handing out what it first read.
 * Results are compared as normalised JSON text, with ids left out where the store replaced device
 * ids by UUIDs. The rest is checked by counting requests: unchanged data must send none, and a
 * changed student costs a fixed round of them. Several tests make a chosen request fail, so their
 * request numbers depend on the order in which the store sends its requests.
 */
#include "store/supabase_coach_store.h"

#include "backend/backend_errors.h"
#include "store/backend_rows.h"
#include "store/uuid_rules.h"
#include "support/async_support.h"
#include "support/store_test_support.h"
#include "support/test_support.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::await;
using testing_support::dump;
using testing_support::FailNthRequest;
using testing_support::json;
using testing_support::restRequestCount;
using testing_support::signInNewCoach;
using testing_support::SignedInCoach;

namespace {

// A student with one record of every kind, all under device-made ids, and a topic in review.
const char *const kDeviceStudent = R"({
  "id": "1765000000000001", "name": "Ayşe Yılmaz", "examType": "TYT + AYT", "examYear": 2027,
  "selectedField": "Sayısal", "grade": "12", "note": "hedef tıp", "targetNet": 80.0, "tytTargetNet": null,
  "aytTargetNet": 45.5, "dailyStudyHours": 3.5, "availableTimes": ["Akşam", "Sabah"],
  "studyStyle": "Orta bloklar", "smartAnalysisNets": {"TYT Türkçe": 30.5},
  "topicStatuses": {"TYT Matematik::Türev": "Tekrar", "TYT Türkçe::Paragraf": "Tamamlandı",
                    "AYT Fizik::Kuvvet": "Çalışılıyor", "AYT Kimya::Mol": "Başlanmadı"},
  "netRecords": [{"id": "1765000000000101", "examType": "TYT", "field": null, "date": "2026-02-01T10:00:00.000",
                  "scores": {"Türkçe": 30.5, "Matematik": 20.25},
                  "details": {"Türkçe": {"correct": 32, "wrong": 6, "blank": 2, "net": 30.5}}, "note": "ilk"}],
  "examAnalyses": [{"id": "1765000000000201", "examType": "AYT", "field": "Sayısal", "createdAt": "2026-02-02T10:00:00.000",
                    "lessons": [{"lessonName": "Fizik", "selectedTopics": [
                        {"topicName": "Kuvvet", "wrong": true, "blank": false, "struggled": true}]}]}],
  "manualBlocks": [{"id": "b1", "dayName": "Pazartesi", "startTime": "19:00", "durationMinutes": 45,
                    "lessonName": "TYT Matematik", "topicName": "Türev", "studyType": "Soru çözümü", "note": ""}],
  "coachNotes": [{"id": "1765000000000301", "title": "Veli görüşmesi", "description": "d", "category": "parent",
                  "priority": "important", "reminderAt": "2026-02-10T18:00:00.000", "repeat": "weekly",
                  "completedAt": null, "createdAt": "2026-02-01T09:00:00.000", "updatedAt": "2026-02-01T09:00:00.000"}],
  "generatedPlan": null, "createdAt": "2026-01-02T10:00:00.000", "updatedAt": "2026-03-04T11:00:00.000"})";

// A student whose ids are UUIDs already, with a plan and no manual blocks.
const char *const kUuidStudent = R"({
  "id": "@student", "name": "Mehmet", "examType": "LGS", "examYear": 2028,
  "grade": "8", "targetNet": 70.0, "topicStatuses": {"Matematik::Üslü İfadeler": "Tekrar"},
  "netRecords": [
     {"id": "@9a01", "examType": "LGS", "date": "2026-02-01T10:00:00.000",
      "scores": {"Matematik": 12.0}, "details": {}, "note": ""},
     {"id": "@9a02", "examType": "LGS", "date": "2026-01-01T10:00:00.000",
      "scores": {"Matematik": 10.666666666666666}, "details": {}, "note": "ikinci"}],
  "examAnalyses": [{"id": "@9b01", "examType": "LGS", "createdAt": "2026-02-02T10:00:00.000",
                    "lessons": [{"lessonName": "Matematik", "selectedTopics": [{"topicName": "Çarpanlar", "blank": true}]}]}],
  "coachNotes": [{"id": "@9c01", "title": "Ödev", "category": "homework",
                  "createdAt": "2026-02-01T09:00:00.000", "updatedAt": "2026-02-01T09:00:00.000"},
                 {"id": "@9c02", "title": "Deneme", "category": "exam",
                  "createdAt": "2026-02-01T09:00:00.000", "updatedAt": "2026-02-01T09:00:00.000"}],
  "createdAt": "2026-01-03T10:00:00.000", "updatedAt": "2026-03-05T11:00:00.000"})";

// The edit works on the JSON before it is converted, so an edited student goes through the same
// fromJson as an unedited one. Without an edit the text is converted as it stands.
CoachStudent student(const char *text, std::function<void(Json &)> edit = {})
{
    Json form = json(text);
    if (edit)
        edit(form);
    return CoachStudent::fromJson(form);
}

// The UUID student with ids of its own: the local backend's tables are shared by every test run,
// and a UUID that another coach already holds would be refused.
CoachStudent uuidStudent(std::function<void(Json &)> edit = {})
{
    std::string text = kUuidStudent;
    // Each tag gets one UUID, put in at every place the tag occurs. The inner loop ends because a
    // UUID contains no "@", so the replaced text cannot match a tag again. Two calls give two
    // different students, so a test has to keep the returned value if it wants to compare against
    // it later.
    for (const std::string tag : {"@student", "@9a01", "@9a02", "@9b01", "@9c01", "@9c02"}) {
        const std::string uuid = toStd(uuids::newUuid());
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.replace(at, tag.size(), uuid);
    }
    return student(text.c_str(), std::move(edit));
}

// Works on a JSON copy, so the original stays as it was and can be saved or compared again. The
// ids are kept unless the edit touches them, which makes the result the same student with new
// content.
CoachStudent edited(const CoachStudent &original, const std::function<void(Json &)> &edit)
{
    Json form = original.toJson();
    edit(form);
    return CoachStudent::fromJson(form);
}

// The creation time is fixed, so the plan differs from call to call only by the given id.
WeeklyStudyPlan plan(const QString &id)
{
    WeeklyStudyPlan out;
    out.id = id;
    out.whyText = u"Hafta planı"_s;
    out.createdAt = at(2026, 2, 3, 8);
    return out;
}

// A student's JSON form without the ids the store gives, in a canonical order: the backend returns
// child rows in its own order, and its JSON columns keep object keys sorted their own way.
QString comparable(const CoachStudent &value, bool keepIds = false)
{
    // Only the student's own id and those of net records, analyses and notes are dropped, as these
    // are the ones the store replaces. Ids of manual blocks and of the plan stay in the text and
    // have to match in either mode.
    Json form = value.toJson();
    if (!keepIds)
        form.erase("id");
    for (const char *list : {"netRecords", "examAnalyses", "coachNotes"}) {
        std::vector<std::string> items;
        // The item is a copy, so erasing its id leaves the form alone until the sorted list is put
        // back. Sorting the dumped texts makes two lists with the same records equal whatever
        // order their rows came in.
        for (Json item : form[list]) {
            if (!keepIds)
                item.erase("id");
            items.push_back(jsonio::dump(item));
        }
        std::sort(items.begin(), items.end());
        Json sorted = Json::array();
        for (const std::string &item : items)
            sorted.push_back(jsonio::parse(item));
        form[list] = sorted;
    }
    // Parsing once more into plain nlohmann::json sorts object keys at every depth, since its
    // objects are ordered maps. Without this, equal scores or topic maps with differently ordered
    // keys would give different texts.
    return QString::fromStdString(nlohmann::json::parse(jsonio::dump(form)).dump());
}

// Where two texts first differ, for a readable failure.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    // If one text is the beginning of the other, the loop stops at the end of the shorter one, and
    // that counts as the place where they differ.
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Starts up to 40 characters early to give some context. A difference at 100 shows characters
    // 60 to 179 of both texts; one at 10 starts at 0 instead of -30.
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return (u"actual …"_s + actual.mid(from, 120) + u"\nexpected …"_s + expected.mid(from, 120)).toUtf8();
}

// This has to be a macro: QVERIFY2 returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would run on. The arguments are evaluated
// once each into locals, and the do/while makes it a single statement that can follow a for
// without braces.
#define COMPARE_FORMS(actual, expected)                                                                              \
    do {                                                                                                             \
        const QString actualForm = (actual);                                                                         \
        const QString expectedForm = (expected);                                                                     \
        QVERIFY2(actualForm == expectedForm, firstDifference(actualForm, expectedForm).constData());                \
    } while (false)

// Title and times follow from the day. The same arguments therefore rebuild an equal appointment,
// which tests use to save an unchanged list, while the same id with another day stands for an
// appointment that was moved.
CoachAppointment appointment(const QString &id, const QString &studentId, int day)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = studentId;
    out.title = u"Görüşme "_s + QString::number(day);
    out.startAt = at(2026, 3, day, 10);
    out.endAt = at(2026, 3, day, 11);
    out.createdAt = at(2026, 2, 1);
    out.updatedAt = at(2026, 2, 1);
    return out;
}

// Leaves isSystem at its default. A resource saved this way is expected to come back as one of the
// coach's own, beside the built-in ones.
CoachResource ownResource(const QString &id, const QString &name)
{
    CoachResource out;
    out.id = id;
    out.name = name;
    out.publisher = u"Yayınevi"_s;
    out.lessonName = u"Matematik"_s;
    out.totalUnits = 40;
    return out;
}

// The student and resource ids are passed through as given, so a caller can refer to records by
// their device ids and leave it to the store to translate both references.
StudentResourceProgress progress(const QString &id, const QString &studentId, const QString &resourceId)
{
    StudentResourceProgress out;
    out.id = id;
    out.studentId = studentId;
    out.resourceId = resourceId;
    out.completedUnits = 5;
    out.status = StudentResourceStatus::inProgress;
    out.createdAt = at(2026, 2, 1);
    out.updatedAt = at(2026, 2, 2);
    return out;
}

// The list id is a device id, not a UUID, so a saved workspace also tests that the store replaces
// it. Student ids inside the profile and the list come from the given id and have to be translated
// together with the map key.
PreferenceWorkspace workspace(const QString &studentId)
{
    PreferenceWorkspace out = PreferenceWorkspace::empty(studentId);
    out.profile.examYear = 2027;
    out.profile.rankings.insert(YksScoreType::say, 15000);
    out.preferenceList.id = u"1765000000000900"_s;
    out.preferenceList.name = u"2027 Tercih Listesi"_s;
    out.preferenceList.createdAt = at(2026, 2, 1);
    out.preferenceList.items = {PreferenceListItem{u"102710001"_s, u"ilk tercih"_s}};
    return out;
}

// A new store has nothing in memory yet, so this shows what the backend holds, not what an earlier
// store remembers having written.
QList<CoachStudent> freshLoad(SignedInCoach &coach)
{
    SupabaseCoachStore store(*coach.client, coach.account.userId);
    return await(store.loadStudents());
}

} // namespace

// Each test signs in coaches of its own. Requests are counted and made to fail per user id, so
// neither the rows nor the counts of other tests get mixed in.
class SupabaseCoachStoreLiveTest : public QObject {
    Q_OBJECT

private slots:
    void coachWithoutStudentsReadsNoChildTable()
    {
        SignedInCoach coach = signInNewCoach();
        // Counts are compared as differences, so whatever was counted for this coach before the
        // store existed drops out.
        const int before = restRequestCount(coach.account.userId);
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        QVERIFY(await(store.loadStudents()).isEmpty());
        // Students, appointments, resources, progress and workspaces: one read each, no child table.
        QCOMPARE(restRequestCount(coach.account.userId) - before, 5);
        // The first load fetched all collections at once, so these calls are answered from memory
        // and the count stays at 5. Without any rows of their own, coaches still get the built-in
        // resources.
        QCOMPARE(await(store.loadResources()), builtInResources());
        QVERIFY(await(store.loadAppointments()).isEmpty());
        QVERIFY(await(store.loadPreferenceWorkspaces()).isEmpty());
        QCOMPARE(restRequestCount(coach.account.userId) - before, 5);
    }

    void everyCollectionComesBackAtTheNextSignIn()
    {
        SignedInCoach coach = signInNewCoach();
        const QString coachId = coach.account.userId;
        const CoachStudent ayse = student(kDeviceStudent);
        // Mehmet gets a plan but has no manual blocks, while Ayşe has a block but no plan, so each
        // half of the programme data makes the round trip on its own. The plan must be there,
        // since generatedPlan is dereferenced further down.
        const CoachStudent mehmet = uuidStudent([](Json &form) { form["generatedPlan"] = plan(u"p1"_s).toJson(); });
        const QString deviceStudentId = ayse.id;
        const QString builtIn = builtInResources().first().id;

        {
            SupabaseCoachStore store(*coach.client, coachId);
            // The backend refuses an appointment of a student it does not hold yet; the UUID given
            // to the reference is the one the student gets later.
            QVERIFY_THROWS_EXCEPTION(BackendError,
                                     await(store.saveAppointments({appointment(u"a-1"_s, deviceStudentId, 2)})));
            await(store.saveStudents({ayse, mehmet}));
            await(store.saveAppointments({appointment(u"a-1"_s, deviceStudentId, 2), appointment(u"a-2"_s, mehmet.id, 9)}));
            QList<CoachResource> resources = builtInResources();
            // The built-in resources are saved along with the coach's own, as a caller that holds
            // the full list would do. The load below must show them once, plus the one added here.
            resources.append(ownResource(u"r-1"_s, u"Kendi kitabım"_s));
            await(store.saveResources(resources));
            await(store.saveResourceProgress({progress(u"p-1"_s, deviceStudentId, u"r-1"_s),
                                              progress(u"p-2"_s, mehmet.id, builtIn)}));
            PreferenceWorkspaceMap workspaces;
            // The map key and the student ids inside the workspace are all device ids here. After
            // the load, each of them has to be the student's UUID.
            workspaces.insert(deviceStudentId, workspace(deviceStudentId));
            await(store.savePreferenceWorkspaces(workspaces));
            // What a store hands out stays what it first read, whatever it wrote since.
            QVERIFY(await(store.loadStudents()).isEmpty());
            QVERIFY(await(store.loadAppointments()).isEmpty());
        }

        SupabaseCoachStore store(*coach.client, coachId);
        const QList<CoachStudent> students = await(store.loadStudents());
        // Mehmet was updated on 5 March and Ayşe on 4 March, so he comes first although he was
        // saved second.
        QCOMPARE(students.size(), 2);
        // Most recently updated first.
        QCOMPARE(students[0].name, mehmet.name);
        // Mehmet's ids were UUIDs from the start and must survive unchanged, so they are part of
        // the comparison. Ayşe's were replaced by the store, so her form is compared without them
        // further down.
        COMPARE_FORMS(comparable(students[0], true), comparable(mehmet, true));
        const CoachStudent &loadedAyse = students[1];
        QVERIFY(uuids::isUuid(loadedAyse.id));
        // In a dashed UUID, characters 0-7 and 9-12 are hex digits and 8 and 13 are dashes, which
        // puts the version digit at index 14. A 4 there marks a random UUID.
        QCOMPARE(loadedAyse.id[14], u'4');
        COMPARE_FORMS(comparable(loadedAyse), comparable(ayse));
        QCOMPARE(loadedAyse.topicStatuses.value(u"TYT Matematik::Türev"_s), u"Tekrar"_s);
        QCOMPARE(students[0].topicStatuses.value(u"Matematik::Üslü İfadeler"_s), u"Tekrar"_s);
        for (const auto &record : loadedAyse.netRecords)
            QVERIFY(uuids::isUuid(record.id));
        // Blocks and plans keep the ids the device gave them, unlike the net records checked just
        // above.
        QCOMPARE(loadedAyse.manualBlocks.first().id, u"b1"_s);
        QCOMPARE(students[0].generatedPlan->id, u"p1"_s);

        const QList<CoachAppointment> appointments = await(store.loadAppointments());
        QCOMPARE(appointments.size(), 2);
        // Latest start first.
        QCOMPARE(appointments[0].studentId, mehmet.id);
        // This appointment was saved with Ayşe's device id and must come back with the UUID her
        // own row received. If references and rows were translated separately, the two would not
        // meet.
        QCOMPARE(appointments[1].studentId, loadedAyse.id);
        QVERIFY(uuids::isUuid(appointments[1].id));

        const QList<CoachResource> resources = await(store.loadResources());
        QCOMPARE(resources.size(), builtInResources().size() + 1);
        // Built-in resources come first and the coach's own after them, which is why the own one
        // can be taken with last().
        QCOMPARE(resources.first(), builtInResources().first());
        const CoachResource own = resources.last();
        QVERIFY(uuids::isUuid(own.id));
        QVERIFY(!own.isSystem);
        QCOMPARE(own.name, u"Kendi kitabım"_s);

        const QList<StudentResourceProgress> records = await(store.loadResourceProgress());
        QCOMPARE(records.size(), 2);
        // Nothing here relies on the order of progress records, so each is looked up by its
        // student. One points to the coach's own resource and must carry its new UUID; the other
        // points to a built-in resource, whose id stays as it is.
        const auto onOwn = std::find_if(records.begin(), records.end(),
                                        [&](const StudentResourceProgress &r) { return r.studentId == loadedAyse.id; });
        QVERIFY(onOwn != records.end());
        QCOMPARE(onOwn->resourceId, own.id);
        const auto onBuiltIn = std::find_if(records.begin(), records.end(),
                                            [&](const StudentResourceProgress &r) { return r.studentId == mehmet.id; });
        QCOMPARE(onBuiltIn->resourceId, builtIn);

        const PreferenceWorkspaceMap workspaces = await(store.loadPreferenceWorkspaces());
        // The key, the profile and the list each carry the student id and must agree, or a
        // workspace would be filed under one student and name another.
        QCOMPARE(workspaces.keys(), QStringList{loadedAyse.id});
        const PreferenceWorkspace loadedWorkspace = workspaces.value(loadedAyse.id);
        QCOMPARE(loadedWorkspace.profile.studentId, loadedAyse.id);
        QCOMPARE(loadedWorkspace.preferenceList.studentId, loadedAyse.id);
        QVERIFY(uuids::isUuid(loadedWorkspace.preferenceList.id));
        QCOMPARE(loadedWorkspace.profile.rankFor(YksScoreType::say), std::optional<int>(15000));
        QCOMPARE(loadedWorkspace.preferenceList.items, workspace(deviceStudentId).preferenceList.items);

        // Saving exactly what was loaded sends nothing at all.
        const int before = restRequestCount(coachId);
        // These values carry the UUIDs from the load and go back through the store that read them.
        // If the store's record of what the backend holds differed in the slightest from what it
        // handed out, requests would show up here.
        await(store.saveStudents(students));
        await(store.saveAppointments(appointments));
        await(store.saveResources(resources));
        await(store.saveResourceProgress(records));
        await(store.savePreferenceWorkspaces(workspaces));
        QCOMPARE(restRequestCount(coachId), before);
    }

    void savesSendOnlyWhatChanged()
    {
        SignedInCoach coach = signInNewCoach();
        const QString coachId = coach.account.userId;
        SupabaseCoachStore store(*coach.client, coachId);
        const CoachStudent first = uuidStudent();
        // Only the student's id and name change; the child records keep their device ids. None of
        // them clash with the first student, whose ids are freshly made UUIDs.
        const CoachStudent second = student(kDeviceStudent, [](Json &form) {
            form["id"] = "2222";
            form["name"] = "İkinci";
        });
        await(store.saveStudents({first, second}));
        await(store.saveAppointments({appointment(u"1"_s, first.id, 3), appointment(u"2"_s, first.id, 4)}));

        int before = restRequestCount(coachId);
        await(store.saveStudents({first, second}));
        QCOMPARE(restRequestCount(coachId), before);

        // One changed student: its row, five child deletes and one insert per table with rows.
        before = restRequestCount(coachId);
        const CoachStudent changed = edited(first, [](Json &form) { form["note"] = "yeni not"; });
        await(store.saveStudents({changed, second}));
        // Ten requests. There are four inserts, not five, because this student has net records, an
        // analysis, notes and a topic but neither a plan nor blocks. The child tables are
        // rewritten although only the student's note changed: the store compares whole students,
        // not single tables.
        QCOMPARE(restRequestCount(coachId) - before, 1 + 5 + 4);

        before = restRequestCount(coachId);
        await(store.saveStudents({changed}));
        // Leaving a student out of the list deletes it. That takes one request, so no separate
        // deletes are sent for its child rows, and the unchanged student adds none.
        QCOMPARE(restRequestCount(coachId) - before, 1);

        // Both vanished appointments go in one delete.
        before = restRequestCount(coachId);
        await(store.saveAppointments({}));
        QCOMPARE(restRequestCount(coachId) - before, 1);

        const QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 1);
        // The remaining student had UUIDs from the start, so it is compared with its ids. A
        // rewrite that handed out new ones would fail here.
        COMPARE_FORMS(comparable(loaded.first(), true), comparable(changed, true));
        SupabaseCoachStore again(*coach.client, coachId);
        QVERIFY(await(again.loadAppointments()).isEmpty());
    }

    void studentWithoutPlanOrBlocksLosesItsProgrammeRow()
    {
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const CoachStudent withBlocks = student(kDeviceStudent);
        await(store.saveStudents({withBlocks}));
        // Loading through a new store gives the student with its UUIDs, as a coach would have it
        // after the next sign-in. first() refers into a temporary list, so the student is copied
        // out of it.
        const CoachStudent loaded = freshLoad(coach).first();
        QCOMPARE(loaded.manualBlocks.size(), 1);

        SupabaseCoachStore second(*coach.client, coach.account.userId);
        await(second.loadStudents());
        // The student had blocks but no plan, so clearing the blocks leaves nothing for the
        // programme row to hold. The row deleted in the save must not be inserted again.
        await(second.saveStudents({edited(loaded, [](Json &form) { form["manualBlocks"] = Json::array(); })}));
        const CoachStudent without = freshLoad(coach).first();
        QVERIFY(without.manualBlocks.isEmpty());
        QVERIFY(!without.generatedPlan);
    }

    // The numbers count reads from the moment the fault is set up. For a coach with a student they
    // are the students read (1), five child reads (2 to 6), appointments (7) and three more, with
    // workspaces last (10).
    void failedFirstLoadIsForgottenAndRunsAgain_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("the students read fails") << 1;
        QTest::newRow("one of the child reads fails") << 2;
        QTest::newRow("the appointments read fails") << 7;
        QTest::newRow("the workspaces read fails") << 10;
    }
    void failedFirstLoadIsForgottenAndRunsAgain()
    {
        QFETCH(int, failing);
        // The student is needed: without one the load skips the child reads and makes only 5
        // requests, so the cases 7 and 10 would never be reached. Seeding ends before the fault is
        // set up and does not shift its count.
        SignedInCoach coach = signInNewCoach();
        const CoachStudent seeded = uuidStudent();
        {
            SupabaseCoachStore seed(*coach.client, coach.account.userId);
            await(seed.saveStudents({seeded}));
        }
        // Held in an optional so that the fault can be lifted in the middle of the test, before
        // the same store tries its load again.
        std::optional<FailNthRequest> fault;
        fault.emplace(coach.account.userId, failing);
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        // Every operation waiting for the failed load fails with it, saves before writing anything.
        auto load = store.loadStudents();
        auto save = store.saveAppointments({});
        QVERIFY_THROWS_EXCEPTION(BackendError, await(std::move(load)));
        QVERIFY_THROWS_EXCEPTION(BackendError, await(std::move(save)));
        // Shows that the load really got as far as the chosen request, so the exceptions above
        // come from this fault.
        QVERIFY(fault->spent());
        fault.reset();

        const int before = restRequestCount(coach.account.userId);
        const QList<CoachStudent> students = await(store.loadStudents());
        QCOMPARE(students.size(), 1);
        COMPARE_FORMS(comparable(students.first(), true), comparable(seeded, true));
        // All 10 reads are sent again, 5 for the collections and 5 for the child tables. Nothing
        // from the failed attempt is kept, not even the reads that had succeeded.
        QCOMPARE(restRequestCount(coach.account.userId) - before, 10);
    }

    void saveFailingPartWayIsCompletedByTheNextSave_data()
    {
        QTest::addColumn<int>("failing");
        // The student row, its five child deletes (sent together, failed in the order they
        // arrive), then one insert per child table.
        QTest::newRow("the student row fails") << 1;
        QTest::newRow("the first child delete fails") << 2;
        QTest::newRow("the second child delete fails") << 3;
        QTest::newRow("the third child delete fails") << 4;
        QTest::newRow("the fourth child delete fails") << 5;
        QTest::newRow("the fifth child delete fails") << 6;
        QTest::newRow("the net record insert fails") << 7;
        QTest::newRow("the analysis insert fails") << 8;
        QTest::newRow("the note insert fails") << 9;
        QTest::newRow("the topic insert fails") << 10;
        QTest::newRow("the programme insert fails") << 11;
    }
    void saveFailingPartWayIsCompletedByTheNextSave()
    {
        QFETCH(int, failing);
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const CoachStudent original = uuidStudent();
        await(store.saveStudents({original}));

        // The edits touch the student row and all five child tables, by changing, adding or
        // removing something. Whichever request fails, a table left in its old or half-written
        // state would show in the final comparison.
        const CoachStudent changed = edited(original, [](Json &form) {
            form["note"] = "değişti";
            form["topicStatuses"]["Matematik::Üslü İfadeler"] = "Tamamlandı";
            form["topicStatuses"]["Fen Bilimleri::Basınç"] = "Tekrar";
            form["netRecords"][0]["note"] = "düzeltildi";
            Json added = json(R"({"examType": "LGS", "date": "2026-03-01T10:00:00.000", "scores": {"Türkçe": 17.75},
                "details": {}, "note": "yeni"})");
            // The added record needs a UUID of its own, because the final comparison includes ids
            // and the store would replace any other kind.
            added["id"] = toStd(uuids::newUuid());
            form["netRecords"].push_back(added);
            form["coachNotes"].erase(0);
            form["examAnalyses"][0]["lessons"][0]["selectedTopics"][0]["wrong"] = true;
            // Without a plan there would be no programme row to insert. The save would then send
            // 10 requests, and the case that fails the eleventh would never strike.
            form["generatedPlan"] = plan(u"p2"_s).toJson();
        });
        {
            FailNthRequest fault(coach.account.userId, failing);
            QVERIFY_THROWS_EXCEPTION(BackendError, await(store.saveStudents({changed})));
            QVERIFY(fault.spent());
        }
        // Saves the very same value again. The store must not take it for written after the
        // failure, and sending everything once more must not leave duplicates of rows that got
        // through the first time.
        await(store.saveStudents({changed}));
        const QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 1);
        COMPARE_FORMS(comparable(loaded.first(), true), comparable(changed, true));
    }

    // However many students changed, one round of requests writes them: their rows, five child
    // deletes and one insert per child table with rows.
    void manyChangedStudentsAreWrittenInOneRound()
    {
        SignedInCoach coach = signInNewCoach();
        const QString coachId = coach.account.userId;
        SupabaseCoachStore store(*coach.client, coachId);
        QList<CoachStudent> students;
        // The names carry the index so that the loaded students can be put back in this order.
        // Only the first gets a plan, which is enough to bring the programme table into the shared
        // round.
        for (int i = 0; i < 3; ++i)
            students.append(uuidStudent([i](Json &form) {
                form["name"] = "Öğrenci " + std::to_string(i);
                if (i == 0)
                    form["generatedPlan"] = plan(u"p0"_s).toJson();
            }));
        // Loads beforehand, so the reads of the first load are not counted as part of the save.
        await(store.loadStudents());
        int before = restRequestCount(coachId);
        await(store.saveStudents(students));
        // Eleven requests for three new students, the same as for one with rows in every child
        // table.
        QCOMPARE(restRequestCount(coachId) - before, 1 + 5 + 5);

        for (CoachStudent &changed : students)
            changed = edited(changed, [](Json &form) {
                form["note"] = "yeni";
                // Each student had two net records and keeps one, so the net record insert still
                // has rows to send and remains request 7 of the round.
                form["netRecords"].erase(0);
            });
        // A student listed twice ends as its last value.
        QList<CoachStudent> withRepeat = students;
        // The list now holds four entries: the old copy of student 1, then students 0, 1 and 2.
        // The copy's note must not appear in the loaded data.
        withRepeat.prepend(edited(students[1], [](Json &form) { form["note"] = "eski kopya"; }));
        {
            // The net record insert of the round fails: none of the three counts as written.
            FailNthRequest fault(coachId, 7);
            QVERIFY_THROWS_EXCEPTION(BackendError, await(store.saveStudents(withRepeat)));
            QVERIFY(fault.spent());
        }
        before = restRequestCount(coachId);
        await(store.saveStudents(withRepeat));
        // The retry is a full round for all three students, and the repeated entry adds no request
        // of its own.
        QCOMPARE(restRequestCount(coachId) - before, 1 + 5 + 5);

        QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 3);
        // All three share the same updatedAt, so the load order by last update does not tell them
        // apart. Sorting by name restores the order in which they were made.
        std::sort(loaded.begin(), loaded.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
        for (int i = 0; i < 3; ++i)
            COMPARE_FORMS(comparable(loaded[i], true), comparable(students[i], true));
    }

    // A failed write must make the store forget what it last knew of the student. Otherwise the
    // original would match that older record, count as unchanged and be skipped, while the backend
    // is left without its child rows.
    void studentPutBackAfterAFailedWriteIsWrittenAgain()
    {
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const CoachStudent original = uuidStudent();
        await(store.saveStudents({original}));
        const CoachStudent changed = edited(original, [](Json &form) { form["note"] = "değişti"; });
        {
            // The child rows are deleted, their new rows never arrive.
            FailNthRequest fault(coach.account.userId, 7);
            QVERIFY_THROWS_EXCEPTION(BackendError, await(store.saveStudents({changed})));
        }
        // The coach undoes the change: the student as it was must reach the backend whole again.
        await(store.saveStudents({original}));
        const QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 1);
        COMPARE_FORMS(comparable(loaded.first(), true), comparable(original, true));
    }

    void studentDeletedThenAddedAgainIsWrittenAgain()
    {
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const CoachStudent original = uuidStudent();
        await(store.saveStudents({original}));
        // An empty list deletes every student. The store must also drop its own record of them, or
        // the next save would see no change and send nothing.
        await(store.saveStudents({}));
        // The very student the store last wrote, but the backend no longer holds it.
        await(store.saveStudents({original}));
        const QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 1);
        COMPARE_FORMS(comparable(loaded.first(), true), comparable(original, true));
    }

    void studentWrittenInAFailedSaveIsDeletedLater()
    {
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        // Loading first keeps the reads out of the fault's count, so request 1 is the write of the
        // student rows and request 2 the first child delete.
        await(store.loadStudents());
        // Both students have just an id and a name, so there are no child rows to insert.
        const CoachStudent written = student(R"({"id": "1765000000000011", "name": "Yazılan"})");
        const CoachStudent failing = student(R"({"id": "1765000000000012", "name": "Yazılamayan"})");
        {
            // Both students' rows pass, a delete of their child rows fails.
            FailNthRequest fault(coach.account.userId, 2);
            QVERIFY_THROWS_EXCEPTION(BackendError, await(store.saveStudents({written, failing})));
        }
        // The coach deletes the first student before the failed write was repeated.
        await(store.saveStudents({failing}));
        const QList<CoachStudent> loaded = freshLoad(coach);
        QCOMPARE(loaded.size(), 1);
        // Compared by name, since the store gave the student a UUID in place of its device id. A
        // second row here would mean the store forgot that the failed save had already written the
        // other student.
        QCOMPARE(loaded.first().name, failing.name);
    }

    void collectionWrittenInAFailedSaveKeepsNothingBehind()
    {
        SignedInCoach coach = signInNewCoach();
        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const CoachStudent owner = uuidStudent();
        await(store.saveStudents({owner}));
        // Appointment 1 is on 2 March and appointment 2 on 3 March. The failing save below moves
        // the first to 5 March and leaves out the second.
        await(store.saveAppointments({appointment(u"1"_s, owner.id, 2), appointment(u"2"_s, owner.id, 3)}));
        {
            // The delete of the vanished appointment passes, the upsert fails.
            FailNthRequest fault(coach.account.userId, 2);
            QVERIFY_THROWS_EXCEPTION(BackendError, await(store.saveAppointments({appointment(u"1"_s, owner.id, 5)})));
        }
        // Putting the list back as it was must write it again, not take it for unchanged.
        await(store.saveAppointments({appointment(u"1"_s, owner.id, 2), appointment(u"2"_s, owner.id, 3)}));
        SupabaseCoachStore again(*coach.client, coach.account.userId);
        // After the failed save the backend holds only appointment 1. Had the store still gone by
        // the list it saved before, the restored list would have looked unchanged and a single
        // appointment would come back.
        QCOMPARE(await(again.loadAppointments()).size(), 2);
    }

    void repeatedDeviceIdsGetUuidsOfTheirOwn()
    {
        SignedInCoach coach = signInNewCoach();
        const QString coachId = coach.account.userId;
        SupabaseCoachStore store(*coach.client, coachId);
        // Covers two kinds of clash within one student: the same net record listed twice under one
        // id, and two notes whose ids are both empty.
        const CoachStudent twins = student(kDeviceStudent, [](Json &form) {
            Json record = form["netRecords"][0];
            form["netRecords"].push_back(record);
            Json note = form["coachNotes"][0];
            note["id"] = "";
            form["coachNotes"] = Json::array({note, note});
        });
        // Makes sure that reading the JSON kept both records under the one id, as the test would
        // prove nothing otherwise.
        QCOMPARE(twins.netRecords[0].id, twins.netRecords[1].id);
        // Another student carrying the same record id.
        const CoachStudent other = student(kDeviceStudent, [](Json &form) {
            form["id"] = "1765000000000002";
            form["name"] = "Diğer";
        });
        QCOMPARE(other.netRecords[0].id, twins.netRecords[0].id);
        await(store.saveStudents({twins, other}));
        // Two different appointments share the id "7", and both must be kept instead of one
        // overwriting the other. The two resources below share an id in the same way.
        await(store.saveAppointments({appointment(u"7"_s, twins.id, 2), appointment(u"7"_s, twins.id, 3)}));
        QList<CoachResource> resources{ownResource(u"r"_s, u"Bir"_s), ownResource(u"r"_s, u"İki"_s)};
        await(store.saveResources(resources));

        // The same lists again give the same UUIDs, so nothing is sent.
        const int before = restRequestCount(coachId);
        await(store.saveStudents({twins, other}));
        await(store.saveAppointments({appointment(u"7"_s, twins.id, 2), appointment(u"7"_s, twins.id, 3)}));
        await(store.saveResources(resources));
        QCOMPARE(restRequestCount(coachId), before);

        SupabaseCoachStore again(*coach.client, coachId);
        const QList<CoachStudent> students = await(again.loadStudents());
        QCOMPARE(students.size(), 2);
        // Both students have the same updatedAt, so which comes first is left open and they are
        // told apart by name.
        const CoachStudent loaded = students[0].name == twins.name ? students[0] : students[1];
        const CoachStudent loadedOther = students[0].name == twins.name ? students[1] : students[0];
        QCOMPARE(loaded.netRecords.size(), 2);
        QVERIFY(loaded.netRecords[0].id != loaded.netRecords[1].id);
        QCOMPARE(loadedOther.netRecords.size(), 1);
        // The two students carried the same record id on the device. Their UUIDs must differ all
        // the same, or one student's record would take the place of the other's.
        QVERIFY(loadedOther.netRecords[0].id != loaded.netRecords[0].id);
        QVERIFY(loadedOther.netRecords[0].id != loaded.netRecords[1].id);
        QCOMPARE(loaded.coachNotes.size(), 2);
        QVERIFY(loaded.coachNotes[0].id != loaded.coachNotes[1].id);
        const QList<CoachAppointment> appointments = await(again.loadAppointments());
        QCOMPARE(appointments.size(), 2);
        QVERIFY(appointments[0].id != appointments[1].id);
        QCOMPARE(await(again.loadResources()).size(), builtInResources().size() + 2);
    }

    // A saved student with a workspace row written straight to the backend.
    static void insertWorkspaceRow(SignedInCoach &coach, const CoachStudent &owner, const char *profile, const char *list)
    {
        {
            // The student is saved first so that the workspace row has an owner in the backend. It
            // must already have a UUID id, because that id goes into the row below without any
            // translation.
            SupabaseCoachStore seed(*coach.client, coach.account.userId);
            await(seed.saveStudents({owner}));
        }
        Json row = Json::object();
        row["id"] = toStd(owner.id);
        row["student_id"] = toStd(owner.id);
        // Writing through the client instead of the store lets a test decide exactly which fields
        // the stored JSON has, including ones that are absent.
        row["profile_data"] = json(profile);
        row["list_data"] = json(list);
        await(coach.client->insert(u"preference_workspaces"_s, row));
    }

    void workspaceRowWithoutStudentIdIsReadWithTheRowsStudent()
    {
        SignedInCoach coach = signInNewCoach();
        const CoachStudent owner = uuidStudent();
        insertWorkspaceRow(coach, owner, R"({"examYear": 2027, "rankings": {"say": 12000}})",
                           R"({"id": "c1a2b3c4-d5e6-4f70-8192-a3b4c5d6e7f8", "name": "Liste", "items": [{"programCode": "1"}]})");

        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const PreferenceWorkspaceMap workspaces = await(store.loadPreferenceWorkspaces());
        QCOMPARE(workspaces.keys(), QStringList{owner.id});
        const PreferenceWorkspace loaded = workspaces.value(owner.id);
        // Neither JSON column of the row names a student, so this id can only come from the row
        // itself.
        QCOMPARE(loaded.profile.studentId, owner.id);
        QCOMPARE(loaded.profile.examYear, 2027);
        QCOMPARE(loaded.profile.rankFor(YksScoreType::say), std::optional<int>(12000));
        QCOMPARE(loaded.preferenceList.name, u"Liste"_s);
        QCOMPARE(loaded.preferenceList.items.size(), 1);
    }

    // A preference list saved by a device under an id of its own gets its UUID only in the store's
    // memo; what the load counts as held must name the same one, or saving nothing new resends it.
    void loadedListWithADeviceIdIsHeldAsItIs()
    {
        SignedInCoach coach = signInNewCoach();
        const CoachStudent owner = uuidStudent();
        insertWorkspaceRow(coach, owner, R"({"examYear": 2027})",
                           R"({"id": "liste-1", "name": "Liste", "items": [{"programCode": "1"}]})");

        SupabaseCoachStore store(*coach.client, coach.account.userId);
        const PreferenceWorkspaceMap workspaces = await(store.loadPreferenceWorkspaces());
        QCOMPARE(workspaces.keys(), QStringList{owner.id});
        const int before = restRequestCount(coach.account.userId);
        await(store.savePreferenceWorkspaces(workspaces));
        // This is the student as built by the test, not as loaded. Saving it must send nothing
        // either, so what the load recorded has to equal the form that was first saved.
        await(store.saveStudents({owner}));
        QCOMPARE(restRequestCount(coach.account.userId), before);
    }

    void twoCoachesEachSeeOnlyTheirOwnRows()
    {
        SignedInCoach first = signInNewCoach();
        SignedInCoach second = signInNewCoach();
        // Both stores load and save side by side.
        SupabaseCoachStore firstStore(*first.client, first.account.userId);
        SupabaseCoachStore secondStore(*second.client, second.account.userId);
        // This student has the same device ids in every run, yet it can be saved by any number of
        // coaches because the store gives its rows new UUIDs. The other student gets unique ids
        // from its helper.
        const CoachStudent firstStudent = student(kDeviceStudent);
        const CoachStudent secondStudent = uuidStudent();
        // Both saves are called before either is awaited, so work for one coach can overlap with
        // work for the other.
        auto firstSave = firstStore.saveStudents({firstStudent});
        auto secondSave = secondStore.saveStudents({secondStudent});
        await(std::move(firstSave));
        await(std::move(secondSave));
        // The list leaves out the built-in resources, yet the load below still returns them plus
        // the one saved here. They do not depend on being part of a save.
        await(firstStore.saveResources({ownResource(u"r-a"_s, u"A kitabı"_s)}));
        await(secondStore.saveResources({ownResource(u"r-b"_s, u"B kitabı"_s)}));

        for (SignedInCoach *coach : {&first, &second}) {
            SupabaseCoachStore store(*coach->client, coach->account.userId);
            const QList<CoachStudent> students = await(store.loadStudents());
            QCOMPARE(students.size(), 1);
            const bool isFirst = coach == &first;
            // Ids are left out because the first student's were replaced. The two students differ
            // in name and content, so a mix-up between the coaches would still show.
            COMPARE_FORMS(comparable(students.first()), comparable(isFirst ? firstStudent : secondStudent));
            const QList<CoachResource> resources = await(store.loadResources());
            QCOMPARE(resources.size(), builtInResources().size() + 1);
            QCOMPARE(resources.last().name, isFirst ? u"A kitabı"_s : u"B kitabı"_s);
        }
    }
};

// Runs the tests on a QCoreApplication, which provides an event loop without needing a display. As
// the class with Q_OBJECT is declared in a .cpp file, its generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(SupabaseCoachStoreLiveTest)
#include "supabase_coach_store_live_test.moc"
