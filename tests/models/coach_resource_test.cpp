/*
 * Checks how a coach's resource and a student's progress on it are read from JSON, written back,
 * labelled, measured and copied. Most tests are tables: a slot ending in _data fills the rows, and
 * the slot of the same name without that ending runs once for each row, fetching the columns by
 * name. The reading tests send the input through fromJson and toJson and compare text, so both
 * directions are tested as a pair. Where a result depends on the present time, a FixedClock is
 * passed in and the expected dates are worked out from it.
 */
#include "models/coach_resource.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::dump;
using testing_support::json;

namespace {

// Sets just the two values that the total's label and the progress share are tested with;
// everything else keeps the defaults of a new CoachResource. An empty total means a resource whose
// size was not given, which is not the same as a total of 0.
CoachResource resourceWith(std::optional<int> total, CoachResourceUnit unit = CoachResourceUnit::test)
{
    CoachResource out;
    out.totalUnits = total;
    out.unit = unit;
    return out;
}

// Gives the overdue test its two inputs, the target date and the status. The remaining fields stay
// at their defaults, so a row cannot pass because of them.
StudentResourceProgress progressWith(std::optional<DateTime> targetDate, StudentResourceStatus status)
{
    StudentResourceProgress out;
    out.targetDate = targetDate;
    out.status = status;
    return out;
}

} // namespace

