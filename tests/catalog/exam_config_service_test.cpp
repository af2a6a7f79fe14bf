#include "catalog/exam_config_service.h"

#include <QTest>

Q_DECLARE_METATYPE(ExamLessonConfig)

using namespace Qt::StringLiterals;

namespace {

// Data rows name the missing field with this marker so that "no field" and "empty text" can both
// be written down.
const QString kNoField = u"<none>"_s;

ExamConfigService::Field fieldOf(const QString &text)
{
    if (text == kNoField)
        return std::nullopt;
    return text;
}

QStringList namesOf(const QList<ExamLessonConfig> &lessons)
{
    QStringList names;
    for (const auto &lesson : lessons)
        names.append(lesson.name);
    return names;
}

const QStringList kTytLessons{u"Türkçe"_s, u"Matematik"_s, u"Sosyal Bilimler"_s, u"Fen Bilimleri"_s};
const QStringList kAllAytLessons{u"Edebiyat"_s,   u"Tarih-1"_s, u"Coğrafya-1"_s, u"Matematik"_s,
                                 u"Fizik"_s,      u"Kimya"_s,   u"Biyoloji"_s,   u"Tarih-2"_s,
                                 u"Coğrafya-2"_s, u"Felsefe"_s, u"Din Kültürü"_s};

} // namespace

