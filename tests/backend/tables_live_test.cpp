// Table access through the client against the real local backend: reads, filters, ordering,
// writes, and that row-level security keeps every coach to the coach's own rows.

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "support/await_task.h"
#include "support/live_client.h"
#include "support/test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUuid>

#include <map>

using namespace testing_support;

namespace {

// The braces are dropped so that an id here has the same text the backend sends back. The tests
// compare ids as strings, so "{...}" against the bare form would fail.
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A coach's account data together with the client that is signed in as that coach. The client is
// held by unique_ptr, so the pair can be moved out of signIn() but not copied.
struct SignedIn {
    TestCoach coach;
    std::unique_ptr<BackendClient> client;
};

// Gives the calling test a coach and a client of its own. Tests that read a whole table and expect
// an exact number of rows depend on this coach starting with none.
SignedIn signIn()
{
    // Members are initialised in the order written, coach first and client second. The client has
    // no session until the sign-in below has finished.
    SignedIn out{createCoach(), makeLiveClient()};
    awaitTask(out.client->signInWithPassword(out.coach.email, out.coach.password));
    return out;
}

// Builds the smallest students row the tests use. The updated_at key is present even without a
// date, as null, so rows from here share one set of keys and can go together in a list. The null
// also gives the ordering test its undated row.
Json studentRow(const QString &id, const QString &coachId, const QString &name, const char *updatedAt = nullptr)
{
    Json row = Json::object();
    row["id"] = toStd(id);
    row["coach_id"] = toStd(coachId);
    row["name"] = toStd(name);
    row["updated_at"] = updatedAt ? Json(updatedAt) : Json(nullptr);
    return row;
}

// One row in each of the ten tables, all belonging to one coach; the table name and the row.
std::vector<std::pair<QString, Json>> rowsOfEveryTable(const QString &coachId, const QString &studentId)
{
    // Takes the row by value, adds a fresh id and the student, and hands the copy back. It leaves
    // out coach_id on purpose: childRowsCarryTheCoachOfTheirStudent checks that the backend fills
    // that column in.
    auto child = [&studentId](Json row) {
        row["id"] = toStd(newId());
        row["student_id"] = toStd(studentId);
        return row;
    };
    // The order of the list matters. Callers insert from front to back, so the student has to come
    // first, before the rows that name it in student_id.
    std::vector<std::pair<QString, Json>> rows;
    rows.emplace_back(QStringLiteral("students"), studentRow(studentId, coachId, QStringLiteral("Ayşe")));
    rows.emplace_back(QStringLiteral("net_records"), child(json(R"({"exam_type":"TYT","scores":{"Türkçe":30.5},"total_net":30.5})")));
    rows.emplace_back(QStringLiteral("exam_analyses"), child(json(R"({"exam_type":"TYT","lessons":[],"selected_topic_count":0})")));
    rows.emplace_back(QStringLiteral("coach_notes"), child(json(R"({"title":"Veli görüşmesi","category":"parent"})")));
    Json progress = child(json(R"({"lesson_name":"Matematik","topic_name":"Türev","status":"completed"})"));
    rows.emplace_back(QStringLiteral("topic_progress"), progress);
    rows.emplace_back(QStringLiteral("weekly_programs"), child(json(R"({"program_type":"smart","program_data":{"manualBlocks":[]}})")));
    rows.emplace_back(QStringLiteral("appointments"), child(json(R"({"title":"Görüşme","start_at":"2026-03-02T10:00:00.000"})")));
    // This table belongs to the coach directly, so the row carries coach_id and no student_id and
    // does not go through child().
    Json resource = json(R"({"name":"Soru Bankası","archived":false})");
    resource["id"] = toStd(newId());
    resource["coach_id"] = toStd(coachId);
    rows.emplace_back(QStringLiteral("coach_resources"), resource);
    // resource_id is a plain text key here. It does not refer to the coach_resources row built
    // just above.
    rows.emplace_back(QStringLiteral("student_resource_progress"), child(json(R"({"resource_id":"meb-dort-dortluk-1","completed_units":3})")));
    rows.emplace_back(QStringLiteral("preference_workspaces"), child(json(R"({"profile_data":{},"list_data":{}})")));
    return rows;
}

// Makes a query for exactly the row given. The row must hold its id as a string: at() throws when
// the key is missing, and get() throws when the value has another type.
TableQuery byId(const Json &row)
{
    TableQuery query;
    query.eq(QStringLiteral("id"), toQString(row.at("id").get<std::string>()));
    return query;
}

// The tables whose rows belong to a coach through their student.
bool isChildTable(const QString &table)
{
    // Decided by exclusion, so a table newly added to rowsOfEveryTable() counts as a child table
    // unless it is named here. The row security tests then expect it to have a student_id.
    return table != QStringLiteral("students") && table != QStringLiteral("coach_resources");
}

} // namespace

