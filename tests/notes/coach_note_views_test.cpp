#include "notes/coach_note_views.h"
#include "base/short_date.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

Q_DECLARE_METATYPE(CoachNote)
Q_DECLARE_METATYPE(CoachNoteView)
Q_DECLARE_METATYPE(std::optional<DateTime>)

namespace {

const DateTime kNow = at(2026, 3, 5, 14, 20);

CoachNote note(const QString &id, std::optional<DateTime> reminderAt = std::nullopt,
               CoachNotePriority priority = CoachNotePriority::normal, DateTime updatedAt = at(2026, 3, 1, 8))
{
    CoachNote out;
    out.id = id;
    out.title = u"Not "_s + id;
    out.reminderAt = reminderAt;
    out.priority = priority;
    out.createdAt = at(2026, 3, 1, 8);
    out.updatedAt = updatedAt;
    return out;
}

CoachNote completedAt(CoachNote n, std::optional<DateTime> when, DateTime updatedAt = at(2026, 3, 1, 8))
{
    n.completedAt = when;
    n.updatedAt = updatedAt;
    return n;
}

QString ids(const QList<CoachNote> &notes)
{
    QStringList out;
    for (const CoachNote &n : notes)
        out.append(n.id);
    return out.join(u',');
}

CoachNoteFilter inView(CoachNoteView view, QString search = {}, std::optional<CoachNoteCategory> category = {})
{
    CoachNoteFilter filter;
    filter.view = view;
    filter.search = std::move(search);
    filter.category = category;
    return filter;
}

} // namespace

class CoachNoteViewsTest : public QObject {
    Q_OBJECT

private slots:
    void timingsFallIntoTheirViews_data()
    {
        QTest::addColumn<CoachNote>("subject");
        QTest::addColumn<CoachNoteView>("view");
        QTest::newRow("a note without reminder is pending") << note(u"a"_s) << CoachNoteView::pending;
        QTest::newRow("yesterday's reminder is pending (overdue)")
            << note(u"a"_s, at(2026, 3, 4, 23, 59)) << CoachNoteView::pending;
        QTest::newRow("today at 23:59 is pending") << note(u"a"_s, at(2026, 3, 5, 23, 59)) << CoachNoteView::pending;
        QTest::newRow("tomorrow at 00:00 is planned") << note(u"a"_s, at(2026, 3, 6, 0, 0)) << CoachNoteView::planned;
        QTest::newRow("a completed note with a future reminder is completed")
            << completedAt(note(u"a"_s, at(2026, 4, 1)), kNow) << CoachNoteView::completed;
    }
    void timingsFallIntoTheirViews()
    {
        QFETCH(CoachNote, subject);
        QFETCH(CoachNoteView, view);
        QCOMPARE(CoachNoteViews::viewFor(CoachNoteService::timingFor(subject, kNow)), view);
        const QList<CoachNote> list{subject};
        QCOMPARE(CoachNoteViews::countFor(list, view, kNow), 1);
        QCOMPARE(ids(CoachNoteViews::visibleNotes(list, inView(view), kNow)), subject.id);
    }

    void openViewsSortImportantFirstThenByReminderThenNewestUpdate()
    {
        const QList<CoachNote> notes{
            note(u"undatedOld"_s, std::nullopt, CoachNotePriority::normal, at(2026, 3, 1)),
            note(u"normalEarly"_s, at(2026, 3, 5, 8)),
            note(u"undatedNew"_s, std::nullopt, CoachNotePriority::normal, at(2026, 3, 4)),
            note(u"importantLate"_s, at(2026, 3, 5, 18), CoachNotePriority::important),
            note(u"overdue"_s, at(2026, 3, 2, 9)),
            note(u"importantUndated"_s, std::nullopt, CoachNotePriority::important),
        };
        QCOMPARE(ids(CoachNoteViews::visibleNotes(notes, inView(CoachNoteView::pending), kNow)),
                 u"importantLate,importantUndated,overdue,normalEarly,undatedNew,undatedOld"_s);
    }

    void equalNotesKeepTheirStoredOrder()
    {
        const QList<CoachNote> notes{note(u"first"_s, at(2026, 3, 9, 9)), note(u"second"_s, at(2026, 3, 9, 9))};
        QCOMPARE(ids(CoachNoteViews::visibleNotes(notes, inView(CoachNoteView::planned), kNow)), u"first,second"_s);
    }

