/*
 * Pins down how a student's progress on a resource is edited and shown: the checks on the form's
 * text fields, the status a save ends with, the record that results from applying a form, and the
 * texts and tones built from it. Cases with several inputs are table-driven: Qt Test runs a slot
 * once for every row that the slot of the same name with the _data suffix adds. Small builders
 * supply the resources and records, so a test spells out just the fields it depends on. Whatever
 * needs the time gets the fixed clock, which keeps overdue results the same on whatever day the
 * tests run.
 */
#include "resources/resource_progress_form.h"
#include "resources/resource_progress_texts.h"

#include "support/resource_fixtures.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using resource_fixtures::ids;
using testing_support::at;

namespace {

// Stands for "no message" in the error columns. The validators return an optional text, and
// value_or(kNone) turns an accepted input into this marker, so an empty message returned by
// mistake would still differ from it.
const QString kNone = u"<none>"_s;
// Today is 5 March 2026 in these tests. The time of day matters too: midnight of the same day
// already lies behind this clock, which lets a test tell a comparison of days from one of
// instants.
const FixedClock kClock(at(2026, 3, 5, 14, 20));

// The total is optional because a resource may have none, and the unit matters because it appears
// in messages and row texts, as in "72 test".
CoachResource resourceWith(std::optional<int> total, CoachResourceUnit unit = CoachResourceUnit::test)
{
    CoachResource out;
    out.id = u"r"_s;
    out.name = u"Kaynak"_s;
    out.totalUnits = total;
    out.unit = unit;
    return out;
}

// A record with both weekly targets, both dates and a note filled in, so that a test can see a
// field being cleared as well as being kept.
StudentResourceProgress stored()
{
    StudentResourceProgress out;
    out.id = u"progress-1"_s;
    out.studentId = u"s1"_s;
    out.resourceId = u"r"_s;
    out.completedUnits = 4;
    out.status = StudentResourceStatus::inProgress;
    out.weeklyTargetStart = 4;
    out.weeklyTargetEnd = 8;
    out.targetDate = at(2026, 4, 1);
    out.nextCheckDate = at(2026, 3, 12);
    out.note = u"Hızlı gidiyor"_s;
    out.createdAt = at(2026, 2, 1);
    out.updatedAt = at(2026, 2, 2);
    return out;
}

// The varied fields are the ones the offer list sorts or searches by; the total of 10 has no part
// in those checks.
CoachResource named(const QString &id, const QString &name, const QString &exam,
                    const QString &lesson = QString())
{
    CoachResource out = resourceWith(10);
    out.id = id;
    out.name = name;
    out.examType = exam;
    out.lessonName = lesson;
    return out;
}

} // namespace