// Runs against a live backend, one slot after another. Each test signs in at least one coach of
// its own, so rows left behind by one test do not disturb the counts in the next, and nothing is
// cleaned up at the end. A failing request surfaces as an exception from awaitTask, which the try
// blocks and QVERIFY_THROWS_EXCEPTION rely on.
class TablesLiveTest : public QObject {
    Q_OBJECT
private slots:
    void rowsComeBackWithTheirValues();
    void readsFilterByEqualityAndOrderWithMissingValuesLast();
    void insertTakesOneRowOrAList();
    void upsertUpdatesAnExistingIdAndInsertsTheRest();
    void deleteRemovesOnlyTheFilteredRows();
    void deleteWithoutFilterIsNeverSent();
    void filterValueWithSpecialCharactersIsOneLiteral_data();
    void filterValueWithSpecialCharactersIsOneLiteral();
    void deletingAStudentTakesItsRowsInEveryTable();
    void anotherCoachSeesAndChangesNoneOfTheRows();
    void childRowsCarryTheCoachOfTheirStudent();
    void noRowCanBePointedAtAnotherCoachsStudent();
    void refusalsAreRestErrors();
    void requestsWithoutSessionAreAnonymousAndSeeNothing();
};

// Writes one student with a whole number, a decimal, a list and an object, then reads it by id and
// compares column by column. This shows that a value keeps its type and its Turkish letters on the
// way there and back.
void TablesLiveTest::rowsComeBackWithTheirValues()
{
    auto a = signIn();
    const QString studentId = newId();
    // The time is sent with the fraction .000 and is expected back as 09:30:00 without one, so
    // code that compares times as text must not assume the two forms match.
    Json row = studentRow(studentId, a.coach.userId, QStringLiteral("Ali"), "2026-03-01T09:30:00.000");
    row["exam_year"] = 2027;
    row["target_net"] = 85.25;
    row["available_times"] = json(R"(["Sabah","Akşam"])");
    row["topic_statuses"] = json(R"({"Matematik::Türev":"Tekrar"})");
    awaitTask(a.client->insert(QStringLiteral("students"), row));

    // select() gives a list even when the filter names a single id, so the size is checked before
    // front() is used.
    const auto rows = awaitTask(a.client->select(QStringLiteral("students"), byId(row)));
    QCOMPARE(rows.size(), size_t(1));
    const Json &back = rows.front();
    QCOMPARE(dump(back.at("name")), dump(Json("Ali")));
    QCOMPARE(dump(back.at("exam_year")), dump(Json(2027)));
    QCOMPARE(dump(back.at("target_net")), dump(Json(85.25)));
    QCOMPARE(dump(back.at("available_times")), dump(json(R"(["Sabah","Akşam"])")));
    QCOMPARE(dump(back.at("topic_statuses")), dump(json(R"({"Matematik::Türev":"Tekrar"})")));
    // Local time, without a zone, as it was written.
    QCOMPARE(dump(back.at("updated_at")), dump(Json("2026-03-01T09:30:00")));
    QCOMPARE(dump(back.at("coach_id")), dump(Json(toStd(a.coach.userId))));
    // The column was never sent. It must still be in the answer, as null: at() would throw if the
    // backend left the key out.
    QVERIFY(back.at("generated_plan").is_null());
}

