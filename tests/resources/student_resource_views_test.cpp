/*
 * Checks the functions that turn a student's stored progress records into what the resource pages
 * show: filtered and sorted lists, counts, the overall share, the resources still on offer, and
 * labels. They work on plain lists and return new values, and a record is matched to its resource
 * through the map that resourcesById builds. One shared set of records, covering the states that
 * matter, feeds the list, count and edit tests, so a change to it reaches all three. The clock is
 * fixed because being overdue depends on the current day.
 */
#include "resources/student_resource_views.h"

#include "support/resource_fixtures.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using resource_fixtures::ids;
using testing_support::at;

namespace {

// Thursday 5 March 2026, 14:20.
const FixedClock kClock(at(2026, 3, 5, 14, 20));

// The name repeats the id, since these tests tell resources apart by id alone.
CoachResource resource(const QString &id, std::optional<int> total)
{
    CoachResource out;
    out.id = id;
    out.name = id;
    out.totalUnits = total;
    return out;
}

// Two resources have a usable total. The other two, one without a total and one with 0, cover the
// cases that must not weigh in the overall share.
QList<CoachResource> resources()
{
    return {resource(u"r20"_s, 20), resource(u"r40"_s, 40), resource(u"free"_s, std::nullopt),
            resource(u"zero"_s, 0)};
}

// The defaults describe an active record of student s1, so a call names a status or a student just
// where it departs from that.
StudentResourceProgress record(const QString &id, const QString &resourceId, int done,
                               StudentResourceStatus status = StudentResourceStatus::inProgress,
                               const QString &studentId = u"s1"_s)
{
    StudentResourceProgress out;
    out.id = id;
    out.studentId = studentId;
    out.resourceId = resourceId;
    out.completedUnits = done;
    out.status = status;
    out.createdAt = at(2026, 2, 1);
    out.updatedAt = at(2026, 2, 1);
    return out;
}

// This helper and the next two take the record by value and return the changed copy, which lets
// calls be nested around record() inside a list.
StudentResourceProgress updatedAt(StudentResourceProgress r, DateTime when)
{
    r.updatedAt = when;
    return r;
}

StudentResourceProgress due(StudentResourceProgress r, DateTime target)
{
    r.targetDate = target;
    return r;
}

StudentResourceProgress archived(StudentResourceProgress r)
{
    r.archived = true;
    return r;
}

// A student's records in every state, another student's record and one of an unknown resource.
QList<StudentResourceProgress> progress()
{
    // The order matters in two ways. It differs from the sorted order the views must give, and
    // changesKeepEveryOtherRecordInItsPlace reaches into it by position: 0 is "started", 2 is
    // "late-old" and 6 is "gone". Insert new records at the end or adjust those indexes.
    return {
        updatedAt(record(u"started"_s, u"r20"_s, 4), at(2026, 3, 1)),
        updatedAt(record(u"fresh"_s, u"r40"_s, 0, StudentResourceStatus::notStarted), at(2026, 3, 4)),
        updatedAt(due(record(u"late-old"_s, u"free"_s, 3), at(2026, 3, 1)), at(2026, 2, 10)),
        updatedAt(
            due(record(u"late-new"_s, u"zero"_s, 1, StudentResourceStatus::stopped), at(2026, 3, 4, 23, 59)),
            at(2026, 2, 20)),
        updatedAt(due(record(u"done"_s, u"r20"_s, 20, StudentResourceStatus::completed), at(2026, 1, 1)),
                  at(2026, 3, 2)),
        record(u"other-student"_s, u"r20"_s, 5, StudentResourceStatus::inProgress, u"s2"_s),
        record(u"gone"_s, u"deleted-resource"_s, 7),
        updatedAt(archived(due(record(u"shelved"_s, u"r40"_s, 10), at(2026, 2, 1))), at(2026, 3, 3)),
        updatedAt(archived(record(u"shelved-2"_s, u"free"_s, 2)), at(2026, 3, 5)),
    };
}

} // namespace

