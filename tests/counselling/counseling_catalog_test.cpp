#include "counselling/counseling_catalog.h"
#include "counselling/filter_choice.h"
#include "counselling/preference_list_editing.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

PreferenceProgram programme(const QString &code, const QString &name, std::optional<int> rank, const QString &city = u"Ankara"_s)
{
    PreferenceProgram p;
    p.code = code;
    p.universityId = u"u1"_s;
    p.name = name;
    p.faculty = u"Mühendislik Fakültesi"_s;
    p.city = city;
    p.currentQuota = 10;
    p.scholarship = u"Ücretsiz"_s;
    p.educationLanguage = u"Türkçe"_s;
    p.stats = {YearlyProgramStat{2024, 10, 99, 300.0}, YearlyProgramStat{2025, 10, rank, 310.0}};
    return p;
}

CounselingCatalog catalogOf(const QList<PreferenceProgram> &programs)
{
    PreferenceCatalogSnapshot snapshot;
    snapshot.universities = {{u"u1"_s, u"İSTANBUL Teknik Örnek Üniversitesi"_s, u"İstanbul"_s, UniversityType::state}};
    snapshot.programs = programs;
    return CounselingCatalog(snapshot, u"Kaynak"_s, 2025, QString(), 2);
}

QList<PreferenceListItem> listOf(const QStringList &codes)
{
    QList<PreferenceListItem> out;
    for (const QString &code : codes)
        out.append({code, u"not "_s + code});
    return out;
}

QStringList codesOf(const QList<PreferenceListItem> &items)
{
    QStringList out;
    for (const PreferenceListItem &item : items)
        out.append(item.programCode);
    return out;
}

} // namespace

class CounselingCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void formatRank_data()
    {
        QTest::addColumn<qlonglong>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("seven digits group twice") << 1234567LL << u"1.234.567"_s;
        QTest::newRow("three digits stay") << 999LL << u"999"_s;
        QTest::newRow("four digits") << 1000LL << u"1.000"_s;
        QTest::newRow("zero") << 0LL << u"0"_s;
        QTest::newRow("six digits") << 100000LL << u"100.000"_s;
        QTest::newRow("a negative number keeps its sign outside the groups") << -1234LL << u"-1.234"_s;
    }
    void formatRank()
    {
        QFETCH(qlonglong, n);
        QFETCH(QString, text);
        QCOMPARE(::formatRank(n), text);
    }

    void departmentName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("department");
        QTest::newRow("two remarks give the bare name") << u"Hukuk (İÖ) (Burslu)"_s << u"Hukuk"_s;
        QTest::newRow("a name without remarks stays") << u"Tıp"_s << u"Tıp"_s;
        QTest::newRow("a remark inside the name goes with its space") << u"Mütercim (İngilizce) ve Tercümanlık"_s << u"Mütercim ve Tercümanlık"_s;
        QTest::newRow("an unclosed parenthesis stays") << u"Fizik (İngilizce"_s << u"Fizik (İngilizce"_s;
        QTest::newRow("a nested remark ends at the first closing one") << u"A (b (c) d)"_s << u"A d)"_s;
        QTest::newRow("only a remark gives an empty name") << u"(Burslu)"_s << QString();
    }
    void departmentName()
    {
        QFETCH(QString, name);
        QFETCH(QString, department);
        QCOMPARE(::departmentName(name), department);
        // The same as the rule written as a pattern.
        QCOMPARE(::departmentName(name), QString(name).replace(QRegularExpression(u"\\s*\\([^)]*\\)"_s), QString()).trimmed());
    }

    void visibleProgrammesFollowRankWithMissingRanksLast()
    {
        const CounselingCatalog catalog = catalogOf({programme(u"100000001"_s, u"C"_s, std::nullopt),
                                                     programme(u"100000002"_s, u"A"_s, 5000),
                                                     programme(u"100000003"_s, u"B"_s, 1200)});
        QCOMPARE(catalog.visible({}, {}), (QList<qsizetype>{2, 1, 0}));
        QCOMPARE(catalog.visible({}, {u"100000003"_s}), (QList<qsizetype>{1, 0}));
        QCOMPARE(catalog.excludedCount(), 2);
    }

    void searchMatchesNameCodeFacultyAndUniversity_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("count");
        QTest::newRow("a part of the code") << u"0000"_s << 2;
        QTest::newRow("the university in capitals") << u"TEKNİK"_s << 2;
        QTest::newRow("a dotted capital I matches a plain i") << u"İSTANBUL"_s << 2;
        QTest::newRow("the name in another case") << u"hukuk"_s << 1;
        QTest::newRow("the faculty") << u"mühendislik"_s << 2;
        QTest::newRow("surrounding blanks are trimmed") << u"  HUKUK "_s << 1;
        QTest::newRow("a text across two fields matches nothing") << u"hukuk100"_s << 0;
    }
    void searchMatchesNameCodeFacultyAndUniversity()
    {
        QFETCH(QString, query);
        QFETCH(int, count);
        const CounselingCatalog catalog = catalogOf({programme(u"100000001"_s, u"Hukuk"_s, 10), programme(u"100000002"_s, u"Tıp"_s, 20)});
        CatalogFilter filter;
        filter.query = query;
        QCOMPARE(catalog.visible(filter, {}).size(), count);
    }

    void filtersAllHoldAtOnce()
    {
        PreferenceProgram a = programme(u"100000001"_s, u"A"_s, 1, u"Van"_s);
        a.scholarship = u"Burslu"_s;
        PreferenceProgram b = programme(u"100000002"_s, u"B"_s, 2, u"Muş"_s);
        PreferenceProgram c = programme(u"100000003"_s, u"C"_s, 3, u"Van"_s);
        c.scholarship = u"Burslu"_s;
        c.accreditations = {{u"MÜDEK"_s}};
        c.educationLanguage = u"İngilizce"_s;
        const CounselingCatalog catalog = catalogOf({a, b, c});
        CatalogFilter filter;
        filter.cities = {u"Van"_s, u"Muş"_s};
        filter.scholarships = {u"Burslu"_s};
        QCOMPARE(catalog.visible(filter, {}), (QList<qsizetype>{0, 2}));
        filter.accreditedOnly = true;
        QCOMPARE(catalog.visible(filter, {}), QList<qsizetype>{2});
        filter = {};
        filter.language = u"Türkçe"_s;
        QCOMPARE(catalog.visible(filter, {}), (QList<qsizetype>{0, 1}));
        QCOMPARE(catalog.cities(), (QStringList{u"Muş"_s, u"Van"_s}));
        QCOMPARE(catalog.languages(), (QStringList{u"Türkçe"_s, u"İngilizce"_s}));
    }

    void listCodesResolveToTheAcceptedProgramme()
    {
        PreferenceProgram first = programme(u"100000001"_s, u"İlk"_s, 1);
        PreferenceProgram twin = programme(u"100000001"_s, u"İkiz"_s, 1);
        PreferenceProgram orphan = programme(u"100000009"_s, u"Yetim"_s, 1);
        orphan.universityId = u"u9"_s;
        const CounselingCatalog catalog = catalogOf({first, twin, orphan});
        QCOMPARE(catalog.programForCode(u"100000001"_s)->name, u"İlk"_s);
        QCOMPARE(catalog.programForCode(u"100000009"_s)->name, u"Yetim"_s);
        QVERIFY(!catalog.programForCode(u"123456789"_s));
        QCOMPARE(catalog.universityName(u"u9"_s), CounselingCatalog::missingUniversityName());
        QCOMPARE(catalog.excludedCount(), 2 + 2);
    }

    void addingToTheList()
    {
        QList<PreferenceListItem> items = listOf({u"1"_s, u"2"_s});
        PreferenceAddResult added = addToPreferenceList(items, u"3"_s);
        QCOMPARE(added.outcome, PreferenceAddOutcome::added);
        QCOMPARE(codesOf(added.items), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(added.items.constLast().note, QString());
        QCOMPARE(added.items.constFirst().note, u"not 1"_s);
        PreferenceAddResult again = addToPreferenceList(added.items, u"3"_s);
        QCOMPARE(again.outcome, PreferenceAddOutcome::alreadyListed);
        QCOMPARE(again.items, added.items);
        QStringList many;
        for (int i = 0; i < 24; ++i)
            many.append(QString::number(i));
        const PreferenceAddResult full = addToPreferenceList(listOf(many), u"x"_s);
        QCOMPARE(full.outcome, PreferenceAddOutcome::limitReached);
        QCOMPARE(full.items.size(), 24);
        QCOMPARE(addToPreferenceList(listOf(many.mid(0, 23)), u"x"_s).items.size(), 24);
    }

    void reorder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("the first onto the end") << 0 << 3 << QStringList{u"b"_s, u"c"_s, u"a"_s};
        QTest::newRow("the last to the top") << 2 << 0 << QStringList{u"c"_s, u"a"_s, u"b"_s};
        QTest::newRow("onto its own place") << 1 << 1 << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("just after itself") << 1 << 2 << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("an index outside changes nothing") << 5 << 0 << QStringList{u"a"_s, u"b"_s, u"c"_s};
    }
    void reorder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, order);
        QCOMPARE(codesOf(reorderPreferenceList(listOf({u"a"_s, u"b"_s, u"c"_s}), from, to)), order);
    }

    void removingTakesEveryEntryOfTheCode()
    {
        QCOMPARE(codesOf(removeFromPreferenceList(listOf({u"a"_s, u"b"_s, u"a"_s}), u"a"_s)), QStringList{u"b"_s});
    }

    void rankTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rank");
        QTest::newRow("0 removes the rank") << u"0"_s << -1;
        QTest::newRow("00125 stores 125") << u"00125"_s << 125;
        QTest::newRow("an empty field removes the rank") << QString() << -1;
        QTest::newRow("blanks around the digits") << u" 42 "_s << 42;
        QTest::newRow("nine nines fit") << u"999999999"_s << 999999999;
        QTest::newRow("a number beyond the range removes it") << u"99999999999"_s << -1;
        QTest::newRow("letters remove it") << u"12a"_s << -1;
    }
    void rankTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, rank);
        const PreferenceRankings before{{YksScoreType::say, 7}, {YksScoreType::ea, 9}};
        const PreferenceRankings after = rankingsWithText(before, YksScoreType::say, text);
        QCOMPARE(after.value(YksScoreType::say), rank < 0 ? std::nullopt : std::optional<int>(rank));
        QCOMPARE(after.value(YksScoreType::ea), std::optional<int>(9));
    }

    void filterSummaries()
    {
        QCOMPARE(filterSummary({}), u"Tümü"_s);
        QCOMPARE(filterSummary({u"SÖZ"_s}), u"SÖZ"_s);
        QCOMPARE(filterSummary({u"Van"_s, u"Muş"_s}), u"2 seçim"_s);
        QCOMPARE(filterMenuWidth(150), 260);
        QCOMPARE(filterMenuWidth(270), 270);
        QCOMPARE(filterMenuHeight(true), 380);
        QCOMPARE(filterMenuHeight(false), 330);
    }

    void orderedItemsPutChosenFirst()
    {
        const QStringList cities{u"Van"_s, u"Ankara"_s, u"Aydın"_s, u"Antalya"_s, u"Muş"_s};
        QCOMPARE(orderedFilterItems(cities, {false, false, false, false, false}, QString()), (QList<int>{1, 3, 2, 4, 0}));
        QCOMPARE(orderedFilterItems(cities, {true, false, false, true, false}, QString()), (QList<int>{3, 0, 1, 2, 4}));
        QCOMPARE(orderedFilterItems(cities, {false, false, false, true, false}, u" AN "_s), (QList<int>{3, 1, 0}));
    }
};

QTEST_GUILESS_MAIN(CounselingCatalogTest)
#include "counseling_catalog_test.moc"