class CoachResourceTest : public QObject {
    Q_OBJECT

private slots:
    // Each text is input and expected output at once. It must therefore list the keys in the order
    // toJson writes them, without spaces, and with null for an empty optional value.
    void resourceReadsBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("coach's own resource with every field")
            << uR"({"id":"personal-1765874400000000","name":"3D Paragraf","publisher":"3D Yayınları","examType":"Diğer","lessonName":"Türkçe","type":"videoCourse","unit":"section","totalUnits":40,"isSystem":false,"editionYear":2026,"archived":true})"_s;
        QTest::newRow("resource without totals")
            << uR"({"id":"r2","name":"","publisher":"","examType":"TYT","lessonName":"","type":"questionBank","unit":"test","totalUnits":null,"isSystem":true,"editionYear":null,"archived":false})"_s;
    }
    void resourceReadsBackByteForByte()
    {
        QFETCH(QString, text);
        // The text is handed over as UTF-8 bytes, so the Turkish letters in the rows also show
        // that non-ASCII names come back unchanged and unescaped.
        const auto read = CoachResource::fromJson(json(text.toUtf8().constData()));
        QCOMPARE(dump(read.toJson()), text);
    }

    // The dates cover three written forms: three digits of a second when the microseconds are
    // whole milliseconds, six digits otherwise (.123456), and a closing Z which must survive when
    // it was in the input.
    void progressReadsBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("progress with targets and dates")
            << uR"({"id":"progress-1","studentId":"s1","resourceId":"meb-dort-dortluk-tyt-kimya","completedUnits":12,"status":"inProgress","weeklyTargetStart":3,"weeklyTargetEnd":5,"targetDate":"2027-01-15T00:00:00.000","nextCheckDate":"2026-12-20T18:30:00.000","note":"Hızlı gidiyor","archived":false,"createdAt":"2026-12-01T10:00:00.000","updatedAt":"2026-12-10T10:00:00.123456"})"_s;
        QTest::newRow("progress without optional values")
            << uR"({"id":"p2","studentId":"","resourceId":"","completedUnits":0,"status":"stopped","weeklyTargetStart":null,"weeklyTargetEnd":null,"targetDate":null,"nextCheckDate":null,"note":"","archived":true,"createdAt":"2026-12-01T07:00:00.000Z","updatedAt":"2026-12-01T07:00:00.000Z"})"_s;
    }
    void progressReadsBackByteForByte()
    {
        QFETCH(QString, text);
        const auto read = StudentResourceProgress::fromJson(json(text.toUtf8().constData()));
        QCOMPARE(dump(read.toJson()), text);
    }

    // A row holds an incomplete object, the key to look at and the JSON text expected under that
    // key. Expected strings carry their own quotes, which tells the text "2026" from the number
    // 2026.
    void resourceValuesAreReadLeniently_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        QTest::newRow("a type in another letter case is a question bank")
            << uR"({"type":"TrialSet"})"_s << u"type"_s << u"\"questionBank\""_s;
        QTest::newRow("a type's label is no name")
            << uR"({"type":"Deneme Seti"})"_s << u"type"_s << u"\"questionBank\""_s;
        QTest::newRow("an unknown unit is test") << uR"({"unit":"chapter"})"_s << u"unit"_s << u"\"test\""_s;
        QTest::newRow("a known unit") << uR"({"unit":"page"})"_s << u"unit"_s << u"\"page\""_s;
        QTest::newRow("a total as whole-number text")
            << uR"({"totalUnits":"72"})"_s << u"totalUnits"_s << u"72"_s;
        // Text has to be a whole number from end to end, while a JSON real is cut. So "72.5" gives
        // null, but 48.9 in the next row gives 48.
        QTest::newRow("a total as text with a decimal point is none")
            << uR"({"totalUnits":"72.5"})"_s << u"totalUnits"_s << u"null"_s;
        QTest::newRow("a real total is cut to its integer part")
            << uR"({"totalUnits":48.9})"_s << u"totalUnits"_s << u"48"_s;
        // The total is held as an int, whose largest value is 2147483647 on the usual platforms.
        // 1e12 does not fit and must become null rather than some cut-down number.
        QTest::newRow("a total beyond any count is none")
            << uR"({"totalUnits":1e12})"_s << u"totalUnits"_s << u"null"_s;
        // The number is 2^64 - 1. Forced into a signed 64-bit value it would turn into -1, a
        // plausible-looking count, so the reader has to notice the range before it converts.
        QTest::newRow("a total beyond 64 bits does not wrap round")
            << uR"({"totalUnits":18446744073709551615})"_s << u"totalUnits"_s << u"null"_s;
        // Spaces around the digits do not stop the text from being read as a number.
        QTest::newRow("an edition year as text")
            << uR"({"editionYear":" 2025 "})"_s << u"editionYear"_s << u"2025"_s;
        QTest::newRow("the text true is no flag")
            << uR"({"isSystem":"true"})"_s << u"isSystem"_s << u"false"_s;
        QTest::newRow("the number 1 is no flag") << uR"({"archived":1})"_s << u"archived"_s << u"false"_s;
        QTest::newRow("a missing exam type is TYT") << uR"({})"_s << u"examType"_s << u"\"TYT\""_s;
        QTest::newRow("a numeric name keeps its text form")
            << uR"({"name":2026})"_s << u"name"_s << u"\"2026\""_s;
    }
    void resourceValuesAreReadLeniently()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        QFETCH(QString, written);
        const Json out = CoachResource::fromJson(json(input.toUtf8().constData())).toJson();
        // One key is compared for each row. The other keys are filled with defaults and may change
        // without failing the row.
        QCOMPARE(dump(out[key.toStdString()]), written);
    }

    void progressValuesAreReadLeniently_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        // Unlike a total, the completed count has no empty state, so unreadable text ends as 0 and
        // not as null.
        QTest::newRow("completed units as text without digits are 0")
            << uR"({"completedUnits":"on iki"})"_s << u"completedUnits"_s << u"0"_s;
        QTest::newRow("completed units as a real are cut")
            << uR"({"completedUnits":12.7})"_s << u"completedUnits"_s << u"12"_s;
        QTest::newRow("completed units as text")
            << uR"({"completedUnits":"12"})"_s << u"completedUnits"_s << u"12"_s;
        QTest::newRow("an unknown status is not started")
            << uR"({"status":"done"})"_s << u"status"_s << u"\"notStarted\""_s;
        QTest::newRow("an unreadable target date is none")
            << uR"({"targetDate":"yarın"})"_s << u"targetDate"_s << u"null"_s;
        QTest::newRow("a date-only target date is its midnight")
            << uR"({"targetDate":"2027-01-15"})"_s << u"targetDate"_s << u"\"2027-01-15T00:00:00.000\""_s;
        // The expected time is the one of the FixedClock in the test below; the two must be
        // changed together.
        QTest::newRow("a missing creation time is now")
            << uR"({})"_s << u"createdAt"_s << u"\"2026-12-16T09:30:00.000\""_s;
        // The id is a JSON string even though it holds digits alone, hence the quotes put around
        // the number.
        QTest::newRow("a missing id is now in microseconds")
            << uR"({})"_s << u"id"_s << u'"' + QString::number(at(2026, 12, 16, 9, 30).epochMicros()) + u'"';
    }
    void progressValuesAreReadLeniently()
    {
        QFETCH(QString, input);
        QFETCH(QString, key);
        QFETCH(QString, written);
        const FixedClock clock(at(2026, 12, 16, 9, 30));
        const Json out = StudentResourceProgress::fromJson(json(input.toUtf8().constData()), clock).toJson();
        QCOMPARE(dump(out[key.toStdString()]), written);
    }

    void totalLabelNamesTheUnit_data()
    {
        QTest::addColumn<CoachResource>("resource");
        QTest::addColumn<QString>("label");
        QTest::newRow("no total") << resourceWith(std::nullopt) << u"Toplam belirtilmedi"_s;
        QTest::newRow("tests") << resourceWith(72) << u"72 test"_s;
        QTest::newRow("sections in lower case")
            << resourceWith(20, CoachResourceUnit::section) << u"20 bölüm"_s;
        QTest::newRow("trials") << resourceWith(1, CoachResourceUnit::trial) << u"1 deneme"_s;
    }
    void totalLabelNamesTheUnit()
    {
        QFETCH(CoachResource, resource);
        QFETCH(QString, label);
        QCOMPARE(resource.totalLabel(), label);
    }

    // The share is done divided by total, held between 0 and 1: 5 of 20 is 0.25, 30 of 20 would be
    // 1.5 and becomes 1, -3 of 20 would be -0.15 and becomes 0. A total of zero or less, or none,
    // gives 0 before any division can matter.
    void progressIsAShareOfTheTotal_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<double>("share");
        // Streamed values must have exactly the type of their column, which is why the totals are
        // wrapped in std::optional<int> and the shares are written as reals.
        QTest::newRow("a quarter") << 5 << std::optional<int>(20) << 0.25;
        QTest::newRow("more than the total is held at one") << 30 << std::optional<int>(20) << 1.0;
        QTest::newRow("a negative count is held at zero") << -3 << std::optional<int>(20) << 0.0;
        QTest::newRow("a total of zero gives zero") << 5 << std::optional<int>(0) << 0.0;
        QTest::newRow("a negative total gives zero") << 5 << std::optional<int>(-4) << 0.0;
        QTest::newRow("no total gives zero") << 5 << std::optional<int>() << 0.0;
    }
    void progressIsAShareOfTheTotal()
    {
        QFETCH(int, done);
        QFETCH(std::optional<int>, total);
        QFETCH(double, share);
        StudentResourceProgress progress;
        progress.completedUnits = done;
        QCOMPARE(progress.progressFor(resourceWith(total)), share);
    }

    // The test's clock stands at noon on 16 December. A target at 08:00 that day has passed by the
    // hour but not by the day, while 23:59 on the 15th is one calendar day back and counts, though
    // only about twelve hours have gone by.
    void overdueCountsWholeDays_data()
    {
        QTest::addColumn<StudentResourceProgress>("progress");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("target today, even earlier in the day, is not overdue")
            << progressWith(at(2026, 12, 16, 8), StudentResourceStatus::inProgress) << false;
        QTest::newRow("target yesterday while in progress is overdue")
            << progressWith(at(2026, 12, 15, 23, 59), StudentResourceStatus::inProgress) << true;
        QTest::newRow("target yesterday but completed is not overdue")
            << progressWith(at(2026, 12, 15), StudentResourceStatus::completed) << false;
        // Being stopped does not lift a missed target; of the statuses tried with a past date,
        // just completed does.
        QTest::newRow("a stopped record can be overdue")
            << progressWith(at(2026, 12, 1), StudentResourceStatus::stopped) << true;
        QTest::newRow("no target is never overdue")
            << progressWith(std::nullopt, StudentResourceStatus::notStarted) << false;
    }
    void overdueCountsWholeDays()
    {
        QFETCH(StudentResourceProgress, progress);
        QFETCH(bool, overdue);
        QCOMPARE(progress.isOverdue(FixedClock(at(2026, 12, 16, 12))), overdue);
    }

    // A patch changes the fields it names. When it holds both a new value and the clear flag for a
    // field, the flag wins: the target date set here to 1 February 2027 still ends up empty.
    void copyWithAppliesThePatch()
    {
        const auto original = StudentResourceProgress::fromJson(json(
            R"({"id":"p","studentId":"s","resourceId":"r","completedUnits":3,"weeklyTargetStart":2,"weeklyTargetEnd":4,"targetDate":"2027-01-15","nextCheckDate":"2026-12-20","note":"n","createdAt":"2026-12-01T10:00:00","updatedAt":"2026-12-01T10:00:00"})"));
        const FixedClock clock(at(2026, 12, 16, 12));

        StudentResourceProgress::Patch patch;
        patch.targetDate = at(2027, 2, 1);
        patch.clearTargetDate = true;
        patch.weeklyTargetEnd = 6;
        patch.completedUnits = 9;
        patch.status = StudentResourceStatus::completed;
        patch.clearNextCheckDate = true;
        const auto changed = original.copyWith(patch, clock);
        QVERIFY(!changed.targetDate);
        QVERIFY(!changed.nextCheckDate);
        QCOMPARE(changed.weeklyTargetStart, original.weeklyTargetStart);
        QCOMPARE(changed.weeklyTargetEnd, std::optional<int>(6));
        QCOMPARE(changed.completedUnits, 9);
        QCOMPARE(changed.status, StudentResourceStatus::completed);
        QCOMPARE(changed.note, original.note);
        QCOMPARE(changed.id, original.id);
        QCOMPARE(changed.createdAt, original.createdAt);
        // The update time comes from the clock handed to copyWith, whereas the creation time and
        // the id stay those of the original.
        QCOMPARE(changed.updatedAt, clock.now());

        // The second patch starts from the same original. Its target date is still there although
        // the first copy lost it, which shows that copyWith leaves its source alone.
        StudentResourceProgress::Patch clearStart;
        clearStart.clearWeeklyTargetStart = true;
        clearStart.archived = true;
        const auto archived = original.copyWith(clearStart, clock);
        QVERIFY(!archived.weeklyTargetStart);
        QVERIFY(archived.archived);
        QCOMPARE(archived.targetDate, original.targetDate);
    }

    // Progress records point to a resource by its id, so the ids here have to stay as they are.
    // The sum and the first and last entries catch a row that was dropped, moved or given another
    // total.
    void builtInCatalogueIsFixed()
    {
        const auto &all = builtInResources();
        QCOMPARE(all.size(), 15);
        QStringList ids;
        int totalUnits = 0;
        for (const CoachResource &r : all) {
            ids.append(r.id);
            // A missing total would count as 0 and so show up as a sum below 964.
            totalUnits += r.totalUnits.value_or(0);
            QVERIFY(r.id.startsWith(u"meb-dort-dortluk-"_s));
            QCOMPARE(r.publisher, u"Millî Eğitim Bakanlığı"_s);
            QCOMPARE(r.type, CoachResourceType::questionBank);
            QCOMPARE(r.unit, CoachResourceUnit::test);
            QVERIFY(r.isSystem);
            QVERIFY(!r.editionYear);
            QVERIFY(!r.archived);
            QVERIFY(isBuiltInResourceId(r.id));
        }
        QCOMPARE(ids.first(), u"meb-dort-dortluk-tyt-biyoloji"_s);
        QCOMPARE(ids.last(), u"meb-dort-dortluk-12-matematik"_s);
        // removeDuplicates returns how many entries it took out, so 0 means that no id occurs
        // twice.
        QCOMPARE(ids.removeDuplicates(), 0);
        QCOMPARE(totalUnits, 964);
        QCOMPARE(all.at(4).name, u"Dört Dörtlük 12. Sınıf Biyoloji Konu Pekiştirme Testleri"_s);
        QCOMPARE(all.at(4).examType, u"AYT"_s);
        QCOMPARE(all.at(9).lessonName, u"Coğrafya"_s);
        QCOMPARE(all.at(6).totalLabel(), u"52 test"_s);
        // The prefix alone is not an id of the catalogue, so a plain startsWith check would fail
        // here.
        QVERIFY(!isBuiltInResourceId(u"meb-dort-dortluk-"_s));
        QVERIFY(!isBuiltInResourceId(u"personal-1"_s));
    }

    void labelsAreThePageTexts()
    {
        QCOMPARE(CoachResourceTypeInfo::label(CoachResourceType::booklet), u"Föy / Fasikül"_s);
        QCOMPARE(CoachResourceUnitInfo::labelLower(CoachResourceUnit::page), u"sayfa"_s);
        QCOMPARE(StudentResourceStatusInfo::label(StudentResourceStatus::inProgress), u"Devam Ediyor"_s);
        // Pins the number of statuses, so that adding one also leads back to the places that list
        // them.
        QCOMPARE(StudentResourceStatusInfo::values().size(), 4);
    }
};

// The guiless main runs without a display. The moc output is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CoachResourceTest)
#include "coach_resource_test.moc"