class StudentResourceViewsTest : public QObject {
    Q_OBJECT

private slots:
    void views_data()
    {
        QTest::addColumn<ResourceViewFilter>("filter");
        QTest::addColumn<QStringList>("shown");
        // The overdue pair leads although its updates are the oldest: 20 February, then 10
        // February. The rest follows by update: 4, 2 and 1 March. The archived records, the other
        // student's and the one of a resource not in the map are left out.
        QTest::newRow("all: overdue first, newest update first in each group")
            << ResourceViewFilter::all
            << QStringList{u"late-new"_s, u"late-old"_s, u"fresh"_s, u"done"_s, u"started"_s};
        QTest::newRow("not started") << ResourceViewFilter::notStarted << QStringList{u"fresh"_s};
        QTest::newRow("in progress, the overdue one first")
            << ResourceViewFilter::inProgress << QStringList{u"late-old"_s, u"started"_s};
        QTest::newRow("a completed record is never overdue")
            << ResourceViewFilter::completed << QStringList{u"done"_s};
        QTest::newRow("stopped") << ResourceViewFilter::stopped << QStringList{u"late-new"_s};
        // Stopping work does not lift the overdue state; "late-new" was due on 4 March at 23:59,
        // the last minute of the day before the clock's.
        QTest::newRow("overdue: a target day before today, also for a stopped record")
            << ResourceViewFilter::overdue << QStringList{u"late-new"_s, u"late-old"_s};
        // "shelved" was updated on 3 March and "shelved-2" on 5 March, so by update alone the
        // order would be reversed; the passed target day puts the first one ahead.
        QTest::newRow("archive: an archived overdue record still stands first")
            << ResourceViewFilter::archived << QStringList{u"shelved"_s, u"shelved-2"_s};
    }
    void views()
    {
        QFETCH(ResourceViewFilter, filter);
        QFETCH(QStringList, shown);
        const ResourcesById byId = StudentResourceViews::resourcesById(resources());
        QCOMPARE(ids(StudentResourceViews::studentRecords(progress(), u"s1"_s, byId, filter, kClock)), shown);
    }

    void countsSkipArchivedAndUnknownRecords()
    {
        const ResourcesById byId = StudentResourceViews::resourcesById(resources());
        // The leading 5 covers "started", "fresh", "late-old", "late-new" and "done". Counting
        // "gone", whose resource is not in the map, would make it 6.
        QCOMPARE(StudentResourceViews::counts(progress(), u"s1"_s, byId, kClock),
                 (StudentResourceCounts{5, 2, 1, 2, 2}));
        QCOMPARE(StudentResourceViews::counts(progress(), u"nobody"_s, byId, kClock),
                 StudentResourceCounts{});
    }

    // The share is the sum of finished units divided by the sum of totals, over the records whose
    // resource has a positive total, with each count held between 0 and its total.
    void overallProgress_data()
    {
        QTest::addColumn<QList<StudentResourceProgress>>("records");
        QTest::addColumn<double>("expected");
        // The 5 units of the resource without a total enter neither sum, which leaves 10 / 20.
        QTest::newRow("10 of 20 and 5 of a resource without a total give 0.5")
            << QList{record(u"a"_s, u"r20"_s, 10), record(u"b"_s, u"free"_s, 5)} << 0.5;
        // Cut to its total, the first record gives (20 + 0) / 40 = 0.5. Uncut, it would be 30 / 40
        // = 0.75, and surplus work on one resource would hide missing work on another.
        QTest::newRow("30 done of 20 counts as 20")
            << QList{record(u"a"_s, u"r20"_s, 30), record(u"b"_s, u"r20"_s, 0)} << 0.5;
        // Raised to 0, the first record gives (0 + 10) / 40 = 0.25; the raw -5 would pull the
        // result down to 0.125.
        QTest::newRow("a negative stored count counts as 0")
            << QList{record(u"a"_s, u"r20"_s, -5), record(u"b"_s, u"r20"_s, 10)} << 0.25;
        QTest::newRow("a total of 0 adds nothing")
            << QList{record(u"a"_s, u"zero"_s, 4), record(u"b"_s, u"r40"_s, 10)} << 0.25;
        // The sum of totals is 0 here, so the division has to be skipped and 0 returned instead.
        QTest::newRow("no record with a total stands at 0")
            << QList{record(u"a"_s, u"free"_s, 4), record(u"b"_s, u"zero"_s, 1)} << 0.0;
        QTest::newRow("no record at all stands at 0") << QList<StudentResourceProgress>{} << 0.0;
        // 20 / 60 is a third, while the mean of the two shares, 1 and 0, would be 0.5.
        QTest::newRow("sums, not the mean of shares: 20 of 20 and 0 of 40 give a third")
            << QList{record(u"a"_s, u"r20"_s, 20), record(u"b"_s, u"r40"_s, 0)} << 1.0 / 3.0;
    }
    void overallProgress()
    {
        QFETCH(QList<StudentResourceProgress>, records);
        QFETCH(double, expected);
        const ResourcesById byId = StudentResourceViews::resourcesById(resources());
        // QCOMPARE compares doubles with a small relative tolerance, so a third does not have to
        // match to the last bit.
        QCOMPARE(StudentResourceViews::overallProgress(records, byId), expected);
    }

