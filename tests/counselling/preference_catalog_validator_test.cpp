/*
 * Runs programmes through PreferenceCatalogValidator::validate() and compares the accepted list
 * and the issue messages with the expected ones. The cases start from one programme that passes
 * every rule and change only the fields a case is about, so a message can be traced to its change.
 * The expected texts also fix the order in which the rules report: code format, university, name,
 * city, quota, then statistics. Repeated codes need several programmes in one call and have tests
 * of their own.
 */
#include "counselling/preference_catalog_validator.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QList<PreferenceUniversity> kUniversities{{u"u1"_s, u"Örnek Üniversitesi"_s, u"Ankara"_s, UniversityType::state}};

// The baseline must keep passing every rule: a default that broke one would add its sentence to
// the expected message of each row built on it.
PreferenceProgram valid(const QString &code)
{
    PreferenceProgram p;
    p.code = code;
    p.universityId = u"u1"_s;
    p.name = u"Hukuk"_s;
    p.city = u"Ankara"_s;
    p.currentQuota = 10;
    p.stats = {YearlyProgramStat{2025, 10, 5000, 480.0}};
    return p;
}

} // namespace

Q_DECLARE_METATYPE(PreferenceProgram)

class PreferenceCatalogValidatorTest : public QObject {
    Q_OBJECT

private slots:
    void oneProgramme_data()
    {
        QTest::addColumn<PreferenceProgram>("program");
        QTest::addColumn<QString>("message");
        // An empty message stands for acceptance; oneProgramme() branches on it.
        const QString accepted;
        QTest::newRow("a sound programme is accepted") << valid(u"100000001"_s) << accepted;
        // Applies the change to a fresh valid programme and returns it by value, so no row sees
        // another row's change.
        auto with = [](auto change) {
            PreferenceProgram p = valid(u"100000001"_s);
            change(p);
            return p;
        };
        QTest::newRow("an eight-digit code") << with([](auto &p) { p.code = u"10000001"_s; }) << u"Program kodu 9 haneli olmalıdır."_s;
        QTest::newRow("a code with a letter") << with([](auto &p) { p.code = u"10000000A"_s; }) << u"Program kodu 9 haneli olmalıdır."_s;
        // QChar::isDigit() is true for these characters, so a check built on it would let this
        // code through; the rule wants 0 to 9.
        QTest::newRow("a code with Arabic-Indic digits") << with([](auto &p) { p.code = u"١٠٠٠٠٠٠٠١"_s; }) << u"Program kodu 9 haneli olmalıdır."_s;
        QTest::newRow("an unknown university and no city")
            << with([](auto &p) { p.universityId = u"u9"_s; p.city = QString(); })
            << u"Üniversite kaydı bulunamadı. Şehir bilgisi boş."_s;
        QTest::newRow("a blank name") << with([](auto &p) { p.name = u" \t "_s; }) << u"Program adı boş."_s;
        QTest::newRow("a blank city") << with([](auto &p) { p.city = u"  "_s; }) << u"Şehir bilgisi boş."_s;
        QTest::newRow("a quota of 0 and no statistics")
            << with([](auto &p) { p.currentQuota = 0; p.stats.clear(); })
            << u"Kontenjan pozitif olmalıdır. En az bir yıllık istatistik gereklidir."_s;
        QTest::newRow("a negative quota") << with([](auto &p) { p.currentQuota = -2; }) << u"Kontenjan pozitif olmalıdır."_s;
        QTest::newRow("a statistic without rank and score passes")
            << with([](auto &p) { p.stats = {YearlyProgramStat{2024, std::nullopt, std::nullopt, std::nullopt}}; }) << accepted;
        QTest::newRow("a rank of 0 and a score of 0 in one year")
            << with([](auto &p) { p.stats = {YearlyProgramStat{2024, 5, 0, 0.0}}; })
            << u"2024 başarı sırası geçersiz. 2024 taban puanı geçersiz."_s;
        QTest::newRow("each year's two checks run before the next year's")
            << with([](auto &p) {
                   // 2023 fails on its rank alone, 2024 on rank and score, and 2025 passes with a
                   // rank of 1 and a score just above 0, which shows that both limits lie at zero.
                   p.stats = {YearlyProgramStat{2023, 5, -1, 300.0}, YearlyProgramStat{2024, 5, 0, -1.0},
                              YearlyProgramStat{2025, 5, 1, 0.001}};
               })
            << u"2023 başarı sırası geçersiz. 2024 başarı sırası geçersiz. 2024 taban puanı geçersiz."_s;
        QTest::newRow("every rule at once")
            << with([](auto &p) {
                   p.code = u"12"_s;
                   p.universityId = u"x"_s;
                   p.name = QString();
                   p.city = QString();
                   p.currentQuota = 0;
                   p.stats.clear();
               })
            << u"Program kodu 9 haneli olmalıdır. Üniversite kaydı bulunamadı. Program adı boş. Şehir bilgisi boş. "
               u"Kontenjan pozitif olmalıdır. En az bir yıllık istatistik gereklidir."_s;
    }
    void oneProgramme()
    {
        QFETCH(PreferenceProgram, program);
        QFETCH(QString, message);
        const PreferenceCatalogValidationResult result = PreferenceCatalogValidator::validate({program}, kUniversities);
        if (message.isEmpty()) {
            QCOMPARE(result.programs, QList<PreferenceProgram>{program});
            QVERIFY(result.issues.isEmpty());
        } else {
            QVERIFY(result.programs.isEmpty());
            // However many rules a programme breaks, it gives one issue, whose message joins the
            // sentences with single spaces.
            QCOMPARE(result.issues.size(), 1);
            QCOMPARE(result.issues.constFirst().message, message);
        }
    }

