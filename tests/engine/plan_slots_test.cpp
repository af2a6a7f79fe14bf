#include "engine/plan_slots.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

QList<TimeWindow> windowsOf(const QString &letters)
{
    QList<TimeWindow> out;
    if (letters.contains(u'M'))
        out.append(morningWindow);
    if (letters.contains(u'A'))
        out.append(afternoonWindow);
    if (letters.contains(u'E'))
        out.append(eveningWindow);
    return out;
}

} // namespace

class PlanSlotsTest : public QObject {
    Q_OBJECT

private slots:
    void dailyMinutesRoundThenCutToFive_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<int>("minutes");
        QTest::newRow("two and a half hours are 150 minutes") << 2.5 << 150;
        QTest::newRow("1.99 hours round to 119 and cut to 115") << 1.99 << 115;
        QTest::newRow("2.45 hours round to 147 and cut to 145") << 2.45 << 145;
        QTest::newRow("no hours give no budget") << 0.0 << 0;
        QTest::newRow("negative hours give no budget") << -3.0 << 0;
        QTest::newRow("more than a day is held to one day") << 1.0e12 << 1440;
    }
    void dailyMinutesRoundThenCutToFive()
    {
        QFETCH(double, hours);
        QFETCH(int, minutes);
        QCOMPARE(dailyMinutesForHours(hours), minutes);
    }

    void windowsComeInDayOrder_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("windows");
        QTest::newRow("no time means the evening") << QStringList() << u"E"_s;
        QTest::newRow("evening and morning in any order") << QStringList{u"Akşam"_s, u"Sabah"_s} << u"ME"_s;
        QTest::newRow("duplicates vanish") << QStringList{u"Sabah"_s, u"Sabah"_s} << u"M"_s;
        QTest::newRow("folded and lower-cased texts match")
            << QStringList{u"ÖĞLEDEN SONRA"_s, u"aksam"_s} << u"AE"_s;
        QTest::newRow("texts naming no window give none") << QStringList{u"Gece"_s} << QString();
    }
    void windowsComeInDayOrder()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, windows);
        QCOMPARE(buildWindows(times), windowsOf(windows));
    }

    void splitHandsOutTheRestFromTheFirstSlot_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("slotList");
        QTest::newRow("250 over three") << 250 << 3 << QList<int>{85, 85, 80};
        QTest::newRow("610 over three") << 610 << 3 << QList<int>{205, 205, 200};
        QTest::newRow("one slot is cut to five") << 118 << 1 << QList<int>{115};
    }
    void splitHandsOutTheRestFromTheFirstSlot()
    {
        QFETCH(int, minutes);
        QFETCH(int, count);
        QFETCH(QList<int>, slotList);
        QCOMPARE(splitMinutesIntoSlots(minutes, count), slotList);
    }

    void slotTable_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QList<int>>("slotList");
        QTest::newRow("fixed 240") << 240 << u"E"_s << QList<int>{120, 120};
        QTest::newRow("fixed 300") << 300 << u"M"_s << QList<int>{180, 120};
        QTest::newRow("360 in two windows") << 360 << u"ME"_s << QList<int>{180, 180};
        QTest::newRow("360 in three windows") << 360 << u"MAE"_s << QList<int>{120, 120, 120};
        QTest::newRow("420 in three windows") << 420 << u"MAE"_s << QList<int>{180, 120, 120};
        QTest::newRow("420 in two windows") << 420 << u"AE"_s << QList<int>{120, 120, 180};
        QTest::newRow("fixed 600 even in one window") << 600 << u"M"_s << QList<int>{240, 180, 180};
        QTest::newRow("150 in two windows") << 150 << u"ME"_s << QList<int>{75, 75};
        QTest::newRow("150 in one window") << 150 << u"E"_s << QList<int>{150};
        QTest::newRow("115 stays one slot") << 115 << u"E"_s << QList<int>{115};
        QTest::newRow("no window: 360 is 180 and 180") << 360 << QString() << QList<int>{180, 180};
        QTest::newRow("no window: 330 is one slot") << 330 << QString() << QList<int>{330};
        QTest::newRow("250 that fits the evening stays") << 250 << u"E"_s << QList<int>{250};
        QTest::newRow("no minutes, no slot") << 0 << u"E"_s << QList<int>{};
        // Budgets that the split would make longer than their window.
        QTest::newRow("330 in the evening is cut to the window") << 330 << u"E"_s << QList<int>{300};
        QTest::newRow("250 in the morning is cut to the window") << 250 << u"M"_s << QList<int>{240};
        QTest::newRow("490 moves the morning's excess to the evening")
            << 490 << u"ME"_s << QList<int>{240, 250};
        QTest::newRow("590 fills both windows") << 590 << u"AE"_s << QList<int>{240, 300};
        QTest::newRow("490 over morning and afternoon") << 490 << u"MA"_s << QList<int>{240, 240};
    }
    void slotTable()
    {
        QFETCH(int, minutes);
        QFETCH(QString, windows);
        QFETCH(QList<int>, slotList);
        QCOMPARE(dailyLessonSlotDurations(minutes, windowsOf(windows)), slotList);
    }

    // Where the split made every slot fit its window, the slot list is the split itself; where it
    // did not, every slot now fits and the minutes never grow.
    void everySlotFitsItsWindow()
    {
        for (const QString &letters : {u"M"_s, u"A"_s, u"E"_s, u"MA"_s, u"ME"_s, u"AE"_s, u"MAE"_s}) {
            const QList<TimeWindow> windows = windowsOf(letters);
            for (int minutes = 5; minutes <= 1440; minutes += 5) {
                const QList<int> durations = dailyLessonSlotDurations(minutes, windows);
                const int count = int(durations.size());
                int sum = 0;
                bool splitFits = true;
                const QList<int> split = splitMinutesIntoSlots(minutes, int(windows.size()));
                for (int i = 0; i < split.size(); ++i)
                    splitFits =
                        splitFits &&
                        split[i] <=
                            windows[windowIndexForSlot(i, int(split.size()), int(windows.size()))].length();
                for (int i = 0; i < count; ++i) {
                    sum += durations[i];
                    const int index = windowIndexForSlot(i, count, int(windows.size()));
                    if (index >= 0)
                        QVERIFY2(durations[i] <= windows[index].length(),
                                 qPrintable(u"%1 minutes in %2, slot %3"_s.arg(minutes).arg(letters).arg(i)));
                }
                QVERIFY(sum <= minutes);
                const bool fixedRow =
                    QList<int>{120, 180, 240, 300, 360, 420, 480, 540, 600}.contains(minutes);
                if (!fixedRow && minutes >= 120 && splitFits)
                    QCOMPARE(durations, split);
            }
        }
    }

    void estimatedStudyMinutes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("postBreak");
        QTest::addColumn<int>("minutes");
        QTest::newRow("120 holds 110") << 120 << false << 110;
        QTest::newRow("180 holds 160") << 180 << false << 160;
        QTest::newRow("240 holds 210") << 240 << false << 210;
        QTest::newRow("post-break 120 holds 100") << 120 << true << 100;
        QTest::newRow("60 is one block") << 60 << false << 60;
    }
    void estimatedStudyMinutes()
    {
        QFETCH(int, slot);
        QFETCH(bool, postBreak);
        QFETCH(int, minutes);
        QCOMPARE(estimatedStudyMinutesForSlot(slot, postBreak), minutes);
    }

    void estimatedDailyStudyMinutes_data()
    {
        QTest::addColumn<int>("daily");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<int>("minutes");
        QTest::newRow("240 in one window has a post-break first slot") << 240 << u"E"_s << 210;
        QTest::newRow("240 in two windows") << 240 << u"ME"_s << 220;
        QTest::newRow("360 in three windows") << 360 << u"MAE"_s << 330;
        QTest::newRow("600") << 600 << u"MAE"_s << 530;
        QTest::newRow("420 in two windows has two post-break slots") << 420 << u"AE"_s << 100 + 100 + 160;
    }
    void estimatedDailyStudyMinutes()
    {
        QFETCH(int, daily);
        QFETCH(QString, windows);
        QFETCH(int, minutes);
        QCOMPARE(planengine::estimatedDailyStudyMinutes(daily, windowsOf(windows)), minutes);
    }

    void blockCounts()
    {
        QCOMPARE(blockCountForSlot(60), 1);
        QCOMPARE(blockCountForSlot(120), 2);
        QCOMPARE(blockCountForSlot(180), 3);
        QCOMPARE(blockCountForSlot(240), 4);
        QCOMPARE(blockCountForSlot(330), 4);
        QCOMPARE(blockCountForSlot(20), 1);
    }

    void clockTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minute");
        QTest::newRow("plain time") << u"10:05"_s << 605;
        QTest::newRow("empty text is nine o'clock") << QString() << 540;
        QTest::newRow("a minute part that is no number adds nothing") << u"10:xx"_s << 600;
        QTest::newRow("an hour part that is no number counts nine") << u"aa:05"_s << 545;
        QTest::newRow("three parts are nine o'clock") << u"10:05:00"_s << 540;
    }
    void clockTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, minute);
        QCOMPARE(parseTimeToMinutes(text), minute);
    }

    void formatsMinutesAsClockTexts()
    {
        QCOMPARE(formatTime(545), u"09:05"_s);
        QCOMPARE(formatTime(1440), u"24:00"_s);
        QCOMPARE(formatTime(2000), u"24:00"_s);
        QCOMPARE(formatTime(-5), u"00:00"_s);
    }
};

QTEST_GUILESS_MAIN(PlanSlotsTest)
#include "plan_slots_test.moc"