class ExamConfigServiceTest : public QObject {
    Q_OBJECT

private slots:
    void examTableHoldsEveryLessonOnce_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<double>("totalMaxNet");
        QTest::addColumn<QStringList>("lessons");
        QTest::newRow("LGS has six lessons for 90 nets")
            << u"LGS"_s << 90.0 << QStringList{u"Türkçe"_s,         u"Matematik"_s,   u"Fen Bilimleri"_s,
                                               u"İnkılap Tarihi"_s, u"Din Kültürü"_s, u"İngilizce"_s};
        QTest::newRow("TYT has four lessons for 120 nets") << u"TYT"_s << 120.0 << kTytLessons;
        QTest::newRow("AYT has eleven lessons for 160 nets") << u"AYT"_s << 160.0 << kAllAytLessons;
        QTest::newRow("KPSS has six lessons for 120 nets")
            << u"KPSS"_s << 120.0 << QStringList{u"Türkçe"_s,   u"Matematik"_s,   u"Tarih"_s,
                                                 u"Coğrafya"_s, u"Vatandaşlık"_s, u"Güncel Bilgiler"_s};
    }
    void examTableHoldsEveryLessonOnce()
    {
        QFETCH(QString, exam);
        QFETCH(double, totalMaxNet);
        QFETCH(QStringList, lessons);
        const ExamConfig config = ExamConfigService::getConfig(exam);
        QCOMPARE(config.examType, exam);
        QCOMPARE(config.totalMaxNet, totalMaxNet);
        QCOMPARE(namesOf(config.lessons), lessons);
        // The question counts of an exam add up to its total.
        double questions = 0;
        for (const auto &lesson : config.lessons) {
            questions += lesson.maxNet;
            // The light flag of the table agrees with the light lesson names.
            QCOMPARE(lesson.isLight, ExamConfigService::isLightLessonName(lesson.name));
            QVERIFY(lesson.maxWeeklyPercent > 0 && lesson.maxWeeklyPercent <= 1);
        }
        QCOMPARE(questions, totalMaxNet);
    }

    void lessonRowsCarryTheirPlanningFigures_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<ExamLessonConfig>("expected");
        QTest::newRow("LGS mathematics is a core practice lesson")
            << u"LGS"_s << u"Matematik"_s
            << ExamLessonConfig{u"Matematik"_s, 20, 1.4, 90, 0.30, true, false, u"practice"_s};
        QTest::newRow("LGS revolution history is light")
            << u"LGS"_s << u"İnkılap Tarihi"_s
            << ExamLessonConfig{u"İnkılap Tarihi"_s, 10, 0.7, 30, 0.10, false, true, u"memorization"_s};
        QTest::newRow("TYT social sciences is core memorisation")
            << u"TYT"_s << u"Sosyal Bilimler"_s
            << ExamLessonConfig{u"Sosyal Bilimler"_s, 20, 0.8, 40, 0.15, true, false, u"memorization"_s};
        QTest::newRow("AYT history papers are neither core nor light")
            << u"AYT"_s << u"Tarih-2"_s
            << ExamLessonConfig{u"Tarih-2"_s, 11, 0.7, 40, 0.15, false, false, u"memorization"_s};
        QTest::newRow("AYT geography 1 has six questions")
            << u"AYT"_s << u"Coğrafya-1"_s
            << ExamLessonConfig{u"Coğrafya-1"_s, 6, 0.5, 30, 0.12, false, false, u"memorization"_s};
        QTest::newRow("AYT mathematics has the largest share")
            << u"AYT"_s << u"Matematik"_s
            << ExamLessonConfig{u"Matematik"_s, 40, 1.4, 100, 0.40, true, false, u"practice"_s};
        QTest::newRow("AYT physics is conceptual")
            << u"AYT"_s << u"Fizik"_s
            << ExamLessonConfig{u"Fizik"_s, 14, 1.0, 60, 0.22, true, false, u"conceptual"_s};
        QTest::newRow("KPSS current affairs is light")
            << u"KPSS"_s << u"Güncel Bilgiler"_s
            << ExamLessonConfig{u"Güncel Bilgiler"_s, 6, 0.4, 20, 0.08, false, true, u"memorization"_s};
    }
    void lessonRowsCarryTheirPlanningFigures()
    {
        QFETCH(QString, exam);
        QFETCH(QString, lesson);
        QFETCH(ExamLessonConfig, expected);
        const auto found = ExamConfigService::getLessonConfig(exam, lesson);
        QVERIFY(found.has_value());
        QVERIFY(*found == expected);
    }

    void lessonsFollowExamAndField_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("lessons");
        QTest::newRow("an unknown exam type is treated as TYT") << u"YKS"_s << kNoField << kTytLessons;
        QTest::newRow("AYT without a field gives all eleven lessons")
            << u"AYT"_s << kNoField << kAllAytLessons;
        QTest::newRow("AYT with an unknown field gives all eleven lessons")
            << u"AYT"_s << u"Dil"_s << kAllAytLessons;
        QTest::newRow("AYT with an empty field gives all eleven lessons")
            << u"AYT"_s << QString() << kAllAytLessons;
        QTest::newRow("fields are compared exactly") << u"AYT"_s << u"sayısal"_s << kAllAytLessons;
        QTest::newRow("AYT Sayısal") << u"AYT"_s << u"Sayısal"_s
                                     << QStringList{u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s};
        QTest::newRow("AYT Eşit Ağırlık keeps table order")
            << u"AYT"_s << u"Eşit Ağırlık"_s
            << QStringList{u"Edebiyat"_s, u"Tarih-1"_s, u"Coğrafya-1"_s, u"Matematik"_s};
        QTest::newRow("AYT Sözel") << u"AYT"_s << u"Sözel"_s
                                   << QStringList{u"Edebiyat"_s,   u"Tarih-1"_s,    u"Coğrafya-1"_s,
                                                  u"Tarih-2"_s,    u"Coğrafya-2"_s, u"Felsefe"_s,
                                                  u"Din Kültürü"_s};
        QTest::newRow("TYT + AYT Sayısal prefixes both parts")
            << u"TYT + AYT"_s << u"Sayısal"_s
            << QStringList{u"TYT Türkçe"_s,        u"TYT Matematik"_s, u"TYT Sosyal Bilimler"_s,
                           u"TYT Fen Bilimleri"_s, u"AYT Matematik"_s, u"AYT Fizik"_s,
                           u"AYT Kimya"_s,         u"AYT Biyoloji"_s};
        QTest::newRow("TYT ignores the field") << u"TYT"_s << u"Sayısal"_s << kTytLessons;
    }
    void lessonsFollowExamAndField()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QStringList, lessons);
        QCOMPARE(namesOf(ExamConfigService::getLessonsForExamAndField(exam, fieldOf(field))), lessons);
    }

    void combinedLessonsKeepTheirSourceFigures()
    {
        const auto lessons = ExamConfigService::getLessonsForExamAndField(u"TYT + AYT"_s, u"Sayısal"_s);
        const auto physics = ExamConfigService::getLessonConfig(u"AYT"_s, u"Fizik"_s);
        QVERIFY(physics);
        QVERIFY(lessons.at(5) == physics->copyWith(u"AYT Fizik"_s));
        QCOMPARE(lessons.at(0).maxNet, 40.0);
    }

    void onlyFieldAwareOperationsKnowTheCombinedExam()
    {
        QCOMPARE(ExamConfigService::getTotalMaxNetForExam(u"TYT + AYT"_s), 120.0);
        QCOMPARE(namesOf(ExamConfigService::getLessonsForExam(u"TYT + AYT"_s)), kTytLessons);
        QCOMPARE(ExamConfigService::getConfig(u"TYT + AYT"_s).examType, u"TYT"_s);
    }

    void totalMaxNetFollowsExamAndField_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("total");
        QTest::newRow("LGS") << u"LGS"_s << kNoField << 90.0;
        QTest::newRow("TYT") << u"TYT"_s << kNoField << 120.0;
        QTest::newRow("KPSS") << u"KPSS"_s << kNoField << 120.0;
        QTest::newRow("an unknown exam type counts as TYT") << u"YKS"_s << kNoField << 120.0;
        QTest::newRow("AYT without a field") << u"AYT"_s << kNoField << 160.0;
        QTest::newRow("AYT with an unknown field") << u"AYT"_s << u"Dil"_s << 160.0;
        QTest::newRow("AYT Sayısal") << u"AYT"_s << u"Sayısal"_s << 80.0;
        QTest::newRow("AYT Eşit Ağırlık") << u"AYT"_s << u"Eşit Ağırlık"_s << 80.0;
        QTest::newRow("AYT Sözel counts against 120") << u"AYT"_s << u"Sözel"_s << 120.0;
        QTest::newRow("TYT + AYT Sayısal") << u"TYT + AYT"_s << u"Sayısal"_s << 200.0;
        QTest::newRow("TYT + AYT Sözel") << u"TYT + AYT"_s << u"Sözel"_s << 240.0;
        QTest::newRow("TYT + AYT without a field") << u"TYT + AYT"_s << kNoField << 280.0;
    }
    void totalMaxNetFollowsExamAndField()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(double, total);
        QCOMPARE(ExamConfigService::getTotalMaxNetForExamAndField(exam, fieldOf(field)), total);
    }

    void analysisLessonsJoinHistoryAndGeography_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("lessons");
        QTest::newRow("an unknown exam type analyses TYT's lessons") << u"YKS"_s << kNoField << kTytLessons;
        QTest::newRow("AYT Sayısal analyses its own lessons")
            << u"AYT"_s << u"Sayısal"_s << QStringList{u"Matematik"_s, u"Fizik"_s, u"Kimya"_s, u"Biyoloji"_s};
        QTest::newRow("AYT without a field analyses all eleven lessons")
            << u"AYT"_s << kNoField << kAllAytLessons;
        QTest::newRow("AYT Eşit Ağırlık puts mathematics first")
            << u"AYT"_s << u"Eşit Ağırlık"_s
            << QStringList{u"Matematik"_s, u"Edebiyat"_s, u"Tarih"_s, u"Coğrafya"_s};
        QTest::newRow("AYT Sözel merges both papers")
            << u"AYT"_s << u"Sözel"_s
            << QStringList{u"Edebiyat"_s, u"Tarih"_s, u"Coğrafya"_s, u"Felsefe"_s, u"Din Kültürü"_s};
        QTest::newRow("TYT + AYT Eşit Ağırlık prefixes the analysis lessons")
            << u"TYT + AYT"_s << u"Eşit Ağırlık"_s
            << QStringList{u"TYT Türkçe"_s,        u"TYT Matematik"_s, u"TYT Sosyal Bilimler"_s,
                           u"TYT Fen Bilimleri"_s, u"AYT Matematik"_s, u"AYT Edebiyat"_s,
                           u"AYT Tarih"_s,         u"AYT Coğrafya"_s};
    }
    void analysisLessonsJoinHistoryAndGeography()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QStringList, lessons);
        QCOMPARE(namesOf(ExamConfigService::getAnalysisLessonsForExamAndField(exam, fieldOf(field))),
                 lessons);
    }

    void analysisLessonsCarryMergedFigures_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<ExamLessonConfig>("expected");
        QTest::newRow("Eşit Ağırlık history is history 1 with its own bounds")
            << u"Eşit Ağırlık"_s << u"Tarih"_s
            << ExamLessonConfig{u"Tarih"_s, 10, 0.7, 30, 0.15, false, false, u"memorization"_s};
        QTest::newRow("Eşit Ağırlık geography is geography 1 with its own bounds")
            << u"Eşit Ağırlık"_s << u"Coğrafya"_s
            << ExamLessonConfig{u"Coğrafya"_s, 6, 0.5, 20, 0.10, false, false, u"memorization"_s};
        QTest::newRow("Sözel history sums both papers and becomes core")
            << u"Sözel"_s << u"Tarih"_s
            << ExamLessonConfig{u"Tarih"_s, 21, 0.7, 80, 0.25, true, false, u"memorization"_s};
        QTest::newRow("Sözel geography weighs the multipliers by questions")
            << u"Sözel"_s << u"Coğrafya"_s
            << ExamLessonConfig{u"Coğrafya"_s, 17,    (0.5 * 6 + 0.7 * 11) / 17, 60, 0.20,
                                true,          false, u"memorization"_s};
    }
    void analysisLessonsCarryMergedFigures()
    {
        QFETCH(QString, field);
        QFETCH(QString, lesson);
        QFETCH(ExamLessonConfig, expected);
        const auto found = ExamConfigService::getLessonConfig(u"AYT"_s, lesson, field);
        QVERIFY(found.has_value());
        QCOMPARE(found->name, expected.name);
        QCOMPARE(found->maxNet, expected.maxNet);
        QVERIFY(qAbs(found->impactMultiplier - expected.impactMultiplier) < 1e-12);
        QCOMPARE(found->minWeeklyMinutes, expected.minWeeklyMinutes);
        QCOMPARE(found->maxWeeklyPercent, expected.maxWeeklyPercent);
        QCOMPARE(found->isCore, expected.isCore);
        QCOMPARE(found->isLight, expected.isLight);
        QCOMPARE(found->kind, expected.kind);
    }

    void rawLessonNamesStandBehindAnalysisLessons_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QStringList>("raw");
        QTest::newRow("combined Sözel history gives both prefixed papers")
            << u"TYT + AYT"_s << u"Sözel"_s << u"AYT Tarih"_s
            << QStringList{u"AYT Tarih-1"_s, u"AYT Tarih-2"_s};
        QTest::newRow("combined TYT lesson stands for itself")
            << u"TYT + AYT"_s << u"Sözel"_s << u"TYT Türkçe"_s << QStringList{u"TYT Türkçe"_s};
        QTest::newRow("combined Eşit Ağırlık geography")
            << u"TYT + AYT"_s << u"Eşit Ağırlık"_s << u"AYT Coğrafya"_s << QStringList{u"AYT Coğrafya-1"_s};
        QTest::newRow("combined TYT never takes the AYT field")
            << u"TYT + AYT"_s << u"Sözel"_s << u"TYT Felsefe"_s << QStringList{u"TYT Felsefe"_s};
        QTest::newRow("Sözel philosophy is also recorded as the philosophy group")
            << u"AYT"_s << u"Sözel"_s << u"Felsefe"_s << QStringList{u"Felsefe"_s, u"Felsefe Grubu"_s};
        QTest::newRow("Sözel geography")
            << u"AYT"_s << u"Sözel"_s << u"Coğrafya"_s << QStringList{u"Coğrafya-1"_s, u"Coğrafya-2"_s};
        QTest::newRow("Eşit Ağırlık history is history 1 only")
            << u"AYT"_s << u"Eşit Ağırlık"_s << u"Tarih"_s << QStringList{u"Tarih-1"_s};
        QTest::newRow("Eşit Ağırlık philosophy is not merged")
            << u"AYT"_s << u"Eşit Ağırlık"_s << u"Felsefe"_s << QStringList{u"Felsefe"_s};
        QTest::newRow("Sayısal history stands for itself")
            << u"AYT"_s << u"Sayısal"_s << u"Tarih"_s << QStringList{u"Tarih"_s};
        QTest::newRow("KPSS history stands for itself")
            << u"KPSS"_s << kNoField << u"Tarih"_s << QStringList{u"Tarih"_s};
    }
    void rawLessonNamesStandBehindAnalysisLessons()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QString, lesson);
        QFETCH(QStringList, raw);
        QCOMPARE(ExamConfigService::getRawLessonNamesForDisplay(exam, fieldOf(field), lesson), raw);
    }

    void lessonConfigLooksInLessonsThenAnalysisLessons_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("maxNet");
        QTest::newRow("Sözel history is the merged analysis lesson")
            << u"AYT"_s << u"Sözel"_s << u"Tarih"_s << true << 21.0;
        QTest::newRow("history without a field is unknown")
            << u"AYT"_s << kNoField << u"Tarih"_s << false << 0.0;
        QTest::newRow("combined physics is the prefixed copy")
            << u"TYT + AYT"_s << u"Sayısal"_s << u"AYT Fizik"_s << true << 14.0;
        QTest::newRow("combined lesson without prefix is unknown")
            << u"TYT + AYT"_s << u"Sayısal"_s << u"Fizik"_s << false << 0.0;
        QTest::newRow("a lesson outside the field is unknown")
            << u"AYT"_s << u"Sayısal"_s << u"Edebiyat"_s << false << 0.0;
        QTest::newRow("lesson names are compared exactly")
            << u"TYT"_s << kNoField << u"türkçe"_s << false << 0.0;
    }
    void lessonConfigLooksInLessonsThenAnalysisLessons()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QString, lesson);
        QFETCH(bool, found);
        QFETCH(double, maxNet);
        const auto config = ExamConfigService::getLessonConfig(exam, lesson, fieldOf(field));
        QCOMPARE(config.has_value(), found);
        if (config) {
            QCOMPARE(config->name, lesson);
            QCOMPARE(config->maxNet, maxNet);
        }
    }

    void impactMultiplierFallsBackToOne()
    {
        QCOMPARE(ExamConfigService::getLessonImpactMultiplier(u"KPSS"_s, std::nullopt, u"Felsefe"_s), 1.0);
        QCOMPARE(ExamConfigService::getLessonImpactMultiplier(u"TYT"_s, std::nullopt, u"Matematik"_s), 1.4);
        QCOMPARE(ExamConfigService::getLessonImpactMultiplier(u"AYT"_s, u"Sözel"_s, u"Tarih"_s), 0.7);
    }

    void lightLessonNames_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("light");
        QTest::newRow("prefixed AYT philosophy") << u"AYT Felsefe"_s << true;
        QTest::newRow("philosophy group") << u"Felsefe Grubu"_s << true;
        QTest::newRow("prefixed TYT religious culture") << u"TYT Din Kültürü"_s << true;
        QTest::newRow("citizenship") << u"Vatandaşlık"_s << true;
        QTest::newRow("TYT social sciences") << u"TYT Sosyal Bilimler"_s << false;
        QTest::newRow("history 1 is not light") << u"Tarih-1"_s << false;
        QTest::newRow("prefix needs its blank") << u"AYTFelsefe"_s << false;
        QTest::newRow("only one prefix is removed") << u"TYT AYT Felsefe"_s << false;
    }
    void lightLessonNames()
    {
        QFETCH(QString, lesson);
        QFETCH(bool, light);
        QCOMPARE(ExamConfigService::isLightLessonName(lesson), light);
    }

    void callersCannotChangeTheTables()
    {
        auto lessons = ExamConfigService::getLessonsForExam(u"TYT"_s);
        lessons[0].name = u"Değişti"_s;
        lessons[0].maxNet = 1;
        lessons.removeLast();
        const auto again = ExamConfigService::getLessonsForExam(u"TYT"_s);
        QCOMPARE(namesOf(again), kTytLessons);
        QCOMPARE(again.at(0).maxNet, 40.0);
    }

    void copyWithKeepsEveryOtherField()
    {
        const auto source = *ExamConfigService::getLessonConfig(u"AYT"_s, u"Kimya"_s);
        const auto renamed = source.copyWith(u"AYT Kimya"_s);
        QCOMPARE(renamed.name, u"AYT Kimya"_s);
        QVERIFY(renamed.copyWith(source.name) == source);
        const auto bounded = source.copyWith(u"K"_s, 15, 0.5);
        QCOMPARE(bounded.minWeeklyMinutes, 15);
        QCOMPARE(bounded.maxWeeklyPercent, 0.5);
        QCOMPARE(bounded.impactMultiplier, source.impactMultiplier);
        QCOMPARE(bounded.kind, source.kind);
    }
};

QTEST_GUILESS_MAIN(ExamConfigServiceTest)
#include "exam_config_service_test.moc"
