#include "counselling/preference_catalog_service.h"

#include "support/await_task.h"
#include "support/catalog_fixture.h"

#include <QTest>

#include <exception>

using namespace Qt::StringLiterals;
using namespace catalog_testing;

namespace {

// The failure text of a load, or "" when it succeeded.
QString loadFailure()
{
    try {
        load();
    } catch (const AppError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return u"other failure: "_s + QString::fromLocal8Bit(error.what());
    }
    return {};
}

Json withConditions(const char *specialConditions)
{
    return program(u"100000001"_s, Json{{"specialConditions", specialConditions}});
}

} // namespace

class PreferenceCatalogServiceTest : public QObject {
    Q_OBJECT

private slots:
    void aMinimalProgrammeTakesTheDefaults()
    {
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array({Json{{"code", "100000001"}, {"universityId", "u2"}, {"name", "Hukuk"}}})));
        const PreferenceCatalogSnapshot snapshot = load();
        QCOMPARE(snapshot.programs.size(), 1);
        const PreferenceProgram &p = snapshot.programs.constFirst();
        QCOMPARE(p.faculty, QString());
        QCOMPARE(p.scoreType, YksScoreType::tyt);
        QCOMPARE(p.currentQuota, 0);
        QCOMPARE(p.level, PreferenceProgramLevel::bachelor);
        QCOMPARE(p.universityType, UniversityType::foundation);
        QCOMPARE(p.city, u"İstanbul"_s);
        QCOMPARE(p.scholarship, u"Ücretsiz"_s);
        QCOMPARE(p.educationLanguage, u"Türkçe"_s);
        QCOMPARE(p.hasPreparation, false);
        QCOMPARE(p.specialConditions, QString());
        QVERIFY(p.stats.isEmpty());
        QVERIFY(p.accreditations.isEmpty());
        QCOMPARE(snapshot.universities.size(), 2);
        QCOMPARE(snapshot.universities.at(1).type, UniversityType::foundation);
    }

    void fieldsAreRead_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a quota of 12.9 is cut to 12") << QByteArray(R"({"currentQuota": 12.9})") << u"quota"_s << u"12"_s;
        QTest::newRow("a quota of -3.7 is cut towards zero") << QByteArray(R"({"currentQuota": -3.7})") << u"quota"_s << u"-3"_s;
        QTest::newRow("a null quota takes the default") << QByteArray(R"({"currentQuota": null})") << u"quota"_s << u"0"_s;
        QTest::newRow("a score type in lower case is tyt") << QByteArray(R"({"scoreType": "say"})") << u"scoreType"_s << u"TYT"_s;
        QTest::newRow("a score type in mixed case is tyt") << QByteArray(R"({"scoreType": "Söz"})") << u"scoreType"_s << u"TYT"_s;
        QTest::newRow("SÖZ with Turkish letters is söz") << QByteArray(R"({"scoreType": "SÖZ"})") << u"scoreType"_s << u"SÖZ"_s;
        QTest::newRow("DİL with a dotted capital is dil") << QByteArray(R"({"scoreType": "DİL"})") << u"scoreType"_s << u"DİL"_s;
        QTest::newRow("DIL without the dot is tyt") << QByteArray(R"({"scoreType": "DIL"})") << u"scoreType"_s << u"TYT"_s;
        QTest::newRow("associate is an associate level") << QByteArray(R"({"level": "associate"})") << u"level"_s << u"Ön lisans"_s;
        QTest::newRow("any other level text is bachelor") << QByteArray(R"({"level": "Associate"})") << u"level"_s << u"Lisans"_s;
        QTest::newRow("accreditations of mixed types keep the texts")
            << QByteArray(R"({"accreditations": ["MÜDEK", 5, null, {"x": 1}, "ABET"]})") << u"accreditations"_s << u"MÜDEK|ABET"_s;
        QTest::newRow("a statistic with only a year has no figures")
            << QByteArray(R"({"stats": [{"year": 2024}]})") << u"stats"_s << u"2024:-:-:-"_s;
        QTest::newRow("statistics that are no objects are skipped")
            << QByteArray(R"({"stats": [1, "x", {"year": 2023.8, "quota": 40, "successRank": 1500.2, "baseScore": 412.5}]})")
            << u"stats"_s << u"2023:40:1500:412.5"_s;
        QTest::newRow("a known university's city wins over the programme's")
            << QByteArray(R"({"city": "Van", "universityType": "kktc"})") << u"place"_s << u"Ankara:Devlet"_s;
        QTest::newRow("an unknown university leaves the programme's own city and type")
            << QByteArray(R"({"universityId": "u9", "city": "Van", "universityType": "kktc"})") << u"place"_s << u"Van:KKTC"_s;
        QTest::newRow("an unknown university without city and type gives empty and state")
            << QByteArray(R"({"universityId": "u9"})") << u"place"_s << u":Devlet"_s;
        QTest::newRow("an education type as text is accepted and not kept")
            << QByteArray(R"({"educationType": "Örgün"})") << u"quota"_s << u"60"_s;
        QTest::newRow("preparation, scholarship and language are read")
            << QByteArray(R"({"hasPreparation": true, "scholarship": "Burslu", "educationLanguage": "İngilizce"})")
            << u"variant"_s << u"true:Burslu:İngilizce"_s;
    }
    void fieldsAreRead()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array({program(u"100000001"_s, Json::parse(extra.toStdString()))})));
        const PreferenceProgram p = load().programs.constFirst();
        QString actual;
        if (field == u"quota")
            actual = QString::number(p.currentQuota);
        else if (field == u"scoreType")
            actual = YksScoreTypeInfo::label(p.scoreType);
        else if (field == u"level")
            actual = PreferenceProgramLevelInfo::label(p.level);
        else if (field == u"place")
            actual = p.city + u':' + UniversityTypeInfo::label(p.universityType);
        else if (field == u"variant")
            actual = (p.hasPreparation ? u"true"_s : u"false"_s) + u':' + p.scholarship + u':' + p.educationLanguage;
        else if (field == u"accreditations") {
            QStringList texts;
            for (const ProgramAccreditation &a : p.accreditations)
                texts.append(a.text);
            actual = texts.join(u'|');
        } else if (field == u"stats") {
            QStringList parts;
            for (const YearlyProgramStat &s : p.stats) {
                auto opt = [](const auto &v) { return v ? QString::number(*v) : u"-"_s; };
                parts.append(QString::number(s.year) + u':' + opt(s.quota) + u':' + opt(s.successRank) + u':'
                             + opt(s.baseScore));
            }
            actual = parts.join(u'|');
        }
        QCOMPARE(actual, expected);
    }

    void badFilesFailTheWholeLoad_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        auto programmes = [](const char *extra) {
            return QByteArray::fromStdString(catalogWith(Json::array({program(u"100000001"_s, Json::parse(extra))})).dump());
        };
        QTest::newRow("a quota written as text") << programmes(R"({"currentQuota": "12"})")
                                                 << u"\"programs[0].currentQuota\" alanı sayı olmalı."_s;
        QTest::newRow("a statistic without a year") << programmes(R"({"stats": [{"quota": 3}]})")
                                                    << u"\"programs[0].stats[0].year\" alanı eksik."_s;
        QTest::newRow("a statistic with a null year") << programmes(R"({"stats": [{"year": null}]})")
                                                      << u"\"programs[0].stats[0].year\" alanı eksik."_s;
        QTest::newRow("a code written as a number") << programmes(R"({"code": 100000001})")
                                                    << u"\"programs[0].code\" alanı metin olmalı."_s;
        QTest::newRow("a missing name") << programmes(R"({"name": null})") << u"\"programs[0].name\" alanı eksik."_s;
        QTest::newRow("preparation written as text") << programmes(R"({"hasPreparation": "true"})")
                                                     << u"\"programs[0].hasPreparation\" alanı true ya da false olmalı."_s;
        QTest::newRow("an education type that is no text") << programmes(R"({"educationType": 1})")
                                                           << u"\"programs[0].educationType\" alanı metin olmalı."_s;
        QTest::newRow("statistics that are no array") << programmes(R"({"stats": {"year": 2024}})")
                                                      << u"\"programs[0].stats\" alanı dizi olmalı."_s;
        QTest::newRow("a base score written as text") << programmes(R"({"stats": [{"year": 2024, "baseScore": "412,5"}]})")
                                                      << u"\"programs[0].stats[0].baseScore\" alanı sayı olmalı."_s;
        QTest::newRow("a quota of 1e20 is out of range") << programmes(R"({"currentQuota": 1e20})")
                                                         << u"\"programs[0].currentQuota\" alanındaki sayı geçerli aralığın dışında."_s;
        QTest::newRow("a rank of -1e300 is out of range") << programmes(R"({"stats": [{"year": 2024, "successRank": -1e300}]})")
                                                          << u"\"programs[0].stats[0].successRank\" alanındaki sayı geçerli aralığın dışında."_s;
        QTest::newRow("a year just past the whole-number range") << programmes(R"({"stats": [{"year": 2147483648}]})")
                                                                 << u"\"programs[0].stats[0].year\" alanındaki sayı geçerli aralığın dışında."_s;
        QTest::newRow("an integer beyond 64 bits") << programmes(R"({"currentQuota": 18446744073709551615})")
                                                   << u"\"programs[0].currentQuota\" alanındaki sayı geçerli aralığın dışında."_s;
        QTest::newRow("a university type that is no text")
            << QByteArray(R"({"universities": [{"id": "u1", "name": "A", "city": "B", "type": 2}]})")
            << u"\"universities[0].type\" alanı metin olmalı."_s;
        QTest::newRow("a university without a city") << QByteArray(R"({"universities": [{"id": "u1", "name": "A"}]})")
                                                     << u"\"universities[0].city\" alanı eksik."_s;
        QTest::newRow("programmes that are no array") << QByteArray(R"({"programs": {}})") << u"\"programs\" alanı dizi olmalı."_s;
        QTest::newRow("a source label that is no text") << QByteArray(R"({"sourceLabel": 5})") << u"\"sourceLabel\" alanı metin olmalı."_s;
        QTest::newRow("a top level that is no object") << QByteArray("[]")
                                                       << u"\"yks_2026_programs.json\" dosyasının en üst değeri bir nesne olmalı."_s;
    }
    void badFilesFailTheWholeLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        CatalogFolder folder;
        folder.writeProgramsText(file);
        QCOMPARE(loadFailure(), message);
        QVERIFY(PreferenceCatalogService::programs().isEmpty());
        QVERIFY(PreferenceCatalogService::universities().isEmpty());
        QVERIFY(!PreferenceCatalogService::programFor(u"100000001"_s));
    }

    void unreadableFilesFail()
    {
        CatalogFolder folder;
        QVERIFY(loadFailure().startsWith(u"\"yks_2026_programs.json\" okunamadı: "_s));
        folder.writeProgramsText("{\"programs\": [");
        QVERIFY(loadFailure().startsWith(u"\"yks_2026_programs.json\" geçerli bir JSON dosyası değil"_s));
    }

    void scalarsBeforeAFailureStayStored()
    {
        CatalogFolder folder;
        QCOMPARE(PreferenceCatalogService::dataYear(), 2026);
        QCOMPARE(PreferenceCatalogService::latestRankingYear(), 2025);
        QCOMPARE(PreferenceCatalogService::sourceLabel(), u"ÖSYM 2026 YKS Tercih Kılavuzu"_s);
        QCOMPARE(PreferenceCatalogService::sourceNote(), u"21 Temmuz 2026 tarihli kılavuz ön bilgi amaçlıdır."_s);
        QCOMPARE(PreferenceCatalogService::issueCount(), 0);
        Json top = catalogWith(Json::array({program(u"100000001"_s, Json{{"currentQuota", "x"}})}));
        top["dataYear"] = 2027;
        top["sourceLabel"] = "Deneme kaynağı";
        top["sourceNote"] = nullptr;
        top["issueCount"] = 4.7;
        folder.writePrograms(top);
        QVERIFY(!loadFailure().isEmpty());
        QCOMPARE(PreferenceCatalogService::dataYear(), 2027);
        QCOMPARE(PreferenceCatalogService::sourceLabel(), u"Deneme kaynağı"_s);
        QCOMPARE(PreferenceCatalogService::sourceNote(), u"21 Temmuz 2026 tarihli kılavuz ön bilgi amaçlıdır."_s);
        QCOMPARE(PreferenceCatalogService::issueCount(), 4);

        // A scalar of the wrong type ends the reading of the scalars there.
        top = catalogWith(Json::array({program(u"100000001"_s)}));
        top["latestRankingYear"] = 2030;
        top["sourceUrl"] = false;
        top["sourceNote"] = "sonra";
        folder.writePrograms(top);
        QCOMPARE(loadFailure(), u"\"sourceUrl\" alanı metin olmalı."_s);
        QCOMPARE(PreferenceCatalogService::latestRankingYear(), 2030);
        QCOMPARE(PreferenceCatalogService::sourceNote(), u"21 Temmuz 2026 tarihli kılavuz ön bilgi amaçlıdır."_s);
    }

    void twoCallersShareOneLoad()
    {
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array({program(u"100000001"_s), program(u"100000002"_s)})));
        auto first = PreferenceCatalogService::loadCatalog();
        auto second = PreferenceCatalogService::loadCatalog();
        const PreferenceCatalogSnapshot a = testing_support::awaitTask(std::move(first));
        const PreferenceCatalogSnapshot b = testing_support::awaitTask(std::move(second));
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 1);
        QCOMPARE(a.programs, b.programs);
        QCOMPARE(a.programs.size(), 2);

        // Loaded: later calls answer from memory without reading the files.
        folder.removePrograms();
        QCOMPARE(load().programs.size(), 2);
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 1);
    }

    void aFailedLoadIsForgottenAndTriedAgain()
    {
        CatalogFolder folder;
        folder.writeProgramsText("not json");
        auto first = PreferenceCatalogService::loadCatalog();
        auto second = PreferenceCatalogService::loadCatalog();
        int failures = 0;
        for (auto *task : {&first, &second}) {
            try {
                testing_support::awaitTask(std::move(*task));
            } catch (const AppError &) {
                ++failures;
            }
        }
        QCOMPARE(failures, 2);
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 1);
        folder.writePrograms(catalogWith(Json::array({program(u"100000001"_s)})));
        QCOMPARE(load().programs.size(), 1);
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 2);
    }

    void anEmptyCatalogueIsLoadedOnce()
    {
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array()));
        QVERIFY(load().programs.isEmpty());
        QVERIFY(load().programs.isEmpty());
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 1);
    }

    void lookupsFollowFileOrder()
    {
        CatalogFolder folder;
        Json top = catalogWith(Json::array({program(u"100000001"_s, Json{{"name", "İlk"}}),
                                            program(u"100000001"_s, Json{{"name", "Sonraki"}}),
                                            "not an object"}));
        top["universities"].push_back(Json{{"id", "u1"}, {"name", "Yeni Ad"}, {"city", "İzmir"}});
        top["universities"].push_back(42);
        folder.writePrograms(top);
        const PreferenceCatalogSnapshot snapshot = load();
        QCOMPARE(snapshot.programs.size(), 2);
        QCOMPARE(snapshot.universities.size(), 3);
        QCOMPARE(PreferenceCatalogService::programFor(u"100000001"_s)->name, u"Sonraki"_s);
        QVERIFY(!PreferenceCatalogService::programFor(u"999999999"_s));
        QCOMPARE(PreferenceCatalogService::universityFor(u"u1"_s).name, u"Yeni Ad"_s);
        // Programmes take the university as the map holds it when they are read.
        QCOMPARE(snapshot.programs.constFirst().city, u"İzmir"_s);
        try {
            PreferenceCatalogService::universityFor(u"u7"_s);
            QFAIL("a missing university must fail");
        } catch (const PreferenceCatalogError &error) {
            QCOMPARE(error.message(), u"Tercih kataloğunda üniversite bulunamadı: u7"_s);
        }
        QVERIFY(!PreferenceCatalogService::findUniversity(u"u7"_s));
    }

    void specialConditionDetails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<bool>>("described");
        QTest::newRow("12, 34, 12 gives 12 and 34 in order") << u"12, 34, 12"_s << QStringList{u"12"_s, u"34"_s} << QList<bool>{true, false};
        QTest::newRow("07 and 7 are distinct") << u"07 ve 7"_s << QStringList{u"07"_s, u"7"_s} << QList<bool>{false, true};
        QTest::newRow("a text without digits gives nothing") << u"özel koşul yok"_s << QStringList{} << QList<bool>{};
        QTest::newRow("a blank description counts as missing") << u"5"_s << QStringList{u"5"_s} << QList<bool>{false};
    }
    void specialConditionDetails()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QList<bool>, described);
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array({withConditions("1")})));
        folder.writeConditions(Json{{"conditions",
                                     Json::array({Json{{"code", "12"}, {"description", "  ilk metin  "}},
                                                  Json{{"code", "7"}, {"description", "yedi"}},
                                                  Json{{"code", "5"}, {"description", "   "}}, "skip me",
                                                  Json{{"code", ""}, {"description", "boş kod"}},
                                                  Json{{"code", "12"}, {"description", "  son metin  "}}})}});
        load();
        const QList<PreferenceSpecialConditionDetail> details = PreferenceCatalogService::specialConditionDetails(text);
        QCOMPARE(details.size(), codes.size());
        for (qsizetype i = 0; i < details.size(); ++i) {
            QCOMPARE(details.at(i).code, codes.at(i));
            QCOMPARE(details.at(i).hasDescription, described.at(i));
            if (!described.at(i))
                QCOMPARE(details.at(i).description, PreferenceCatalogService::missingDescriptionText());
        }
        if (codes.value(0) == u"12")
            QCOMPARE(details.constFirst().description, u"son metin"_s);
    }

    void aBrokenConditionsFileGivesNoDescriptions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not JSON") << QByteArray("{");
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("conditions not an array") << QByteArray(R"({"conditions": {}})");
        QTest::newRow("a code that is a number") << QByteArray(R"({"conditions": [{"code": "12", "description": "a"}, {"code": 3, "description": "b"}]})");
        QTest::newRow("a description that is no text") << QByteArray(R"({"conditions": [{"code": "12", "description": 1}]})");
        QTest::newRow("no file at all") << QByteArray();
    }
    void aBrokenConditionsFileGivesNoDescriptions()
    {
        QFETCH(QByteArray, file);
        CatalogFolder folder;
        folder.writePrograms(catalogWith(Json::array({withConditions("12")})));
        if (!file.isEmpty())
            folder.writeConditionsText(file);
        QCOMPARE(load().programs.size(), 1);
        const auto details = PreferenceCatalogService::specialConditionDetails(u"12"_s);
        QCOMPARE(details.size(), 1);
        QVERIFY(!details.constFirst().hasDescription);
    }

    void aResetDropsALoadStillRunning()
    {
        {
            CatalogFolder folder;
            folder.writePrograms(catalogWith(Json::array({program(u"100000001"_s)})));
            auto running = PreferenceCatalogService::loadCatalog();
            PreferenceCatalogService::resetForTesting();
            const PreferenceCatalogSnapshot snapshot = testing_support::awaitTask(std::move(running));
            QVERIFY(snapshot.programs.isEmpty());
            QVERIFY(PreferenceCatalogService::programs().isEmpty());
        }
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 0);
    }
};

QTEST_GUILESS_MAIN(PreferenceCatalogServiceTest)
#include "preference_catalog_service_test.moc"