// Checks the default direction of orderBy() and then eq() on the same three rows.
void TablesLiveTest::readsFilterByEqualityAndOrderWithMissingValuesLast()
{
    auto a = signIn();
    const QString older = newId(), newer = newId(), undated = newId();
    Json rows = Json::array();
    // The rows go in as undated, older, newer, while the expected order is newer, older, undated.
    // Neither the order of insertion nor its reverse would pass.
    rows.push_back(studentRow(undated, a.coach.userId, QStringLiteral("C")));
    rows.push_back(studentRow(older, a.coach.userId, QStringLiteral("A"), "2026-01-01T08:00:00"));
    rows.push_back(studentRow(newer, a.coach.userId, QStringLiteral("B"), "2026-02-01T08:00:00"));
    awaitTask(a.client->insert(QStringLiteral("students"), rows));

    TableQuery ordered;
    // No direction is given, and the newest date is expected first, so the default is descending.
    // PostgreSQL by itself puts nulls first in a descending order, so the undated row at the end
    // shows that the request asks for nulls last.
    ordered.orderBy(QStringLiteral("updated_at"));
    const auto all = awaitTask(a.client->select(QStringLiteral("students"), ordered));
    QCOMPARE(all.size(), size_t(3));
    QCOMPARE(dump(all.at(0).at("id")), dump(Json(toStd(newer))));
    QCOMPARE(dump(all.at(1).at("id")), dump(Json(toStd(older))));
    QCOMPARE(dump(all.at(2).at("id")), dump(Json(toStd(undated))));

    // Only the older row is named "A". The other two belong to the same coach, so it is the filter
    // and not row security that keeps them out.
    TableQuery named;
    named.eq(QStringLiteral("name"), QStringLiteral("A"));
    const auto filtered = awaitTask(a.client->select(QStringLiteral("students"), named));
    QCOMPARE(filtered.size(), size_t(1));
    QCOMPARE(dump(filtered.front().at("id")), dump(Json(toStd(older))));
}

// Covers a single row, a list with uneven keys, the same list sent without the client's help, and
// a repeated id. The student must be inserted first because the notes name it.
void TablesLiveTest::insertTakesOneRowOrAList()
{
    auto a = signIn();
    const QString studentId = newId();
    awaitTask(a.client->insert(QStringLiteral("students"), studentRow(studentId, a.coach.userId, QStringLiteral("Ali"))));
    // Rows of a list may leave out different keys: the client names the list's columns, and a key
    // a row lacks becomes null there, as with the official clients.
    Json notes = json(R"([{"title":"Bir","priority":"important"},{"title":"İki"}])");
    // Only id and student_id are added, so the second note still has no priority key when the list
    // is sent.
    for (Json &note : notes) {
        note["id"] = toStd(newId());
        note["student_id"] = toStd(studentId);
    }
    awaitTask(a.client->insert(QStringLiteral("coach_notes"), notes));
    TableQuery ofStudent;
    ofStudent.eq(QStringLiteral("student_id"), studentId);
    const auto rows = awaitTask(a.client->select(QStringLiteral("coach_notes"), ofStudent));
    QCOMPARE(rows.size(), size_t(2));
    // The read asks for no order, so each row is recognised by its title and not by its position:
    // "Bir" must have kept "important", and the other row must hold null.
    for (const Json &row : rows)
        QCOMPARE(dump(row.at("priority")), dump(row.at("title") == "Bir" ? Json("important") : Json(nullptr)));

    // The same kind of list without its column list is refused, as the hosted service refuses it.
    for (Json &note : notes)
        note["id"] = toStd(newId());
    // This request is built by hand to get past insert(), which would add the column list. The
    // notes have just been given new ids, so a clash with the two stored rows cannot be the reason
    // for the refusal.
    QUrl url = localBackendSettings().restUrl();
    url.setPath(url.path() + QStringLiteral("/coach_notes"));
    QNetworkAccessManager network;
    // restRequest() supplies the request as the signed-in client would make it, so the missing
    // column list is the difference being tested.
    QNetworkReply *reply = network.post(a.client->restRequest(url), QByteArray::fromStdString(notes.dump()));
    // QTRY_VERIFY keeps the event loop running while it waits. Without that the reply could never
    // finish, because the network classes work through events.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
    QCOMPARE(dump(json(reply->readAll().toStdString().c_str())),
             dump(json(R"({"code":"PGRST102","message":"All object keys must match","details":null,"hint":null})")));
    reply->deleteLater();
    // Still the two notes from before: the refused list left no row behind, not even its first
    // one.
    QCOMPARE(awaitTask(a.client->select(QStringLiteral("coach_notes"), ofStudent)).size(), size_t(2));

    // The same id again is a conflict, not a silent overwrite.
    try {
        // Same id as "Ali" but another name, so an overwrite would be possible if the backend
        // treated the insert as an upsert. QFAIL returns from the test, so an insert that goes
        // through is reported and does not pass unnoticed.
        awaitTask(a.client->insert(QStringLiteral("students"), studentRow(studentId, a.coach.userId, QStringLiteral("X"))));
        QFAIL("duplicate insert succeeded");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 409);
        // 23505 is PostgreSQL's code for a unique violation. It tells this conflict apart from
        // other answers that might also use status 409.
        QCOMPARE(error.code(), QStringLiteral("23505"));
    }
}

