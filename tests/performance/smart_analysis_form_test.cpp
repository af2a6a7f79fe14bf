#include "performance/smart_analysis_form.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

NetRecord record(const QString &id, const QString &exam, const DateTime &date, const OrderedMap<double> &scores)
{
    NetRecord out;
    out.id = id;
    out.examType = exam;
    out.date = date;
    out.scores = scores;
    return out;
}

} // namespace

class SmartAnalysisFormTest : public QObject {
    Q_OBJECT

private slots:
    void quarterNets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("net");
        QTest::newRow("a comma is the decimal point, rounded to a quarter") << u"12,3"_s << 12.25;
        QTest::newRow("a point works as well") << u" 7.9 "_s << 8.0;
        QTest::newRow("an empty field is 0") << QString() << 0.0;
        QTest::newRow("text that is no number is 0") << u"abc"_s << 0.0;
        QTest::newRow("infinity is never read") << u"inf"_s << 0.0;
        QTest::newRow("NaN is never read") << u"nan"_s << 0.0;
        QTest::newRow("a number beyond range is never read") << u"1e999"_s << 0.0;
        QTest::newRow("a huge number whose quarters overflow is 0") << u"1.7e308"_s << 0.0;
    }
    void quarterNets()
    {
        QFETCH(QString, text);
        QTEST(SmartAnalysisForm::readQuarterNet(text), "net");
    }

    void doublesFallBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("a decimal comma") << u"2,5"_s << 2.5;
        QTest::newRow("empty is the fallback") << QString() << 3.0;
        QTest::newRow("inf is the fallback") << u"inf"_s << 3.0;
        QTest::newRow("-nan is the fallback") << u"-nan"_s << 3.0;
        QTest::newRow("1e999 is the fallback") << u"1e999"_s << 3.0;
    }
    void doublesFallBack()
    {
        QFETCH(QString, text);
        QTEST(SmartAnalysisForm::readDouble(text, 3), "value");
    }

    void inputRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hours");
        QTest::addColumn<bool>("net");
        QTest::newRow("empty is accepted by both") << QString() << true << true;
        QTest::newRow("a separator at the end") << u"5,"_s << true << true;
        QTest::newRow("one decimal") << u"2.5"_s << true << true;
        QTest::newRow("two decimals only for nets") << u"2.25"_s << false << true;
        QTest::newRow("three decimals for neither") << u"2.125"_s << false << false;
        QTest::newRow("hours above ten") << u"10.5"_s << false << true;
        QTest::newRow("exactly ten hours") << u"10"_s << true << true;
        QTest::newRow("a leading separator") << u",5"_s << false << false;
        QTest::newRow("two separators") << u"1.2.3"_s << false << false;
        QTest::newRow("a minus sign") << u"-1"_s << false << false;
        QTest::newRow("letters") << u"inf"_s << false << false;
        QTest::newRow("nets have no upper bound") << u"450"_s << false << true;
    }
    void inputRules()
    {
        QFETCH(QString, text);
        QTEST(SmartAnalysisForm::acceptsDailyHoursText(text), "hours");
        QTEST(SmartAnalysisForm::acceptsQuarterNetText(text), "net");
    }

    void textsOfTheForm()
    {
        QCOMPARE(SmartAnalysisForm::targetText(0), QString());
        QCOMPARE(SmartAnalysisForm::targetText(85.4), u"85"_s);
        QCOMPARE(SmartAnalysisForm::hoursText(2.74), u"2.7"_s);
        QCOMPARE(SmartAnalysisForm::hoursText(3), u"3"_s);
        QCOMPARE(SmartAnalysisForm::hoursText(SmartAnalysisForm::clampHours(0)), u"0.3"_s);
        QCOMPARE(SmartAnalysisForm::clampHours(12), 10.0);
    }

    void timesToggle()
    {
        QCOMPARE(SmartAnalysisForm::toggleTime({u"Akşam"_s}, u"Akşam"_s), QStringList{u"Akşam"_s});
        QCOMPARE(SmartAnalysisForm::toggleTime({u"Akşam"_s}, u"Sabah"_s), (QStringList{u"Akşam"_s, u"Sabah"_s}));
        CoachStudent student;
        student.availableTimes = {u"Sabah"_s, u"Öğle"_s, u"Sabah"_s};
        QCOMPARE(SmartAnalysisForm::initialTimes(student), (QStringList{u"Sabah"_s, u"Öğle"_s}));
        student.availableTimes.clear();
        QCOMPARE(SmartAnalysisForm::initialTimes(student), QStringList{u"Akşam"_s});
    }

    void initialNetsPreferStoredOnes()
    {
        CoachStudent student;
        student.examType = u"TYT"_s;
        student.netRecords = {record(u"1"_s, u"TYT"_s, at(2026, 3, 1), {{u"Türkçe"_s, 30}, {u"Matematik"_s, 50}})};
        student.smartAnalysisNets.insert(u"Türkçe"_s, 12.5);
        const OrderedMap<double> nets = SmartAnalysisForm::initialNets(student, SmartAnalysisForm::inputLessons(student));
        QCOMPARE(nets.value(u"Türkçe"_s), 12.5);
        QCOMPARE(nets.value(u"Matematik"_s), 40.0); // held at the lesson's maximum
        QCOMPARE(nets.value(u"Fen Bilimleri"_s, -1), 0.0);
    }
};

QTEST_APPLESS_MAIN(SmartAnalysisFormTest)
#include "smart_analysis_form_test.moc"