    void repeatedCodes()
    {
        PreferenceProgram first = valid(u"100000001"_s);
        PreferenceProgram second = valid(u"100000001"_s);
        // The differing name lets the comparison below tell which of the two was kept: the first
        // in input order.
        second.name = u"İkinci"_s;
        PreferenceProgram shortOnce = valid(u"1234"_s);
        PreferenceProgram shortTwice = valid(u"1234"_s);
        // Issues follow input order: shortOnce fails on format, second on repetition, and
        // shortTwice on both, so a malformed code is remembered as well.
        const auto result = PreferenceCatalogValidator::validate({first, shortOnce, second, shortTwice}, kUniversities);
        QCOMPARE(result.programs, QList<PreferenceProgram>{first});
        QCOMPARE(result.issues.size(), 3);
        QCOMPARE(result.issues.at(0).message, u"Program kodu 9 haneli olmalıdır."_s);
        QCOMPARE(result.issues.at(1).message, u"Program kodu tekrar ediyor."_s);
        QCOMPARE(result.issues.at(2).message, u"Program kodu 9 haneli olmalıdır. Program kodu tekrar ediyor."_s);
    }

    // A code is remembered even when its programme is turned down. The first programme fails on
    // its quota, and the second, sound in itself, is still refused as a repeat, so nothing is
    // accepted.
    void aRejectedCodeStillCountsAsSeen()
    {
        PreferenceProgram rejected = valid(u"100000001"_s);
        rejected.currentQuota = 0;
        const auto result = PreferenceCatalogValidator::validate({rejected, valid(u"100000001"_s)}, kUniversities);
        QVERIFY(result.programs.isEmpty());
        QCOMPARE(result.issues.at(1).message, u"Program kodu tekrar ediyor."_s);
    }

    void emptyInputGivesAnEmptyResult()
    {
        const auto result = PreferenceCatalogValidator::validate({}, {});
        QVERIFY(result.programs.isEmpty());
        QVERIFY(result.issues.isEmpty());
    }
};

// These checks need no window system, so the main made here starts no GUI application. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PreferenceCatalogValidatorTest)
#include "preference_catalog_validator_test.moc"