// Sends one known and one new id in the same request. Two rows at the end, with "Eski" gone, prove
// that the first was updated in place and the second was added.
void TablesLiveTest::upsertUpdatesAnExistingIdAndInsertsTheRest()
{
    auto a = signIn();
    const QString first = newId(), second = newId();
    awaitTask(a.client->insert(QStringLiteral("students"), studentRow(first, a.coach.userId, QStringLiteral("Eski"))));
    Json rows = Json::array({studentRow(first, a.coach.userId, QStringLiteral("Yeni")),
                             studentRow(second, a.coach.userId, QStringLiteral("İkinci"))});
    awaitTask(a.client->upsert(QStringLiteral("students"), rows));
    TableQuery ordered;
    // Yeni is expected before İkinci because the names sort by their UTF-8 bytes: Y is 0x59, while
    // İ begins with 0xC4. The Turkish alphabet would put them the other way round.
    ordered.orderBy(QStringLiteral("name"), true);
    const auto back = awaitTask(a.client->select(QStringLiteral("students"), ordered));
    QCOMPARE(back.size(), size_t(2));
    QCOMPARE(dump(back.at(0).at("name")), dump(Json("Yeni")));
    QCOMPARE(dump(back.at(1).at("name")), dump(Json("İkinci")));
}

// Both rows belong to the signed-in coach, so row security would let either be deleted. Only the
// id filter protects the one to keep.
void TablesLiveTest::deleteRemovesOnlyTheFilteredRows()
{
    auto a = signIn();
    const QString keep = newId(), drop = newId();
    awaitTask(a.client->insert(QStringLiteral("students"),
                               Json::array({studentRow(keep, a.coach.userId, QStringLiteral("K")),
                                            studentRow(drop, a.coach.userId, QStringLiteral("D"))})));
    TableQuery query;
    query.eq(QStringLiteral("id"), drop);
    awaitTask(a.client->remove(QStringLiteral("students"), query));
    // Without a query, select() returns whatever the coach may see, so this one read shows both
    // that one row went and that the other stayed.
    const auto rows = awaitTask(a.client->select(QStringLiteral("students")));
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(dump(rows.front().at("id")), dump(Json(toStd(keep))));
}

// A delete without a filter would empty the coach's whole table, so remove() has to throw before
// it sends anything. The backend's own request counter proves this, as the exception alone would
// not.
void TablesLiveTest::deleteWithoutFilterIsNeverSent()
{
    auto a = signIn();
    awaitTask(a.client->insert(QStringLiteral("students"), studentRow(newId(), a.coach.userId, QStringLiteral("K"))));
    // Read after the insert, so that the insert is already counted.
    const int before = userStats(a.coach.userId).at("rest_requests").get<int>();
    // BackendUsageError is the client's own complaint. A RestError here would mean that the
    // request had gone out and been refused by the backend.
    QVERIFY_THROWS_EXCEPTION(BackendUsageError, awaitTask(a.client->remove(QStringLiteral("students"), TableQuery())));
    // This comparison has to come before the select below, which is a REST request itself and
    // would raise the count.
    QCOMPARE(userStats(a.coach.userId).at("rest_requests").get<int>(), before);
    QCOMPARE(awaitTask(a.client->select(QStringLiteral("students"))).size(), size_t(1));
}

