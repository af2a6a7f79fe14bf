/*
 * Checks reading, writing and copying of CoachNote, along with the names and labels of its
 * enumerations. Input is JSON text read with readingClock(), which stands in for the present time
 * wherever a default needs one. Round trips go through shared helpers in record_testing, while the
 * copy test builds its changes from flags in a table. Expected results are compared field by field
 * or through the enumeration names.
 */
#include "models/coach_note.h"
#include "models/record_json.h"
#include "support/record_test_support.h"

#include <QTest>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// The shared template bound to CoachNote, so that it can be handed to checkIdempotent as a plain
// value.
constexpr auto readWrite = record_testing::readWrite<CoachNote>;

} // namespace

class CoachNoteTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is a whole object with all three enumerations, so one read checks three fallbacks:
    // general, normal and none.
    void readsEnumerationsByExactName_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("repeat");
        QTest::newRow("stored names")
            << uR"({"category":"parent","priority":"important","repeat":"weekly"})"_s << u"parent"_s
            << u"important"_s << u"weekly"_s;
        // Matching is case sensitive: Meeting is not meeting and falls back to general.
        QTest::newRow("a capital first letter matches nothing")
            << uR"({"category":"Meeting","priority":"Important","repeat":"Monthly"})"_s << u"general"_s
            << u"normal"_s << u"none"_s;
        QTest::newRow("labels match nothing")
            << uR"({"category":"Görüşme","priority":"Önemli","repeat":"Her ay"})"_s << u"general"_s
            << u"normal"_s << u"none"_s;
        QTest::newRow("missing values take the defaults")
            << u"{}"_s << u"general"_s << u"normal"_s << u"none"_s;
        // A number, a list and a boolean are treated like unknown names and do not make the read
        // fail.
        QTest::newRow("other types take the defaults")
            << uR"({"category":1,"priority":[],"repeat":true})"_s << u"general"_s << u"normal"_s << u"none"_s;
    }
    void readsEnumerationsByExactName()
    {
        QFETCH(QString, input);
        QFETCH(QString, category);
        QFETCH(QString, priority);
        QFETCH(QString, repeat);
        const CoachNote note = CoachNote::fromJson(jsonio::parse(toStd(input)), readingClock());
        // Comparing names instead of enumeration values lets the table hold plain text and makes a
        // failed row readable.
        QCOMPARE(CoachNoteCategoryInfo::name(note.category), category);
        QCOMPARE(CoachNotePriorityInfo::name(note.priority), priority);
        QCOMPARE(CoachNoteRepeatInfo::name(note.repeat), repeat);
    }

    void enumerationsKnowTheirNamesAndLabels()
    {
        QCOMPARE(CoachNoteCategoryInfo::label(CoachNoteCategory::meeting), u"Görüşme"_s);
        QCOMPARE(CoachNoteCategoryInfo::label(CoachNoteCategory::homework), u"Ödev"_s);
        QCOMPARE(CoachNotePriorityInfo::label(CoachNotePriority::important), u"Önemli"_s);
        QCOMPARE(CoachNoteRepeatInfo::label(CoachNoteRepeat::monthly), u"Her ay"_s);
        // The text form is the type name, a dot and the stored name, which differs from both the
        // label and the bare name.
        QCOMPARE(CoachNoteCategoryInfo::text(CoachNoteCategory::meeting), u"CoachNoteCategory.meeting"_s);
        QCOMPARE(CoachNoteRepeatInfo::text(CoachNoteRepeat::none), u"CoachNoteRepeat.none"_s);
        const auto categories = CoachNoteCategoryInfo::values();
        QCOMPARE(categories.size(), 5);
        // The order of values() is part of what is checked: meeting comes first and general, which
        // is also the fallback when reading, comes last.
        QCOMPARE(categories.front(), CoachNoteCategory::meeting);
        QCOMPARE(categories.back(), CoachNoteCategory::general);
    }

    // The id and both times must come from the same instant. This relies on readingClock() giving
    // the same time at each call, since the expected values ask it again.
    void oneClockReadingFillsIdAndTimes()
    {
        const CoachNote note = CoachNote::fromJson(json("{}"), readingClock());
        QCOMPARE(note.id, jsonio::microsId(readingClock().now()));
        QCOMPARE(note.createdAt, readingClock().now());
        QCOMPARE(note.updatedAt, note.createdAt);
        QVERIFY(!note.reminderAt);
        QVERIFY(!note.completedAt);
    }

    // Optional times do not fall back to the clock as createdAt does. Unreadable text and a number
    // both leave them empty, and the read still succeeds.
    void aReminderThatIsNoDateLeavesTheNoteUndated()
    {
        const CoachNote note =
            CoachNote::fromJson(json(R"({"reminderAt":"yarın","completedAt":12})"), readingClock());
        QVERIFY(!note.reminderAt);
        QVERIFY(!note.completedAt);
    }

    // These rows need not be in written form, unlike a byte-for-byte check; the line breaks inside
    // the raw strings are ordinary JSON whitespace.
    void roundTripIsIdempotent_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("our own form") << uR"({"id":"n1","title":"Veli görüşmesi","description":"Hafta sonu",
            "category":"parent","priority":"important","reminderAt":"2026-03-05T18:00:00.000","repeat":"monthly",
            "completedAt":null,"createdAt":"2026-03-01T09:00:00.000","updatedAt":"2026-03-01T09:00:00.000123"})"_s;
        // Mixes a numeric title, a missing description and several time shapes: an offset of
        // +00:00, a space with the short offset +00, and a date alone.
        QTest::newRow("backend row with utc times")
            << uR"({"id":"6b0e0a8e-1111-4222-8333-944445555666","title":1,
            "category":"exam","priority":"normal","reminderAt":"2026-03-05T15:00:00+00:00","repeat":"weekly",
            "completedAt":"2026-03-05 16:00:00+00","createdAt":"2026-03-01T06:00:00+00:00","updatedAt":"2026-03-01"})"_s;
        QTest::newRow("empty object") << u"{}"_s;
    }
    // The input column is added by addInputColumn in the data slot, so this test and its table
    // must keep using the same helpers.
    void roundTripIsIdempotent() { record_testing::checkIdempotent(readWrite); }

    // The four give and clear columns say what goes into the changes, the last two what must come
    // out. The old completion time counts as 1, so a row that leaves completion alone expects 1
    // and not 0.
    void copyWith_data()
    {
        QTest::addColumn<bool>("giveReminder");
        QTest::addColumn<bool>("giveCompleted");
        QTest::addColumn<bool>("clearCompleted");
        QTest::addColumn<bool>("giveUpdated");
        QTest::addColumn<bool>("expectReminderChanged");
        QTest::addColumn<int>("expectCompleted"); // 0 none, 1 old, 2 new
        QTest::newRow("only a new reminder keeps the completion time")
            << true << false << false << false << true << 1;
        // With a completion time and the clear flag both given, the result is empty.
        QTest::newRow("clearing wins over a given completion time")
            << false << true << true << false << false << 0;
        QTest::newRow("a given completion time replaces the old one")
            << false << true << false << true << false << 2;
        QTest::newRow("nothing given keeps reminder and completion")
            << false << false << false << false << false << 1;
    }
    void copyWith()
    {
        QFETCH(bool, giveReminder);
        QFETCH(bool, giveCompleted);
        QFETCH(bool, clearCompleted);
        QFETCH(bool, giveUpdated);
        QFETCH(bool, expectReminderChanged);
        QFETCH(int, expectCompleted);
        // The note starts with both a reminder and a completion time, so keeping, replacing and
        // clearing can be told apart.
        CoachNote note =
            CoachNote::fromJson(json(R"({"id":"n","title":"t","category":"homework","repeat":"weekly",
            "reminderAt":"2026-03-01T10:00:00.000","completedAt":"2026-03-01T11:00:00.000","createdAt":"2026-02-01"})"),
                                readingClock());
        CoachNote::Changes changes;
        if (giveReminder)
            changes.reminderAt = at(2026, 3, 9, 10);
        if (giveCompleted)
            changes.completedAt = at(2026, 3, 2, 9);
        changes.clearCompletedAt = clearCompleted;
        if (giveUpdated)
            changes.updatedAt = at(2026, 3, 2, 9);
        // Differs from the update time a row may give, 2 March 09:00, so the check below shows
        // which of the two was used.
        const FixedClock later(at(2026, 3, 3, 8));
        const CoachNote changed = note.copyWith(changes, later);
        // The explicit optional gives both branches the same type as the field being compared.
        QCOMPARE(changed.reminderAt,
                 expectReminderChanged ? std::optional(at(2026, 3, 9, 10)) : note.reminderAt);
        // The expected number is used as an index here: 0 gives an empty value, 1 the old 1 March
        // 11:00 and 2 the new 2 March 09:00. The order must match the codes in the table.
        const std::optional<DateTime> completed[] = {std::nullopt, note.completedAt, at(2026, 3, 2, 9)};
        QCOMPARE(changed.completedAt, completed[expectCompleted]);
        // A given update time takes precedence; otherwise the copy is stamped with the clock
        // passed to copyWith, 3 March 08:00.
        QCOMPARE(changed.updatedAt, giveUpdated ? at(2026, 3, 2, 9) : later.now());
        QCOMPARE(changed.id, note.id);
        QCOMPARE(changed.title, note.title);
        QCOMPARE(changed.category, note.category);
        QCOMPARE(changed.repeat, note.repeat);
        QCOMPARE(changed.createdAt, note.createdAt);
    }
};

// Runs the tests without a GUI application. The generated .moc file has to be included below the
// class, because the class is defined in this source file.
QTEST_GUILESS_MAIN(CoachNoteTest)
#include "coach_note_test.moc"
