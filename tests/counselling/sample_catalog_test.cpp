#include "counselling/preference_catalog_service.h"
#include "counselling/preference_catalog_validator.h"

#include "support/catalog_fixture.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// The sample catalogue the build writes beside the app: it must load, say that it is sample data,
// and lose exactly the rows its generator wrote broken.
class SampleCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void theSampleLoadsAndValidates()
    {
        PreferenceCatalogService::resetForTesting();
        PreferenceCatalogService::setAssetFolder(QString::fromUtf8(VESTREL_PREFERENCE_ASSET_DIR));
        const PreferenceCatalogSnapshot snapshot = catalog_testing::load();

        QCOMPARE(PreferenceCatalogService::sourceLabel(), u"Örnek katalog: resmî kılavuz değildir"_s);
        QCOMPARE(PreferenceCatalogService::issueCount(), 3);
        QCOMPARE(PreferenceCatalogService::latestRankingYear(), 2025);

        const auto result = PreferenceCatalogValidator::validate(snapshot.programs, snapshot.universities);
        QStringList messages;
        for (const PreferenceCatalogIssue &issue : result.issues)
            messages.append(issue.message);
        const QStringList expected{
            u"Program kodu 9 haneli olmalıdır."_s,
            u"Program kodu tekrar ediyor."_s,
            u"Üniversite kaydı bulunamadı. Şehir bilgisi boş."_s,
            u"Kontenjan pozitif olmalıdır. En az bir yıllık istatistik gereklidir."_s,
            u"Program adı boş."_s,
            u"2024 başarı sırası geçersiz. 2024 taban puanı geçersiz."_s,
        };
        QCOMPARE(messages, expected);
        QCOMPARE(result.programs.size() + result.issues.size(), snapshot.programs.size());
        QVERIFY2(result.programs.size() > 23000 && result.programs.size() < 27000,
                 qPrintable(QString::number(result.programs.size())));
        QVERIFY(snapshot.universities.size() >= 240 && snapshot.universities.size() <= 270);

        QSet<QString> cities;
        QSet<UniversityType> types;
        for (const PreferenceUniversity &u : snapshot.universities) {
            cities.insert(u.city);
            types.insert(u.type);
        }
        QCOMPARE(types.size(), 4);
        QVERIFY(cities.size() >= 81);
        QSet<YksScoreType> scoreTypes;
        QSet<PreferenceProgramLevel> levels;
        int withDescription = 0;
        for (const PreferenceProgram &p : result.programs) {
            scoreTypes.insert(p.scoreType);
            levels.insert(p.level);
            QVERIFY(p.stats.size() >= 2 && p.stats.size() <= 4);
        }
        QCOMPARE(scoreTypes.size(), 5);
        QCOMPARE(levels.size(), 2);
        for (int code = 1; code <= 400; ++code)
            withDescription += PreferenceCatalogService::specialConditionDetails(QString::number(code))
                                   .constFirst()
                                   .hasDescription;
        QVERIFY(withDescription > 200 && withDescription < 400);
        PreferenceCatalogService::resetForTesting();
    }
};

QTEST_GUILESS_MAIN(SampleCatalogTest)
#include "sample_catalog_test.moc"