// Qt Test pairs this with the slot of the same name without _data and runs that slot once for each
// row. The names hold characters with a meaning of their own in a URL or in a filter.
void TablesLiveTest::filterValueWithSpecialCharactersIsOneLiteral_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("an ampersand") << QStringLiteral("Ali & Veli");
    // Reads like the filter operator "in" with a list. As a literal it must match only a student
    // who really has this name.
    QTest::newRow("a comma and brackets") << QStringLiteral("in.(Ali,Veli)");
    // A plus sign in a query string is often decoded as a space, which would turn the search into
    // one for "A B".
    QTest::newRow("a plus") << QStringLiteral("A+B");
    QTest::newRow("quotes") << QStringLiteral("O'Neil \"Ali\"");
    // If the ampersand were not escaped, this would split into a search for "x" and a second
    // condition on coach_id.
    QTest::newRow("something that reads like another filter") << QStringLiteral("x&coach_id=neq.0");
    // The text %20 is part of the name. Decoded once too often it would become a space.
    QTest::newRow("Turkish letters and a percent") << QStringLiteral("Öğrenci %20 ş");
}

// Stores the wanted name beside the names that a badly escaped filter would look for, then expects
// exactly the wanted row.
void TablesLiveTest::filterValueWithSpecialCharactersIsOneLiteral()
{
    QFETCH(QString, name);
    auto a = signIn();
    const QString match = newId();
    // Near misses that a mangled value would find instead.
    Json rows = Json::array({studentRow(match, a.coach.userId, name)});
    // For "A+B" this gives "A B", twice "A+B", and "Ali"; after the clean-up "A B" and "Ali"
    // remain. For "x&coach_id=neq.0" the part before the ampersand, "x", remains beside "Ali".
    QStringList nearMisses{QString(name).replace(u'+', u' '), name.section(u'&', 0, 0), name.section(u',', 0, 0),
                           QStringLiteral("Ali")};
    nearMisses.removeDuplicates();
    // A replacement that changes nothing yields the name itself. Stored again, it would be a
    // second true match and break the count of one.
    nearMisses.removeAll(name);
    for (const QString &other : nearMisses)
        rows.push_back(studentRow(newId(), a.coach.userId, other));
    awaitTask(a.client->insert(QStringLiteral("students"), rows));
    TableQuery query;
    query.eq(QStringLiteral("name"), name);
    const auto found = awaitTask(a.client->select(QStringLiteral("students"), query));
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(dump(found.front().at("id")), dump(Json(toStd(match))));
    QCOMPARE(dump(found.front().at("name")), dump(Json(toStd(name))));
}

// Fills the tables for one student, deletes only the students row, and expects the backend to
// remove the dependent rows by itself.
void TablesLiveTest::deletingAStudentTakesItsRowsInEveryTable()
{
    auto a = signIn();
    const QString studentId = newId();
    for (const auto &[table, row] : rowsOfEveryTable(a.coach.userId, studentId))
        awaitTask(a.client->insert(table, row));
    awaitTask(a.client->remove(QStringLiteral("students"), TableQuery().eq(QStringLiteral("id"), studentId)));
    // Called again only for the table names. The ids in these new rows differ from the stored
    // ones, so the check reads the whole table and does not use byId().
    for (const auto &[table, row] : rowsOfEveryTable(a.coach.userId, studentId)) {
        if (table == QStringLiteral("coach_resources"))
            continue; // the coach's own, not the student's
        QVERIFY2(awaitTask(a.client->select(table)).empty(), qPrintable(table));
    }
    // The other half of the rule: the delete must not reach rows that belong to the coach and name
    // no student.
    QCOMPARE(awaitTask(a.client->select(QStringLiteral("coach_resources"))).size(), size_t(1));
}

