#include "performance/study_time_check.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const QString morning = u"Sabah"_s;
const QString afternoon = u"Öğleden sonra"_s;
const QString evening = u"Akşam"_s;
const QString none = u"<none>"_s;
} // namespace

class StudyTimeCheckTest : public QObject {
    Q_OBJECT

private slots:
    void messages_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("message");
        const QStringList all{morning, afternoon, evening};
        QTest::newRow("zero hours are refused") << all << 0.0 << u"Günlük süre 0 saatten büyük olmalı."_s;
        QTest::newRow("negative hours are refused") << all << -1.0 << u"Günlük süre 0 saatten büyük olmalı."_s;
        QTest::newRow("a NaN is never above zero") << all << std::nan("") << u"Günlük süre 0 saatten büyük olmalı."_s;
        QTest::newRow("ten and a half hours are too many") << all << 10.5 << u"Günlük süre en fazla 10 saat olabilir."_s;
        QTest::newRow("exactly ten hours with every window pass") << all << 10.0 << none;
        QTest::newRow("five hours do not fit the morning")
            << QStringList{morning} << 5.0
            << u"Seçili müsait zamanlar 5 sa için yetmiyor. Kapasite 4 sa; daha fazla zaman aralığı seç."_s;
        QTest::newRow("five and a half hours do not fit the evening")
            << QStringList{evening} << 5.5
            << u"Seçili müsait zamanlar 5 sa 30 dk için yetmiyor. Kapasite 5 sa; daha fazla zaman aralığı seç."_s;
        QTest::newRow("four and a half hours are one evening slot") << QStringList{evening} << 4.5 << none;
        QTest::newRow("eight hours do not split over morning and afternoon")
            << QStringList{morning, afternoon} << 8.0
            << u"8 sa bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s;
        QTest::newRow("seven hours split over morning and afternoon") << QStringList{morning, afternoon} << 7.0 << none;
        QTest::newRow("nine hours do not split over morning and evening")
            << QStringList{morning, evening} << 9.0
            << u"9 sa bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s;
        QTest::newRow("nine hours do not split over afternoon and evening")
            << QStringList{afternoon, evening} << 9.0
            << u"9 sa bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s;
        QTest::newRow("8.2 hours give two studySlots of 245 that do not fit")
            << QStringList{morning, evening} << 8.2
            << u"8 sa 12 dk bu zaman seçimiyle düzgün bölünmüyor. Daha geniş veya ek bir müsait zaman aralığı seç."_s;
        QTest::newRow("8.1 hours are cut to 485 and fit") << QStringList{morning, evening} << 8.1 << none;
        QTest::newRow("a tenth of an hour is one slot of five minutes") << QStringList{evening} << 0.1 << none;
        QTest::newRow("unknown times count for nothing, the capacity is 300")
            << QStringList{u"Öğle"_s} << 5.5
            << u"Seçili müsait zamanlar 5 sa 30 dk için yetmiyor. Kapasite 5 sa; daha fazla zaman aralığı seç."_s;
    }
    void messages()
    {
        QFETCH(QStringList, times);
        QFETCH(double, hours);
        QFETCH(QString, message);
        const std::optional<QString> got = StudyTimeCheck::planningValidationMessage(hours, times);
        QCOMPARE(got.value_or(none), message);
    }

    void everyTimeFitsAllThreeWindows()
    {
        const QStringList all{morning, afternoon, evening};
        for (int tenths = 1; tenths <= 100; ++tenths) {
            const double hours = tenths / 10.0;
            const auto message = StudyTimeCheck::planningValidationMessage(hours, all);
            QVERIFY2(!message, qPrintable(QString::number(hours) + u": "_s + message.value_or(QString())));
        }
    }

    void windows_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QList<int>>("windows");
        QTest::newRow("evening and morning come in option order") << QStringList{evening, morning} << QList<int>{240, 300};
        QTest::newRow("an empty choice is the evening") << QStringList{} << QList<int>{300};
        QTest::newRow("each option counts once") << QStringList{evening, u"aksam"_s, u"AKŞAM"_s} << QList<int>{300};
        QTest::newRow("a mis-decoded evening is the evening") << QStringList{u"AkÅŸam"_s} << QList<int>{300};
        QTest::newRow("folded afternoon is found") << QStringList{u"ÖĞLEDEN SONRA"_s} << QList<int>{240};
        QTest::newRow("nothing recognised gives one evening window") << QStringList{u"Öğle"_s} << QList<int>{300};
    }
    void windows()
    {
        QFETCH(QStringList, times);
        QFETCH(QList<int>, windows);
        QCOMPARE(StudyTimeCheck::selectedTimeWindowMinutes(times), windows);
    }

    void daySlots_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("windowCount");
        QTest::addColumn<QList<int>>("studySlots");
        QTest::newRow("six hours in two windows") << 360 << 2 << QList<int>{180, 180};
        QTest::newRow("six hours in three windows") << 360 << 3 << QList<int>{120, 120, 120};
        QTest::newRow("seven hours in two windows") << 420 << 2 << QList<int>{120, 120, 180};
        QTest::newRow("seven hours in three windows") << 420 << 3 << QList<int>{180, 120, 120};
        QTest::newRow("ten hours") << 600 << 1 << QList<int>{240, 180, 180};
        QTest::newRow("nothing gives no studySlots") << 0 << 1 << QList<int>{};
        QTest::newRow("short times are one slot cut to five") << 117 << 1 << QList<int>{115};
        QTest::newRow("250 over two windows") << 250 << 2 << QList<int>{125, 125};
        QTest::newRow("490 over two windows") << 490 << 2 << QList<int>{245, 245};
        QTest::newRow("486 is cut to 485") << 486 << 2 << QList<int>{245, 240};
        QTest::newRow("more than three windows split in three") << 130 << 5 << QList<int>{45, 45, 40};
    }
    void daySlots()
    {
        QFETCH(int, minutes);
        QFETCH(int, windowCount);
        QFETCH(QList<int>, studySlots);
        QCOMPARE(StudyTimeCheck::dailySlotDurations(minutes, windowCount), studySlots);
    }

    void evenSplitDropsEmptySlots()
    {
        QCOMPARE(StudyTimeCheck::splitMinutesIntoSlots(10, 3), (QList<int>{5, 5}));
        QCOMPARE(StudyTimeCheck::splitMinutesIntoSlots(100, 0), (QList<int>{100}));
    }

    void fitting_data()
    {
        QTest::addColumn<QList<int>>("studySlots");
        QTest::addColumn<QList<int>>("windows");
        QTest::addColumn<bool>("fits");
        QTest::newRow("no studySlots always fit") << QList<int>{} << QList<int>{} << true;
        QTest::newRow("two studySlots share the bigger window") << QList<int>{120, 180} << QList<int>{300} << true;
        QTest::newRow("backtracking finds the other window") << QList<int>{180, 120, 120} << QList<int>{240, 240} << true;
        QTest::newRow("three long studySlots need three windows") << QList<int>{180, 180, 180} << QList<int>{300, 240} << false;
    }
    void fitting()
    {
        QFETCH(QList<int>, studySlots);
        QFETCH(QList<int>, windows);
        QFETCH(bool, fits);
        QCOMPARE(StudyTimeCheck::canFitSlotsIntoWindows(studySlots, windows), fits);
    }
};

QTEST_APPLESS_MAIN(StudyTimeCheckTest)
#include "study_time_check_test.moc"
