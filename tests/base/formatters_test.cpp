/*
 * Checks the number, date and duration formatters and the enumeration lookup by comparing their
 * results with exact texts. Qt Test first calls the slot whose name ends in _data to fill a table,
 * then runs the slot of the same name without that ending once for each row, where QFETCH picks
 * the columns by name and type. A new case is therefore a new row, while a renamed or retyped
 * column has to be changed in both slots. The enumeration test has no table of rows and brings a
 * small enumeration of its own.
 */
#include "base/enum_text.h"
#include "base/formatters.h"

#include "support/test_support.h"

#include <QTest>

#include <cmath>
#include <limits>

// addColumn needs a type known to Qt's meta-type system, because the values of a row are stored
// and fetched through it.
Q_DECLARE_METATYPE(DateTime)

using namespace Qt::StringLiterals;
using testing_support::at;

class FormattersTest : public QObject {
    Q_OBJECT

private slots:
    void formatNetWritesTheShortestFittingForm_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a whole number has no decimals") << 12.0 << u"12"_s;
        QTest::newRow("zero is a whole number") << 0.0 << u"0"_s;
        QTest::newRow("negative zero has no sign") << -0.0 << u"0"_s;
        QTest::newRow("a half has one decimal") << 12.5 << u"12.5"_s;
        QTest::newRow("a quarter has two decimals") << 12.25 << u"12.25"_s;
        QTest::newRow("two thirds are rounded to two decimals") << 29.0 / 3.0 << u"9.67"_s;
        QTest::newRow("a negative half keeps its sign") << -1.5 << u"-1.5"_s;
        QTest::newRow("an exact tie goes away from zero") << 0.125 << u"0.13"_s;
        QTest::newRow("a negative exact tie goes away from zero") << -0.125 << u"-0.13"_s;
        QTest::newRow("near a whole number within the tolerance gets one decimal") << 12.0001 << u"12.0"_s;
        // The value is 0.0004 from 10.5, but four times it is 42.0016, which is 0.0016 from 42.
        // Four times the 12.0001 above is 48.0004, only 0.0004 off, so the two rows hold the
        // tolerance between these distances.
        QTest::newRow("the tolerance applies to four times the value") << 10.5004 << u"10.50"_s;
        // The double nearest to 1.005 is about 1.00499999999999989, so this is no tie, unlike
        // 0.125, which a double holds exactly.
        QTest::newRow("a stored value just below a tie rounds down") << 1.005 << u"1.00"_s;
        QTest::newRow("a negative quarter net") << -0.25 << u"-0.25"_s;
        QTest::newRow("a tiny negative rounds to zero without a sign") << -0.001 << u"0.00"_s;
        QTest::newRow("a carry runs into the integer part") << 9.996 << u"10.00"_s;
        QTest::newRow("a large whole number has no exponent") << 1e16 << u"10000000000000000"_s;
        QTest::newRow("a value that is not finite gives zero")
            << std::numeric_limits<double>::quiet_NaN() << u"0"_s;
    }
    void formatNetWritesTheShortestFittingForm()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNet(value), text);
    }

    void formatDateWritesDayMonthYear_data()
    {
        QTest::addColumn<DateTime>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("single digits get a leading zero") << at(2026, 3, 5, 23, 59) << u"05.03.2026"_s;
        QTest::newRow("the last day of a year") << at(2025, 12, 31) << u"31.12.2025"_s;
        QTest::newRow("a UTC value keeps its own parts")
            << DateTime::fromParts(2026, 1, 31, 23, 30, 0, 0, 0, true) << u"31.01.2026"_s;
    }
    void formatDateWritesDayMonthYear()
    {
        QFETCH(DateTime, date);
        QFETCH(QString, text);
        QCOMPARE(formatDate(date), text);
    }

    void formatMinutesWritesHoursAndMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero minutes") << 0 << u"0 dk"_s;
        QTest::newRow("less than an hour") << 45 << u"45 dk"_s;
        QTest::newRow("one whole hour") << 60 << u"1 sa"_s;
        QTest::newRow("an hour and a half") << 90 << u"1 sa 30 dk"_s;
        QTest::newRow("the rest has no leading zero") << 125 << u"2 sa 5 dk"_s;
        QTest::newRow("negative minutes stay minutes") << -10 << u"-10 dk"_s;
    }
    void formatMinutesWritesHoursAndMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatMinutes(minutes), text);
    }

    // A stored integer cast to an enumeration can lie outside its table; its texts must still be
    // a real entry's, not whatever lies past the table.
    void anEnumerationValueOutsideItsTableReadsAsTheFirstEntry()
    {
        enum class Shade { light, dark };
        static constexpr std::array<EnumText<Shade>, 2> kShadeTexts{{
            {Shade::light, u"light", u"Açık"},
            {Shade::dark, u"dark", u"Koyu"},
        }};
        QCOMPARE(enumEntry(kShadeTexts, Shade::dark).label, u"Koyu");
        // With two entries, 2 is the first index past the end and -1 lies before the start; both
        // give the entry at 0. The casts are well defined because an enum class has int beneath
        // it.
        QCOMPARE(enumEntry(kShadeTexts, static_cast<Shade>(2)).name, u"light");
        QCOMPARE(enumEntry(kShadeTexts, static_cast<Shade>(-1)).label, u"Açık");
    }
};

QTEST_GUILESS_MAIN(FormattersTest)
#include "formatters_test.moc"