class ResourceProgressFormTest : public QObject {
    Q_OBJECT

private slots:
    void completedChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<QString>("error");
        // One message covers an empty field, a decimal with either separator and a negative
        // number: the count has to be a whole number from 0 upwards.
        const QString invalid = u"Geçerli sayı yazın."_s;
        QTest::newRow("an empty field") << u""_s << std::optional<int>(72) << invalid;
        QTest::newRow("12 with blanks around it") << u" 12 "_s << std::optional<int>(72) << kNone;
        QTest::newRow("a decimal") << u"3.5"_s << std::optional<int>(72) << invalid;
        QTest::newRow("a decimal comma") << u"3,5"_s << std::optional<int>(72) << invalid;
        QTest::newRow("minus one") << u"-1"_s << std::optional<int>(72) << invalid;
        // Zero is a valid count of finished units, unlike in the weekly target fields, where the
        // same text is refused.
        QTest::newRow("zero") << u"0"_s << std::optional<int>(72) << kNone;
        QTest::newRow("the whole total") << u"72"_s << std::optional<int>(72) << kNone;
        // The limit is inclusive: 72 of 72 passes in the row above and 73 is the first count
        // refused. The message is put together from the resource's total and unit.
        QTest::newRow("above the total") << u"73"_s << std::optional<int>(72) << u"Toplam 72 test aşılmaz."_s;
        QTest::newRow("any count without a total") << u"5000"_s << std::optional<int>() << kNone;
        // A total of zero or less is read as unknown, so 5 passes although it is greater than 0.
        // Comparing with the raw total would refuse every positive count for such a resource.
        QTest::newRow("a total of 0 is no total") << u"5"_s << std::optional<int>(0) << kNone;
        QTest::newRow("a negative total is no total") << u"5"_s << std::optional<int>(-3) << kNone;
    }
    void completedChecks()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, total);
        QFETCH(QString, error);
        QCOMPARE(completedValidator(text, resourceWith(total)).value_or(kNone), error);
    }

    void weeklyChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<QString>("error");
        const QString positive = u"Pozitif sayı yazın."_s;
        // Blanks alone mean that no target is set. That is the difference from the completed
        // count, where an empty text is an error.
        QTest::newRow("empty is valid") << u"  "_s << std::optional<int>(40) << kNone;
        // A target that is given must be at least 1. Text that is no number, such as the one in
        // the next row, gets the same message.
        QTest::newRow("zero") << u"0"_s << std::optional<int>(40) << positive;
        QTest::newRow("letters") << u"dört"_s << std::optional<int>(40) << positive;
        QTest::newRow("41 of 40") << u"41"_s << std::optional<int>(40) << u"En fazla 40 olabilir."_s;
        QTest::newRow("40 of 40") << u"40"_s << std::optional<int>(40) << kNone;
        QTest::newRow("one without a total") << u"1"_s << std::optional<int>() << kNone;
        QTest::newRow("a total of 0 sets no limit") << u"41"_s << std::optional<int>(0) << kNone;
    }
    void weeklyChecks()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, total);
        QFETCH(QString, error);
        QCOMPARE(optionalTargetValidator(text, resourceWith(total)).value_or(kNone), error);
    }

    void statusRules_data()
    {
        QTest::addColumn<StudentResourceStatus>("chosen");
        QTest::addColumn<int>("done");
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<StudentResourceStatus>("saved");
        using S = StudentResourceStatus;
        // Typed as an optional so that the stream operator matches the column type; a plain 40
        // would be an int, which the data table rejects for this column.
        const std::optional<int> forty = 40;
        // The count outranks the choice here: 40 of 40 gives completed even though stopped was
        // picked.
        QTest::newRow("the whole total with Bırakıldı chosen is completed")
            << S::stopped << 40 << forty << S::completed;
        // Any finished unit contradicts "not started", so the 5 moves the status on.
        QTest::newRow("5 units with Başlanmadı chosen are in progress")
            << S::notStarted << 5 << forty << S::inProgress;
        // The correction works in one direction: a count of 0 does not push a chosen "in progress"
        // back to "not started".
        QTest::newRow("0 units with Devam Ediyor chosen stay in progress")
            << S::inProgress << 0 << forty << S::inProgress;
        QTest::newRow("0 units stay not started") << S::notStarted << 0 << forty << S::notStarted;
        // Completed can be chosen by hand and is not withdrawn when the count, here 12 of 40, lies
        // below the total.
        QTest::newRow("a completed record lowered below the total stays completed")
            << S::completed << 12 << forty << S::completed;
        QTest::newRow("stopped work below the total stays stopped")
            << S::stopped << 12 << forty << S::stopped;
        QTest::newRow("without a total nothing becomes completed by itself")
            << S::inProgress << 500 << std::optional<int>() << S::inProgress;
        // With a total of 0, the plain test "done >= total" would hold for 0 units, and the record
        // would be completed at once. The total has to be positive before it can complete
        // anything.
        QTest::newRow("a total of 0 does not complete every save")
            << S::notStarted << 0 << std::optional<int>(0) << S::notStarted;
    }
    void statusRules()
    {
        QFETCH(StudentResourceStatus, chosen);
        QFETCH(int, done);
        QFETCH(std::optional<int>, total);
        QFETCH(StudentResourceStatus, saved);
        QCOMPARE(automaticResourceStatus(chosen, done, resourceWith(total)), saved);
    }

    // Runs one record through the form and back: first a save that changes and clears fields, then
    // a weekly range in reverse order, then an invalid field that blocks the save.
    void applyingTheFormKeepsTheIdentityAndClearsWhatIsEmpty()
    {
        const StudentResourceProgress record = stored();
        ResourceProgressForm form = ResourceProgressForm::forRecord(record);
        QCOMPARE(form.completed, u"4"_s);
        QCOMPARE(form.weeklyStart, u"4"_s);
        QCOMPARE(form.weeklyEnd, u"8"_s);
        form.completed = u" 12 "_s;
        form.weeklyStart = u"8"_s;
        // A blank text clears the stored upper target of 8; it does not mean "leave it as it was".
        form.weeklyEnd = u" "_s;
        form.targetDate.reset();
        form.note = u"   "_s;
        const auto saved = applyResourceProgress(record, form, resourceWith(72), kClock);
        QVERIFY(saved);
        QCOMPARE(saved->completedUnits, 12);
        QCOMPARE(saved->weeklyTargetStart, std::optional<int>(8));
        QVERIFY(!saved->weeklyTargetEnd);
        QVERIFY(!saved->targetDate);
        // The form took this date over from the record in forRecord and the test did not touch it,
        // so it must come back unchanged.
        QCOMPARE(saved->nextCheckDate, record.nextCheckDate);
        QCOMPARE(saved->note, QString());
        QCOMPARE(saved->updatedAt, kClock.now());
        // Comparing against a full copy of the record also covers what the single checks leave
        // out, such as the id, the creation time and the status, which stays in progress at 12 of
        // 72.
        StudentResourceProgress expected = record;
        expected.completedUnits = 12;
        expected.weeklyTargetStart = 8;
        expected.weeklyTargetEnd.reset();
        expected.targetDate.reset();
        expected.note.clear();
        expected.updatedAt = kClock.now();
        QCOMPARE(*saved, expected);

        // A start of 8 with an end of 4 is saved as typed: the two fields are checked one by one,
        // and the range is neither refused nor swapped.
        form.weeklyStart = u"8"_s;
        form.weeklyEnd = u"4"_s;
        const auto reversed = applyResourceProgress(record, form, resourceWith(72), kClock);
        QCOMPARE(reversed->weeklyTargetStart, std::optional<int>(8));
        QCOMPARE(reversed->weeklyTargetEnd, std::optional<int>(4));

        // Zero breaks the rule for the upper target alone, so the other two errors stay unset. One
        // error is enough for applyResourceProgress to return nothing instead of a partly changed
        // record.
        form.weeklyEnd = u"0"_s;
        const ResourceProgressErrors errors = validateResourceProgress(form, resourceWith(72));
        QCOMPARE(errors.weeklyEnd, std::optional(u"Pozitif sayı yazın."_s));
        QVERIFY(!errors.completed && !errors.weeklyStart);
        QVERIFY(!applyResourceProgress(record, form, resourceWith(72), kClock));
    }

    void anAssignmentStartsEmpty()
    {
        // The clock is passed in because the id and both timestamps are taken from it. The fourth
        // argument, empty here, is the next check date, as the check on that field below shows.
        const auto record = newResourceAssignment(u"s1"_s, u"r"_s, at(2026, 6, 1), std::nullopt, kClock);
        QCOMPARE(record.id, u"progress-"_s + QString::number(kClock.now().epochMicros()));
        QCOMPARE(record.studentId, u"s1"_s);
        QCOMPARE(record.resourceId, u"r"_s);
        QCOMPARE(record.completedUnits, 0);
        QCOMPARE(record.status, StudentResourceStatus::notStarted);
        QVERIFY(!record.weeklyTargetStart && !record.weeklyTargetEnd);
        QCOMPARE(record.targetDate, std::optional(at(2026, 6, 1)));
        QVERIFY(!record.nextCheckDate);
        QVERIFY(record.note.isEmpty());
        QVERIFY(!record.archived);
        QCOMPARE(record.createdAt, kClock.now());
        QCOMPARE(record.updatedAt, kClock.now());
    }

    void assignableOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QStringList>("shown");
        // Resources of the student's exam type come first, and names decide within each of the two
        // groups: Bilgi and Çözümlü, then Soru Deposu, deneme and Ödev Kitabı.
        QTest::newRow("a TYT student sees the TYT resources first")
            << QString() << u"TYT"_s
            << QStringList{u"tyt-b"_s, u"tyt-c"_s, u"ayt-a"_s, u"lower"_s, u"umlaut"_s};
        // No exam type equals the whole text "TYT + AYT", so there is one group and the names
        // alone decide. They compare by character code, not by Turkish alphabet: B (0x42), S
        // (0x53), d (0x64), Ç (0xC7), Ö (0xD6).
        QTest::newRow(
            "no resource is of TYT + AYT: by name alone, Turkish initials after Z, lower case after upper")
            << QString() << u"TYT + AYT"_s
            << QStringList{u"tyt-b"_s, u"ayt-a"_s, u"lower"_s, u"tyt-c"_s, u"umlaut"_s};
        QTest::newRow("a lesson in any case finds every resource of it")
            << u" FIZIK "_s << u"TYT"_s << QStringList{u"tyt-b"_s, u"ayt-a"_s};
        // Both the exam type and the id of ayt-a contain this query, yet nothing is found, so
        // neither of them takes part in the search.
        QTest::newRow("the exam type is not searched") << u"ayt"_s << u"TYT"_s << QStringList();
    }
    void assignableOrder()
    {
        QFETCH(QString, query);
        QFETCH(QString, exam);
        QFETCH(QStringList, shown);
        // The order given here matches none of the expected lists, so a result that was merely
        // filtered and not sorted would fail.
        const QList<CoachResource> offered = {
            named(u"umlaut"_s, u"Ödev Kitabı"_s, u"LGS"_s), named(u"tyt-c"_s, u"Çözümlü"_s, u"TYT"_s),
            named(u"lower"_s, u"deneme"_s, u"KPSS"_s), named(u"tyt-b"_s, u"Bilgi"_s, u"TYT"_s, u"Fizik"_s),
            named(u"ayt-a"_s, u"Soru Deposu"_s, u"AYT"_s, u"fizik"_s)};
        QCOMPARE(ids(assignableResources(offered, query, exam)), shown);
    }

    void rowTexts()
    {
        // Goes through the four combinations of the weekly range: both ends, the end alone, the
        // start alone, and neither, which gives no text at all.
        StudentResourceProgress record = stored();
        QCOMPARE(weeklyTargetText(record, CoachResourceUnit::test), std::optional(u"4-8 test aralığı"_s));
        record.weeklyTargetStart.reset();
        QCOMPARE(weeklyTargetText(record, CoachResourceUnit::page), std::optional(u"Hedef: 8 sayfa"_s));
        record.weeklyTargetStart = 3;
        record.weeklyTargetEnd.reset();
        QCOMPARE(weeklyTargetText(record, CoachResourceUnit::section),
                 std::optional(u"Başlangıç: 3 bölüm"_s));
        record.weeklyTargetStart.reset();
        QVERIFY(!weeklyTargetText(record, CoachResourceUnit::test));

        record.completedUnits = 12;
        QCOMPARE(resourceUnitsText(record, resourceWith(72)), u"12 / 72 test"_s);
        QCOMPARE(resourceUnitsText(record, resourceWith(std::nullopt)), u"12 test tamamlandı"_s);
        // A total of 0 is shown as if there were none, so the text does not read "12 / 0 video".
        QCOMPARE(resourceUnitsText(record, resourceWith(0, CoachResourceUnit::video)),
                 u"12 video tamamlandı"_s);
        // The detail text agrees with the row text while there is a total; without one it leaves
        // out the closing word for "completed".
        QCOMPARE(resourceProgressDetailText(record, resourceWith(72)), u"12 / 72 test"_s);
        QCOMPARE(resourceProgressDetailText(record, resourceWith(std::nullopt)), u"12 test"_s);
    }

    void percentTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.456 reads %46") << 0.456 << u"%46"_s;
        // 0.125 is exact in binary, so the product is exactly 12.5 and the rounding rule alone
        // decides. Rounding half to even would give 12 instead of 13.
        QTest::newRow("a half rounds away from zero") << 0.125 << u"%13"_s;
        QTest::newRow("nothing") << 0.0 << u"%0"_s;
        QTest::newRow("everything") << 1.0 << u"%100"_s;
    }
    void percentTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(resourcePercentText(value), text);
    }

    void tonesByPrecedence_data()
    {
        QTest::addColumn<StudentResourceStatus>("status");
        QTest::addColumn<std::optional<DateTime>>("target");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<ResourceTone>("tone");
        QTest::addColumn<QString>("tag");
        using S = StudentResourceStatus;
        const std::optional<DateTime> past = at(2026, 3, 4);
        const std::optional<DateTime> today = at(2026, 3, 5);
        // The target of 4 March lies before the clock's day and the record is unfinished, so the
        // overdue tone replaces the one of its status.
        QTest::newRow("overdue wins over the status")
            << S::inProgress << past << false << ResourceTone::overdue << u"Gecikti"_s;
        // The target is midnight of 5 March and the clock stands at 14:20 that day. Comparing
        // instants would call this overdue; comparing days does not.
        QTest::newRow("today's target is not overdue")
            << S::inProgress << today << false << ResourceTone::inProgress << u"Devam Ediyor"_s;
        QTest::newRow("a stopped record that is not overdue")
            << S::stopped << std::optional<DateTime>() << false << ResourceTone::stopped << u"Bırakıldı"_s;
        // Finished work keeps its tone although the target day has passed, so the completed status
        // has to be looked at before the date.
        QTest::newRow("a completed record is never overdue")
            << S::completed << past << false << ResourceTone::completed << u"Tamamlandı"_s;
        QTest::newRow("not started") << S::notStarted << std::optional<DateTime>() << false
                                     << ResourceTone::notStarted << u"Başlanmadı"_s;
        // Tone and tag part ways here: archiving changes the text and leaves the tone to the date
        // and status. A tag derived from the tone alone would read "Gecikti".
        QTest::newRow("an archived overdue record keeps its tone but reads Arşivlendi")
            << S::inProgress << past << true << ResourceTone::overdue << u"Arşivlendi"_s;
    }
    void tonesByPrecedence()
    {
        QFETCH(StudentResourceStatus, status);
        QFETCH(std::optional<DateTime>, target);
        QFETCH(bool, archived);
        QFETCH(ResourceTone, tone);
        QFETCH(QString, tag);
        StudentResourceProgress record = stored();
        record.status = status;
        record.targetDate = target;
        record.archived = archived;
        QCOMPARE(resourceTone(record, kClock), tone);
        QCOMPARE(resourceStatusTagText(record, kClock), tag);
    }
};

// The test class declares Q_OBJECT in a .cpp file, so the moc output has to be included after the
// class for its meta-object code to be compiled.
QTEST_MAIN(ResourceProgressFormTest)
#include "resource_progress_form_test.moc"
