#include "notes/coach_note_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

const DateTime kCreated = at(2026, 11, 1, 8);

CoachNote noteWith(const QString &id, std::optional<DateTime> reminderAt,
                   CoachNotePriority priority = CoachNotePriority::normal, DateTime updatedAt = kCreated)
{
    CoachNote out;
    out.id = id;
    out.title = u"Başlık "_s + id;
    out.description = u"Açıklama"_s;
    out.category = CoachNoteCategory::homework;
    out.priority = priority;
    out.reminderAt = reminderAt;
    out.createdAt = kCreated;
    out.updatedAt = updatedAt;
    return out;
}

CoachNote completed(CoachNote note, DateTime when = at(2026, 12, 1))
{
    note.completedAt = when;
    return note;
}

CoachNote repeating(CoachNote note, CoachNoteRepeat repeat)
{
    note.repeat = repeat;
    return note;
}

// Hands out the highest number it may and remembers the bound it was asked for.
class HighestDraw final : public RandomSource {
public:
    std::uint32_t bounded(std::uint32_t bound) override
    {
        lastBound = bound;
        return bound - 1;
    }
    void fill(std::uint8_t *bytes, std::size_t count) override
    {
        std::fill(bytes, bytes + count, std::uint8_t(0xff));
    }
    std::uint32_t lastBound = 0;
};

QString idsOf(const QList<CoachNote> &notes)
{
    QStringList out;
    for (const auto &n : notes)
        out.append(n.id);
    return out.join(u',');
}

} // namespace

class CoachNoteServiceTest : public QObject {
    Q_OBJECT

private slots:
    void timingComparesCalendarDays_data()
    {
        QTest::addColumn<CoachNote>("note");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<CoachNoteTiming>("timing");
        const auto lateToday = noteWith(u"a"_s, at(2026, 12, 16, 23, 59));
        QTest::newRow("a reminder late today is due today just after midnight")
            << lateToday << at(2026, 12, 16, 0, 1) << CoachNoteTiming::today;
        QTest::newRow("and still today a second before midnight")
            << lateToday << at(2026, 12, 16, 23, 59, 59) << CoachNoteTiming::today;
        QTest::newRow("and still today after its minute has passed")
            << noteWith(u"a"_s, at(2026, 12, 16, 8)) << at(2026, 12, 16, 20) << CoachNoteTiming::today;
        QTest::newRow("a reminder yesterday late evening is overdue")
            << noteWith(u"a"_s, at(2026, 12, 15, 23, 59)) << at(2026, 12, 16, 0, 1)
            << CoachNoteTiming::overdue;
        QTest::newRow("a reminder tomorrow at midnight is upcoming")
            << noteWith(u"a"_s, at(2026, 12, 17)) << at(2026, 12, 16, 23, 59) << CoachNoteTiming::upcoming;
        QTest::newRow("a note without reminder is undated")
            << noteWith(u"a"_s, std::nullopt) << at(2026, 12, 16) << CoachNoteTiming::undated;
        QTest::newRow("a completed note with a past reminder is completed")
            << completed(noteWith(u"a"_s, at(2026, 12, 1))) << at(2026, 12, 16) << CoachNoteTiming::completed;
        QTest::newRow("a completed note without reminder is completed")
            << completed(noteWith(u"a"_s, std::nullopt)) << at(2026, 12, 16) << CoachNoteTiming::completed;
    }
    void timingComparesCalendarDays()
    {
        QFETCH(CoachNote, note);
        QFETCH(DateTime, now);
        QFETCH(CoachNoteTiming, timing);
        QCOMPARE(CoachNoteService::timingFor(note, now), timing);
        QCOMPARE(CoachNoteService::timingFor(note, FixedClock(now)), timing);
    }