    void completedViewSortsByCompletionNewestFirstIgnoringPriority()
    {
        const QList<CoachNote> notes{
            completedAt(note(u"old"_s, std::nullopt, CoachNotePriority::important), at(2026, 3, 1)),
            completedAt(note(u"new"_s), at(2026, 3, 4)),
            completedAt(note(u"middle"_s), at(2026, 3, 2, 12)),
        };
        QCOMPARE(ids(CoachNoteViews::visibleNotes(notes, inView(CoachNoteView::completed), kNow)), u"new,middle,old"_s);
    }

    void searchAndCategoryFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty search keeps every note") << QString() << -1 << u"parent,exam,homework"_s;
        QTest::newRow("the category label is searched") << u"veli"_s << -1 << u"parent"_s;
        QTest::newRow("search is trimmed and case-blind") << u"  DENEME "_s << -1 << u"exam"_s;
        QTest::newRow("the description is searched") << u"paragraf"_s << -1 << u"homework"_s;
        QTest::newRow("the category filter alone") << QString() << int(CoachNoteCategory::homework) << u"homework"_s;
        QTest::newRow("search and category together") << u"veli"_s << int(CoachNoteCategory::homework) << QString();
    }
    void searchAndCategoryFilter()
    {
        QFETCH(QString, search);
        QFETCH(int, category);
        QFETCH(QString, expected);
        CoachNote parent = note(u"parent"_s, std::nullopt, CoachNotePriority::normal, at(2026, 3, 4));
        parent.title = u"Annesiyle konuşuldu"_s;
        parent.category = CoachNoteCategory::parent;
        CoachNote exam = note(u"exam"_s, std::nullopt, CoachNotePriority::normal, at(2026, 3, 3));
        exam.title = u"Deneme sonuçları"_s;
        exam.category = CoachNoteCategory::exam;
        CoachNote homework = note(u"homework"_s, std::nullopt, CoachNotePriority::normal, at(2026, 3, 2));
        homework.description = u"Her gün 40 Paragraf sorusu"_s;
        homework.category = CoachNoteCategory::homework;
        const QList<CoachNote> notes{parent, exam, homework};
        const std::optional<CoachNoteCategory> chosen =
            category < 0 ? std::nullopt : std::optional(static_cast<CoachNoteCategory>(category));
        QCOMPARE(ids(CoachNoteViews::visibleNotes(notes, inView(CoachNoteView::pending, search, chosen), kNow)),
                 expected);
        QCOMPARE(CoachNoteViews::countFor(notes, CoachNoteView::pending, kNow), 3);
    }

    void quickPostponeTargets()
    {
        const FixedClock clock(kNow);
        QCOMPARE(*CoachNoteViews::quickPostponeTarget(note(u"a"_s), PostponeChoice::tomorrow, clock),
                 at(2026, 3, 6, 9, 0));
        QCOMPARE(*CoachNoteViews::quickPostponeTarget(note(u"a"_s, at(2026, 3, 15, 10, 30)), PostponeChoice::oneWeek, clock),
                 at(2026, 3, 22, 10, 30));
        QVERIFY(!CoachNoteViews::quickPostponeTarget(note(u"a"_s), PostponeChoice::custom, clock));
        QCOMPARE(CoachNoteViews::customPostponeBase(note(u"a"_s), clock), kNow);
        QCOMPARE(CoachNoteViews::customPostponeBase(note(u"a"_s, at(2026, 5, 1, 7, 45)), clock), at(2026, 5, 1, 7, 45));
    }

    void datesReadInTurkish_data()
    {
        QTest::addColumn<std::optional<DateTime>>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("no date") << std::optional<DateTime>() << u"Tarih yok"_s;
        QTest::newRow("day without leading zero, padded clock")
            << std::optional(at(2026, 3, 5, 9, 5)) << u"5 Mart 2026 · 09:05"_s;
        QTest::newRow("months with Turkish letters")
            << std::optional(at(2026, 8, 31, 23, 59)) << u"31 Ağustos 2026 · 23:59"_s;
        QTest::newRow("a UTC value is shown in local time")
            << std::optional(at(2026, 12, 31, 22, 30).toUtc()) << u"31 Aralık 2026 · 22:30"_s;
    }
    void datesReadInTurkish()
    {
        QFETCH(std::optional<DateTime>, when);
        QFETCH(QString, text);
        QCOMPARE(dateTimeText(when), text);
    }

    void monthNames()
    {
        QCOMPARE(turkishMonthName(2), u"Şubat"_s);
        QCOMPARE(turkishMonthName(12), u"Aralık"_s);
        QVERIFY(turkishMonthName(0).isEmpty());
        QCOMPARE(shortDate(2026, 3, 6), u"6 Mart 2026"_s);
    }
};

QTEST_GUILESS_MAIN(CoachNoteViewsTest)
#include "coach_note_views_test.moc"