// Coach B tries to read, take over, add to and delete A's rows in turn, table by table. After the
// attempts on a table, A reads the row again and it must be unchanged.
void TablesLiveTest::anotherCoachSeesAndChangesNoneOfTheRows()
{
    auto a = signIn();
    auto b = signIn();
    const QString studentOfA = newId();
    const auto rowsOfA = rowsOfEveryTable(a.coach.userId, studentOfA);
    // Holds the rows as the backend returned them, not as they were sent. Columns filled in by the
    // backend are then part of the comparison too.
    std::map<QString, Json> before;
    for (const auto &[table, row] : rowsOfA) {
        awaitTask(a.client->insert(table, row));
        before[table] = awaitTask(a.client->select(table, byId(row))).at(0);
    }
    // B needs a real student, so that the takeover below names a valid target and cannot fail
    // merely because the student does not exist.
    const QString studentOfB = newId();
    awaitTask(b.client->insert(QStringLiteral("students"), studentRow(studentOfB, b.coach.userId, QStringLiteral("B"))));

    for (const auto &[table, row] : rowsOfA) {
        const char *name = qPrintable(table);
        // Reads: nothing of A's, whether asked for everything or for A's id.
        const auto all = awaitTask(b.client->select(table));
        for (const Json &seen : all)
            QVERIFY2(seen.at("id") != row.at("id"), name);
        QVERIFY2(awaitTask(b.client->select(table, byId(row))).empty(), name);

        // An upsert of A's id, claiming the row for B: refused or without effect.
        Json takeover = row;
        // Only keys the row already has are changed. Adding one the table lacks would get the
        // request refused for an unknown column, and the ownership rule would go untested.
        if (takeover.contains("coach_id"))
            takeover["coach_id"] = toStd(b.coach.userId);
        if (takeover.contains("student_id"))
            takeover["student_id"] = toStd(studentOfB);
        if (takeover.contains("name"))
            takeover["name"] = "B's now";
        if (takeover.contains("title"))
            takeover["title"] = "B's now";
        // Both outcomes are accepted here, since an upsert may be refused or may change nothing.
        // What counts is the comparison with the stored row further down.
        try {
            awaitTask(b.client->upsert(table, takeover));
        } catch (const RestError &) {
        }
        // A plain insert under A's student or A's coach id: refused.
        Json foreign = row;
        // With a new id there is no clash with A's row, so the refusal has to come from the
        // foreign coach or student.
        foreign["id"] = toStd(newId());
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->insert(table, foreign)));
        // A delete of A's id: nothing happens.
        awaitTask(b.client->remove(table, byId(row)));

        // Read through A's client, because B sees no row whether it still exists or not.
        const auto stillThere = awaitTask(a.client->select(table, byId(row)));
        QVERIFY2(stillThere.size() == 1, name);
        QCOMPARE(dump(stillThere.front()), dump(before.at(table)));
    }
    // And B still sees only B's own student.
    const auto studentsOfB = awaitTask(b.client->select(QStringLiteral("students")));
    QCOMPARE(studentsOfB.size(), size_t(1));
    QCOMPARE(dump(studentsOfB.front().at("id")), dump(Json(toStd(studentOfB))));
}

// Inserts a row in every table and reads coach_id back. For child tables the value can only have
// come from the backend, because the row sent does not hold it.
void TablesLiveTest::childRowsCarryTheCoachOfTheirStudent()
{
    auto a = signIn();
    const QString studentOfA = newId();
    for (const auto &[table, row] : rowsOfEveryTable(a.coach.userId, studentOfA)) {
        // The app leaves the column out: the backend fills in the signed-in coach.
        QVERIFY(!isChildTable(table) || !row.contains("coach_id"));
        awaitTask(a.client->insert(table, row));
        const auto back = awaitTask(a.client->select(table, byId(row)));
        QVERIFY2(back.size() == 1, qPrintable(table));
        QCOMPARE(dump(back.front().at("coach_id")), dump(Json(toStd(a.coach.userId))));
    }
}