    void attentionCountsOverdueAndTodayOnly()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        const QList<CoachNote> notes{noteWith(u"overdue"_s, at(2026, 12, 10, 9)),
                                     noteWith(u"today"_s, at(2026, 12, 16, 20)),
                                     noteWith(u"upcoming"_s, at(2026, 12, 17, 9)),
                                     noteWith(u"undated"_s, std::nullopt),
                                     completed(noteWith(u"done"_s, at(2026, 12, 10, 9))),
                                     completed(noteWith(u"doneToday"_s, at(2026, 12, 16, 9)))};
        QCOMPARE(CoachNoteService::attentionCount(notes, clock), 2);
        QCOMPARE(CoachNoteService::attentionCount(QList<CoachNote>{}, clock), 0);
        QCOMPARE(CoachNoteTimingInfo::label(CoachNoteTiming::upcoming), u"Planlandı"_s);
        QCOMPARE(CoachNoteTimingInfo::label(CoachNoteTiming::overdue), u"Gecikti"_s);
    }

    void completingARepeatingNoteAddsItsNextOccurrence_data()
    {
        QTest::addColumn<CoachNoteRepeat>("repeat");
        QTest::addColumn<std::optional<DateTime>>("reminder");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<std::optional<DateTime>>("next");
        using Opt = std::optional<DateTime>;
        QTest::newRow("weekly, three weeks behind, comes back later today")
            << CoachNoteRepeat::weekly << Opt(at(2026, 11, 25, 18, 30)) << at(2026, 12, 16, 12)
            << Opt(at(2026, 12, 16, 18, 30));
        QTest::newRow("weekly, due exactly now, goes a week on and never to now itself")
            << CoachNoteRepeat::weekly << Opt(at(2026, 11, 25, 18, 30)) << at(2026, 12, 16, 18, 30)
            << Opt(at(2026, 12, 23, 18, 30));
        QTest::newRow("weekly keeps the seconds")
            << CoachNoteRepeat::weekly << Opt(at(2026, 12, 14, 9, 0, 15)) << at(2026, 12, 16)
            << Opt(at(2026, 12, 21, 9, 0, 15));
        QTest::newRow("weekly ahead of now steps once") << CoachNoteRepeat::weekly << Opt(at(2026, 12, 20, 9))
                                                        << at(2026, 12, 16) << Opt(at(2026, 12, 27, 9));
        QTest::newRow("monthly from january 31st is held at february 28th")
            << CoachNoteRepeat::monthly << Opt(at(2027, 1, 31, 18, 45)) << at(2027, 1, 31, 19)
            << Opt(at(2027, 2, 28, 18, 45));
        QTest::newRow("monthly in a leap year is held at february 29th")
            << CoachNoteRepeat::monthly << Opt(at(2028, 1, 31, 18, 45)) << at(2028, 1, 31, 19)
            << Opt(at(2028, 2, 29, 18, 45));
        QTest::newRow("monthly stays lowered once held: march 28th after february")
            << CoachNoteRepeat::monthly << Opt(at(2027, 1, 31, 18, 45)) << at(2027, 3, 10)
            << Opt(at(2027, 3, 28, 18, 45));
        QTest::newRow("monthly from december goes to january and drops the seconds")
            << CoachNoteRepeat::monthly << Opt(at(2026, 12, 15, 10, 0, 30)) << at(2026, 12, 20)
            << Opt(at(2027, 1, 15, 10));
        QTest::newRow("a repeating note without reminder only completes")
            << CoachNoteRepeat::weekly << Opt() << at(2026, 12, 16) << Opt();
        QTest::newRow("a note that does not repeat only completes")
            << CoachNoteRepeat::none << Opt(at(2026, 12, 1, 9)) << at(2026, 12, 16) << Opt();
    }
    void completingARepeatingNoteAddsItsNextOccurrence()
    {
        QFETCH(CoachNoteRepeat, repeat);
        QFETCH(std::optional<DateTime>, reminder);
        QFETCH(DateTime, now);
        QFETCH(std::optional<DateTime>, next);
        const FixedClock clock(now);
        SeededRandom random(7);
        const auto note = repeating(noteWith(u"n"_s, reminder, CoachNotePriority::important), repeat);
        const QList<CoachNote> before{noteWith(u"other"_s, std::nullopt), note};

        const auto after = CoachNoteService::completeNote(before, note, clock, random);
        QVERIFY(after);
        QCOMPARE(after->size(), next ? 3 : 2);
        QCOMPARE(after->at(0), before.at(0));
        QCOMPARE(after->at(1).completedAt, std::optional<DateTime>(now));
        QCOMPARE(after->at(1).updatedAt, now);
        QCOMPARE(after->at(1).reminderAt, reminder);
        if (!next)
            return;
        const CoachNote &following = after->at(2);
        QCOMPARE(following.reminderAt, next);
        QVERIFY(*following.reminderAt > now);
        QVERIFY(!following.completedAt);
        QVERIFY(following.id.startsWith(QString::number(now.epochMicros()) + u'-'));
        QCOMPARE(following.title, note.title);
        QCOMPARE(following.description, note.description);
        QCOMPARE(following.category, note.category);
        QCOMPARE(following.priority, note.priority);
        QCOMPARE(following.repeat, note.repeat);
        QCOMPARE(following.createdAt, now);
        QCOMPARE(following.updatedAt, now);
    }

    void nextIdDrawsFromNineThousandNineHundredNinetyNineValues()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        HighestDraw random;
        const auto note = repeating(noteWith(u"n"_s, at(2026, 12, 16, 9)), CoachNoteRepeat::weekly);
        const auto after = CoachNoteService::completeNote(QList{note}, note, clock, random);
        QCOMPARE(random.lastBound, 9999u);
        QCOMPARE(after->last().id, QString::number(clock.now().epochMicros()) + u"-9998"_s);
    }

    void aNoteCompletesOnlyOnce()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        SeededRandom random(1);
        const auto note = repeating(noteWith(u"n"_s, at(2026, 12, 16, 9)), CoachNoteRepeat::weekly);
        const auto once = CoachNoteService::completeNote(QList{note}, note, clock, random);
        QCOMPARE(once->size(), 2);

        const FixedClock later(at(2026, 12, 16, 13));
        // The page may still hold the open note it showed before the first completion.
        QVERIFY(!CoachNoteService::completeNote(*once, note, later, random));
        QVERIFY(!CoachNoteService::completeNote(*once, once->first(), later, random));
        // The next occurrence is open and completes in its turn.
        QCOMPARE(CoachNoteService::completeNote(*once, once->last(), later, random)->size(), 3);
    }

    void completingANoteThatIsNotListedChangesNothing()
    {
        SeededRandom random(1);
        const QList<CoachNote> notes{noteWith(u"a"_s, std::nullopt)};
        QVERIFY(!CoachNoteService::completeNote(notes, noteWith(u"b"_s, at(2026, 12, 1)),
                                                FixedClock(at(2026, 12, 16)), random));
    }

    void studentChangesStampTheStudentOnly()
    {
        CoachStudent student;
        student.id = u"s1"_s;
        student.name = u"Ayşe"_s;
        student.updatedAt = kCreated;
        student.coachNotes = {noteWith(u"a"_s, at(2026, 12, 16, 9)), noteWith(u"b"_s, std::nullopt)};
        const FixedClock clock(at(2026, 12, 16, 12));
        SeededRandom random(3);

        QCOMPARE(CoachNoteService::attentionCount(student, clock), 1);
        QCOMPARE(CoachNoteService::overviewNote(student, clock)->id, u"a"_s);

        const auto done = CoachNoteService::completeNote(student, student.coachNotes.first(), clock, random);
        QCOMPARE(done.updatedAt, clock.now());
        QCOMPARE(done.name, student.name);
        QCOMPARE(done.coachNotes.first().completedAt, std::optional<DateTime>(clock.now()));
        QCOMPARE(CoachNoteService::attentionCount(done, clock), 0);

        // Nothing to complete: the same value comes back, its update time included.
        const FixedClock later(at(2026, 12, 16, 13));
        QCOMPARE(CoachNoteService::completeNote(done, student.coachNotes.first(), later, random), done);
        QCOMPARE(CoachNoteService::completeNote(done, noteWith(u"x"_s, std::nullopt), later, random), done);

        const auto added = CoachNoteService::upsertNote(done, noteWith(u"c"_s, std::nullopt), later);
        QCOMPARE(idsOf(added.coachNotes), u"a,b,c"_s);
        QCOMPARE(added.updatedAt, later.now());
        const auto removed = CoachNoteService::deleteNote(added, u"b"_s, later);
        QCOMPARE(idsOf(removed.coachNotes), u"a,c"_s);
        const auto reopened =
            CoachNoteService::postponeNote(removed, removed.coachNotes.first(), at(2026, 12, 18, 9), later);
        QCOMPARE(CoachNoteService::timingFor(reopened.coachNotes.first(), later), CoachNoteTiming::upcoming);
        QCOMPARE(student.coachNotes.size(), 2);
    }

    void postponingMovesAndReopens()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        const auto done = completed(noteWith(u"b"_s, at(2026, 12, 1, 9)));
        const QList<CoachNote> notes{noteWith(u"a"_s, std::nullopt), done, noteWith(u"c"_s, std::nullopt)};
        const auto after = CoachNoteService::postponeNote(notes, done, at(2026, 12, 17, 9), clock);
        QCOMPARE(idsOf(after), u"a,b,c"_s);
        QCOMPARE(after.at(1).reminderAt, std::optional<DateTime>(at(2026, 12, 17, 9)));
        QVERIFY(!after.at(1).completedAt);
        QCOMPARE(after.at(1).updatedAt, clock.now());
        QCOMPARE(CoachNoteService::timingFor(after.at(1), clock), CoachNoteTiming::upcoming);
        QCOMPARE(CoachNoteService::attentionCount(notes, clock), 0);
    }

    void upsertReplacesInPlaceOrAppends()
    {
        const QList<CoachNote> notes{noteWith(u"a"_s, std::nullopt), noteWith(u"b"_s, std::nullopt),
                                     noteWith(u"a"_s, std::nullopt)};
        auto changed = noteWith(u"a"_s, at(2026, 12, 20));
        changed.title = u"Yeni"_s;
        const auto replaced = CoachNoteService::upsertNote(notes, changed);
        QCOMPARE(idsOf(replaced), u"a,b,a"_s);
        QCOMPARE(replaced.at(0).title, u"Yeni"_s);
        QCOMPARE(replaced.at(2).title, notes.at(2).title);
        QCOMPARE(idsOf(CoachNoteService::upsertNote(notes, noteWith(u"c"_s, std::nullopt))), u"a,b,a,c"_s);
        QCOMPARE(idsOf(notes), u"a,b,a"_s);
    }

    void deleteRemovesEveryNoteOfTheId()
    {
        const QList<CoachNote> notes{noteWith(u"a"_s, std::nullopt), noteWith(u"b"_s, std::nullopt),
                                     noteWith(u"a"_s, std::nullopt)};
        QCOMPARE(idsOf(CoachNoteService::deleteNote(notes, u"a"_s)), u"b"_s);
        QCOMPARE(idsOf(CoachNoteService::deleteNote(notes, u"x"_s)), u"a,b,a"_s);
    }

    void quickPostponeTargets_data()
    {
        QTest::addColumn<std::optional<DateTime>>("reminder");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<DateTime>("tomorrow");
        QTest::addColumn<DateTime>("oneWeek");
        using Opt = std::optional<DateTime>;
        QTest::newRow("on a month's last day tomorrow is the first of the next month")
            << Opt(at(2026, 11, 20, 18, 30, 40)) << at(2026, 11, 30, 12) << at(2026, 12, 1, 18, 30)
            << at(2026, 12, 7, 18, 30);
        QTest::newRow("on new year's eve tomorrow is in the next year")
            << Opt(at(2026, 12, 31, 8)) << at(2026, 12, 31, 12) << at(2027, 1, 1, 8) << at(2027, 1, 7, 8);
        QTest::newRow("without reminder tomorrow is at nine and a week is at now's minute")
            << Opt() << at(2026, 12, 16, 14, 25, 33) << at(2026, 12, 17, 9) << at(2026, 12, 23, 14, 25);
        QTest::newRow("a reminder ten days ahead moves a week from its own day")
            << Opt(at(2026, 12, 26, 10)) << at(2026, 12, 16, 12) << at(2026, 12, 17, 10)
            << at(2027, 1, 2, 10);
        QTest::newRow("a reminder later today moves a week from today")
            << Opt(at(2026, 12, 16, 20)) << at(2026, 12, 16, 12) << at(2026, 12, 17, 20)
            << at(2026, 12, 23, 20);
        QTest::newRow("a past reminder moves a week from today at its own minute")
            << Opt(at(2026, 12, 2, 7, 45)) << at(2026, 12, 16, 12) << at(2026, 12, 17, 7, 45)
            << at(2026, 12, 23, 7, 45);
    }
    void quickPostponeTargets()
    {
        QFETCH(std::optional<DateTime>, reminder);
        QFETCH(DateTime, now);
        QFETCH(DateTime, tomorrow);
        QFETCH(DateTime, oneWeek);
        const FixedClock clock(now);
        const auto note = noteWith(u"n"_s, reminder);
        QCOMPARE(CoachNoteService::tomorrowFor(note, clock), tomorrow);
        QCOMPARE(CoachNoteService::oneWeekFor(note, clock), oneWeek);
    }

    void overviewShowsTheMostUrgentOpenNote_data()
    {
        QTest::addColumn<QList<CoachNote>>("notes");
        QTest::addColumn<QString>("expected");
        const auto important = CoachNotePriority::important;
        QTest::newRow("an overdue normal note comes before an important note due today")
            << QList{noteWith(u"today"_s, at(2026, 12, 16, 9), important),
                     noteWith(u"overdue"_s, at(2026, 12, 15, 9))}
            << u"overdue"_s;
        QTest::newRow("within a timing an important note comes first")
            << QList{noteWith(u"normal"_s, at(2026, 12, 18, 9)),
                     noteWith(u"important"_s, at(2026, 12, 20, 9), important)}
            << u"important"_s;
        QTest::newRow("two overdue notes of equal priority come earliest reminder first")
            << QList{noteWith(u"later"_s, at(2026, 12, 14, 9)), noteWith(u"earlier"_s, at(2026, 12, 10, 9))}
            << u"earlier"_s;
        QTest::newRow("equal reminders come most recently updated first")
            << QList{noteWith(u"old"_s, at(2026, 12, 10, 9), CoachNotePriority::normal, at(2026, 12, 1)),
                     noteWith(u"new"_s, at(2026, 12, 10, 9), CoachNotePriority::normal, at(2026, 12, 5))}
            << u"new"_s;
        QTest::newRow("two undated notes come most recently updated first")
            << QList{noteWith(u"old"_s, std::nullopt, CoachNotePriority::normal, at(2026, 12, 1)),
                     noteWith(u"new"_s, std::nullopt, CoachNotePriority::normal, at(2026, 12, 5))}
            << u"new"_s;
        QTest::newRow("an upcoming note comes before an undated important one")
            << QList{noteWith(u"undated"_s, std::nullopt, important), noteWith(u"upcoming"_s, at(2027, 1, 5))}
            << u"upcoming"_s;
        QTest::newRow("completed notes are left out however urgent")
            << QList{completed(noteWith(u"done"_s, at(2026, 12, 1), important)),
                     noteWith(u"open"_s, std::nullopt)}
            << u"open"_s;
        QTest::newRow("all completed gives none")
            << QList{completed(noteWith(u"done"_s, at(2026, 12, 1)))} << QString();
        QTest::newRow("no notes gives none") << QList<CoachNote>{} << QString();
    }
    void overviewShowsTheMostUrgentOpenNote()
    {
        QFETCH(QList<CoachNote>, notes);
        QFETCH(QString, expected);
        const auto found = CoachNoteService::overviewNote(notes, FixedClock(at(2026, 12, 16, 12)));
        QCOMPARE(found ? found->id : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(CoachNoteServiceTest)
#include "coach_note_service_test.moc"
