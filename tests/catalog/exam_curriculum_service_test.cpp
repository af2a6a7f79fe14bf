#include "catalog/exam_curriculum_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Data rows write a missing exam year as 0.
std::optional<int> yearOf(int year)
{
    return year == 0 ? std::nullopt : std::optional<int>(year);
}
} // namespace

class ExamCurriculumServiceTest : public QObject {
    Q_OBJECT

private slots:
    void versionFollowsExamTypeAndYear_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("maarif");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("TYT in 2027 follows the current curriculum")
            << u"TYT"_s << 2027 << false << u"current"_s << u"Mevcut müfredat"_s;
        QTest::newRow("TYT from 2028 follows the 2028 curriculum")
            << u"TYT"_s << 2028 << true << u"maarif_2028"_s << u"Türkiye Yüzyılı Maarif Modeli"_s;
        QTest::newRow("TYT + AYT in 2030")
            << u"TYT + AYT"_s << 2030 << true << u"maarif_2028"_s << u"Türkiye Yüzyılı Maarif Modeli"_s;
        QTest::newRow("AYT in 2028") << u"AYT"_s << 2028 << true << u"maarif_2028"_s
                                     << u"Türkiye Yüzyılı Maarif Modeli"_s;
        QTest::newRow("AYT in 2027") << u"AYT"_s << 2027 << false << u"current"_s << u"Mevcut müfredat"_s;
        QTest::newRow("LGS in 2029") << u"LGS"_s << 2029 << true << u"maarif_2028"_s
                                     << u"Türkiye Yüzyılı Maarif Modeli"_s;
        QTest::newRow("LGS without a year")
            << u"LGS"_s << 0 << false << u"current"_s << u"Sınav yılı seçilmedi"_s;
        QTest::newRow("KPSS in 2030 keeps its exam scope")
            << u"KPSS"_s << 2030 << false << u"current"_s << u"Mevcut sınav kapsamı"_s;
        QTest::newRow("KPSS in 2026")
            << u"KPSS"_s << 2026 << false << u"current"_s << u"Mevcut sınav kapsamı"_s;
        QTest::newRow("KPSS without a year")
            << u"KPSS"_s << 0 << false << u"current"_s << u"Sınav yılı seçilmedi"_s;
        QTest::newRow("an unknown exam type keeps the current curriculum")
            << u"YKS"_s << 2030 << false << u"current"_s << u"Mevcut sınav kapsamı"_s;
        QTest::newRow("exam types are compared exactly")
            << u"tyt"_s << 2030 << false << u"current"_s << u"Mevcut sınav kapsamı"_s;
    }
    void versionFollowsExamTypeAndYear()
    {
        QFETCH(QString, exam);
        QFETCH(int, year);
        QFETCH(bool, maarif);
        QFETCH(QString, key);
        QFETCH(QString, label);
        const auto expected = maarif ? ExamCurriculumVersion::maarif2028 : ExamCurriculumVersion::current;
        QCOMPARE(ExamCurriculumService::versionFor(exam, yearOf(year)), expected);
        QCOMPARE(ExamCurriculumService::keyFor(exam, yearOf(year)), key);
        QCOMPARE(ExamCurriculumService::labelFor(exam, yearOf(year)), label);
    }

    void supportsYearBasedCurriculum_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<bool>("supported");
        QTest::newRow("LGS") << u"LGS"_s << true;
        QTest::newRow("TYT") << u"TYT"_s << true;
        QTest::newRow("AYT") << u"AYT"_s << true;
        QTest::newRow("TYT + AYT") << u"TYT + AYT"_s << true;
        QTest::newRow("KPSS") << u"KPSS"_s << false;
        QTest::newRow("empty text") << QString() << false;
    }
    void supportsYearBasedCurriculum()
    {
        QFETCH(QString, exam);
        QFETCH(bool, supported);
        QCOMPARE(ExamCurriculumService::supportsYearBasedCurriculum(exam), supported);
    }

    void selectableYearsSpanNineYearsAndTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("years");
        const QList<int> nine{2026, 2027, 2028, 2029, 2030, 2031, 2032, 2033, 2034};
        QTest::newRow("without a selection") << 0 << nine;
        QTest::newRow("an earlier selection comes first") << 2020 << (QList<int>{2020} + nine);
        QTest::newRow("a selection inside the span stands once") << 2030 << nine;
        QTest::newRow("a later selection comes last") << 2040 << (nine + QList<int>{2040});
    }
    void selectableYearsSpanNineYearsAndTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(QList<int>, years);
        const FixedClock clock(testing_support::at(2026, 6, 15, 12));
        QCOMPARE(ExamCurriculumService::selectableYears(yearOf(selected), clock), years);
    }

    void selectableYearsStartInTheLocalYear()
    {
        // 22:30 UTC on New Year's Eve is already the new year in Istanbul.
        const FixedClock clock(DateTime::fromParts(2026, 12, 31, 22, 30, 0, 0, 0, true));
        const auto years = ExamCurriculumService::selectableYears(std::nullopt, clock);
        QCOMPARE(years.first(), 2027);
        QCOMPARE(years.last(), 2035);
    }
};

QTEST_GUILESS_MAIN(ExamCurriculumServiceTest)
#include "exam_curriculum_service_test.moc"