// Here B holds valid rows and tries to tie them to A, through student_id, through coach_id, or
// through both. Upserts try to change an existing row, inserts try to plant a new one.
void TablesLiveTest::noRowCanBePointedAtAnotherCoachsStudent()
{
    auto a = signIn();
    auto b = signIn();
    const QString studentOfA = newId(), studentOfB = newId();
    // A gets a student and nothing else. That is why any row A later sees in a child table must
    // have come from B.
    awaitTask(a.client->insert(QStringLiteral("students"), studentRow(studentOfA, a.coach.userId, QStringLiteral("A"))));
    const auto rowsOfB = rowsOfEveryTable(b.coach.userId, studentOfB);
    for (const auto &[table, row] : rowsOfB)
        awaitTask(b.client->insert(table, row));

    for (const auto &[table, row] : rowsOfB) {
        // The remaining two tables have no student_id that could be pointed elsewhere.
        if (!isChildTable(table))
            continue;
        const char *name = qPrintable(table);
        const Json before = awaitTask(b.client->select(table, byId(row))).at(0);

        // B moves B's own row over to A's student: refused, the row stays where it was.
        Json moved = row;
        moved["student_id"] = toStd(studentOfA);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->upsert(table, moved)));
        // ... also when claiming to be A.
        moved["coach_id"] = toStd(a.coach.userId);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->upsert(table, moved)));
        // Checked after the two attempts to move the row, so a change made by them is not confused
        // with one made by the later steps.
        QCOMPARE(dump(awaitTask(b.client->select(table, byId(row))).at(0)), dump(before));

        // A new row of B's under A's student, with the coach left out or named as A: refused.
        Json planted = row;
        // A fresh id again, so that B's stored row with the original id cannot cause the refusal.
        planted["id"] = toStd(newId());
        planted["student_id"] = toStd(studentOfA);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->insert(table, planted)));
        planted["coach_id"] = toStd(a.coach.userId);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->insert(table, planted)));

        // A row under B's own student that names A as its coach: refused, so B cannot hand rows
        // to A either.
        Json handedOver = row;
        // student_id stays B's own, which leaves coach_id as the only thing wrong with this row.
        handedOver["id"] = toStd(newId());
        handedOver["coach_id"] = toStd(a.coach.userId);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->insert(table, handedOver)));
        // Nor may B's existing row change its coach.
        Json reassigned = row;
        // The id is kept, so the upsert meets the existing row and would be an update of its
        // coach.
        reassigned["coach_id"] = toStd(a.coach.userId);
        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(b.client->upsert(table, reassigned)));

        // Looks from A's side as well: an insert that was reported as refused but stored all the
        // same would show up here.
        QVERIFY2(awaitTask(a.client->select(table)).empty(), name);
        QCOMPARE(dump(awaitTask(b.client->select(table, byId(row))).at(0)), dump(before));
    }
}

// Three kinds of bad read must arrive as RestError with the status, and where checked the code, of
// the backend's answer. Callers can then tell them apart without reading the message.
void TablesLiveTest::refusalsAreRestErrors()
{
    auto a = signIn();
    try {
        awaitTask(a.client->select(QStringLiteral("no_such_table")));
        QFAIL("read of an unknown table succeeded");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 404);
    }
    try {
        awaitTask(a.client->select(QStringLiteral("students"), TableQuery().eq(QStringLiteral("id"), QStringLiteral("not-a-uuid"))));
        QFAIL("a malformed id was accepted");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 400);
        // 22P02 is PostgreSQL's code for text that does not fit the column's type. A malformed id
        // is therefore an error and not simply a search without a match.
        QCOMPARE(error.code(), QStringLiteral("22P02"));
    }
    try {
        awaitTask(a.client->select(QStringLiteral("students"), TableQuery().eq(QStringLiteral("no_such_column"), QStringLiteral("1"))));
        QFAIL("an unknown column was accepted");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 400);
    }
}

// Without a session the read is refused outright with 401. An empty list would look the same as a
// coach who has no students yet.
void TablesLiveTest::requestsWithoutSessionAreAnonymousAndSeeNothing()
{
    auto a = signIn();
    // Puts a row in the table first, so that there is something an anonymous read could wrongly
    // return.
    awaitTask(a.client->insert(QStringLiteral("students"), studentRow(newId(), a.coach.userId, QStringLiteral("A"))));
    // This client is never signed in, unlike the one that comes from signIn().
    auto anonymous = makeLiveClient();
    try {
        awaitTask(anonymous->select(QStringLiteral("students")));
        QFAIL("an anonymous read succeeded");
    } catch (const RestError &error) {
        QCOMPARE(error.status(), 401);
        // 42501 is PostgreSQL's code for insufficient privilege.
        QCOMPARE(error.code(), QStringLiteral("42501"));
    }
}

// Starts the tests with a QCoreApplication, which provides the event loop the network replies need
// but no GUI.
QTEST_GUILESS_MAIN(TablesLiveTest)
#include "tables_live_test.moc"