    void archivedResourcesAndAssignmentsAreNotOffered()
    {
        QList<CoachResource> list = resources();
        list.append(resource(u"new"_s, 10));
        CoachResource shelved = resource(u"shelved-in-library"_s, 10);
        shelved.archived = true;
        list.append(shelved);
        // An archived assignment still takes its resource, "free", off the offer. The record for
        // "r40" belongs to s2 and has no effect on s1.
        QList<StudentResourceProgress> records = {
            record(u"a"_s, u"r20"_s, 0), archived(record(u"b"_s, u"free"_s, 0)),
            record(u"c"_s, u"r40"_s, 0, StudentResourceStatus::notStarted, u"s2"_s)};
        QStringList offered;
        for (const CoachResource &r : StudentResourceViews::offeredResources(list, records, u"s1"_s))
            offered.append(r.id);
        // What remains keeps the order of the library list. "r20" and "free" are assigned, and
        // "shelved-in-library" is itself archived.
        QCOMPARE(offered, (QStringList{u"r40"_s, u"zero"_s, u"new"_s}));
    }

    void labelsAndEmptyViews()
    {
        // The count is added for the archive alone, and just when it is not 0; the overdue label
        // ignores the same number.
        QCOMPARE(StudentResourceViews::menuLabel(ResourceViewFilter::archived, 2), u"Arşiv (2)"_s);
        QCOMPARE(StudentResourceViews::menuLabel(ResourceViewFilter::archived, 0), u"Arşiv"_s);
        QCOMPARE(StudentResourceViews::menuLabel(ResourceViewFilter::overdue, 2), u"Gecikenler"_s);
        QCOMPARE(StudentResourceViews::subtitle(3, 5), u"3/5 kaynak gösteriliyor"_s);

        using Views = StudentResourceViews;
        // The archive has a text of its own. For the other filters shown, the second argument
        // picks between "nothing in this filter" and "nothing assigned yet", and the latter is the
        // one that offers an assignment.
        QCOMPARE(Views::emptyView(ResourceViewFilter::archived, false).text,
                 u"Arşivlenmiş kaynak bulunmuyor."_s);
        QVERIFY(!Views::emptyView(ResourceViewFilter::archived, false).offersAssignment);
        QCOMPARE(Views::emptyView(ResourceViewFilter::all, true).text, u"Bu filtrede kaynak yok."_s);
        QVERIFY(!Views::emptyView(ResourceViewFilter::all, true).offersAssignment);
        QCOMPARE(Views::emptyView(ResourceViewFilter::stopped, false).text, u"Henüz kaynak atanmadı."_s);
        QVERIFY(Views::emptyView(ResourceViewFilter::stopped, false).offersAssignment);
    }

    void changesKeepEveryOtherRecordInItsPlace()
    {
        const QList<StudentResourceProgress> list = progress();
        StudentResourceProgress edited = list[2];
        edited.completedUnits = 9;
        const auto replaced = StudentResourceViews::replaced(list, edited);
        QVERIFY(replaced);
        QCOMPARE(replaced->size(), list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            QCOMPARE((*replaced)[i], i == 2 ? edited : list[i]);
        // An unknown id gives no list at all. The record is not appended, so a caller can tell a
        // failed edit from a successful one.
        QVERIFY(!StudentResourceViews::replaced(list, record(u"missing"_s, u"r20"_s, 0)));

        // A clock one day on makes the new update time differ from the stored one, so the check
        // below shows that archiving stamps the record.
        const FixedClock later(at(2026, 3, 6, 9));
        const auto shelved = StudentResourceViews::withArchiveFlag(list, u"started"_s, true, later);
        QVERIFY(shelved);
        QVERIFY((*shelved)[0].archived);
        QCOMPARE((*shelved)[0].updatedAt, later.now());
        QCOMPARE((*shelved)[6], list[6]);
        // Restoring starts from the archived list, not the first one, so it has a flag to clear.
        const auto restored = StudentResourceViews::withArchiveFlag(*shelved, u"started"_s, false, later);
        QVERIFY(!(*restored)[0].archived);
        QVERIFY(!StudentResourceViews::withArchiveFlag(list, u"missing"_s, true, later));

        const auto appended = StudentResourceViews::appended(list, record(u"new"_s, u"r40"_s, 0));
        QCOMPARE(appended.size(), list.size() + 1);
        QCOMPARE(appended.last().id, u"new"_s);
    }
};

QTEST_MAIN(StudentResourceViewsTest)
#include "student_resource_views_test.moc"
