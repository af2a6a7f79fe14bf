/*
 * Checks the rules of the coach's resource library: what counts as a duplicate, which resources a
 * filter shows and in what order, how they are counted, and how an editor form becomes a stored
 * resource. Most list checks share one fixture, the built-in catalogue followed by five personal
 * resources, and some address it by index, so its order matters. The library functions return new
 * lists or values, which the tests compare with a freshly built fixture. The editor checks go from
 * form input through validation to the finished resource.
 */
#include "resources/resource_library.h"

#include "support/resource_fixtures.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using resource_fixtures::ids;
using testing_support::at;

namespace {

// Stands for "no error" in the text columns, since the validators return an optional. It must
// differ from each message they can give.
const QString kNone = u"<none>"_s;

CoachResource resource(const QString &id, const QString &name, const QString &publisher,
                       std::optional<int> edition = std::nullopt, bool archived = false)
{
    CoachResource out;
    out.id = id;
    out.name = name;
    out.publisher = publisher;
    out.editionYear = edition;
    out.archived = archived;
    return out;
}

// The publisher is the same for all personal resources; the search for "yayınevi" below relies on
// it.
CoachResource personal(const QString &id, const QString &name, const QString &exam, const QString &lesson,
                       CoachResourceType type = CoachResourceType::questionBank)
{
    CoachResource out = resource(id, name, u"Yayınevi"_s);
    out.examType = exam;
    out.lessonName = lesson;
    out.type = type;
    return out;
}

// The built-in catalogue followed by a few resources of the coach, one of them archived.
QList<CoachResource> library()
{
    // The catalogue holds 15 resources, so p-zeta has index 15 and p-alfa index 16. Inserting
    // anything before them breaks the tests that use these numbers.
    QList<CoachResource> out = builtInResources();
    out.append(personal(u"p-zeta"_s, u"zeta Paragraf"_s, u"TYT"_s, u"Türkçe"_s));
    out.append(personal(u"p-alfa"_s, u"Alfa Deneme"_s, u"AYT"_s, u"Fizik"_s, CoachResourceType::trialSet));
    out.append(personal(u"p-cag"_s, u"Çağ Fizik"_s, u"Diğer"_s, u"fizik"_s, CoachResourceType::videoCourse));
    out.append(
        personal(u"p-lgs"_s, u"LGS Denemeleri"_s, u"LGS"_s, u"Matematik"_s, CoachResourceType::trialSet));
    CoachResource archived =
        personal(u"p-old"_s, u"Eski Deneme"_s, u"TYT"_s, u"Fizik"_s, CoachResourceType::trialSet);
    // Being a trial set for Fizik, this one would match several filters below, so its absence
    // there shows that archived resources are hidden.
    archived.archived = true;
    out.append(archived);
    return out;
}

} // namespace

class ResourceLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void duplicates_data()
    {
        QTest::addColumn<QList<CoachResource>>("list");
        QTest::addColumn<CoachResource>("candidate");
        QTest::addColumn<bool>("duplicate");
        const CoachResource builtIn = builtInResources().first();
        QTest::newRow("a built-in name and publisher in other case and blanks, no years, is a duplicate")
            << builtInResources()
            << resource(u"personal-1"_s, u"  " + builtIn.name.toUpper() + u" "_s,
                        u" millî eğitim bakanlığı"_s)
            << true;
        // A missing year is a value of its own: it equals another missing year but not 2026.
        QTest::newRow("the same with a year the built-in resource lacks is accepted")
            << builtInResources() << resource(u"personal-1"_s, builtIn.name, builtIn.publisher, 2026)
            << false;
        QTest::newRow("the same name, publisher and year is a duplicate")
            << QList<CoachResource>{resource(u"a"_s, u"Paragraf"_s, u"3D"_s, 2025)}
            << resource(u"b"_s, u"paragraf"_s, u"3d"_s, 2025) << true;
        QTest::newRow("another year is no duplicate")
            << QList<CoachResource>{resource(u"a"_s, u"Paragraf"_s, u"3D"_s, 2025)}
            << resource(u"b"_s, u"Paragraf"_s, u"3D"_s, 2026) << false;
        QTest::newRow("another publisher is no duplicate")
            << QList<CoachResource>{resource(u"a"_s, u"Paragraf"_s, u"3D"_s)}
            << resource(u"b"_s, u"Paragraf"_s, u"Limit"_s) << false;
        // Both have the id "a". A resource with the candidate's own id is passed over, otherwise
        // saving an edit without changes would be refused.
        QTest::newRow("a resource saved unchanged is no duplicate of itself")
            << QList<CoachResource>{resource(u"a"_s, u"Paragraf"_s, u"3D"_s)}
            << resource(u"a"_s, u"Paragraf"_s, u"3D"_s) << false;
        QTest::newRow("an archived resource does not block a new one")
            << QList<CoachResource>{resource(u"a"_s, u"Paragraf"_s, u"3D"_s, 2025, true)}
            << resource(u"b"_s, u"Paragraf"_s, u"3D"_s, 2025) << false;
        // Lower-casing does not follow Turkish rules: "Işık" becomes "işık", which is why this row
        // matches and the next one does not.
        QTest::newRow("the capital I lower-cases the ordinary way, to a dotted i")
            << QList<CoachResource>{resource(u"a"_s, u"Işık"_s, u"X"_s)}
            << resource(u"b"_s, u"işık"_s, u"x"_s) << true;
        QTest::newRow("so it does not meet a dotless ı")
            << QList<CoachResource>{resource(u"a"_s, u"Işık"_s, u"X"_s)}
            << resource(u"b"_s, u"ışık"_s, u"x"_s) << false;
    }
    void duplicates()
    {
        QFETCH(QList<CoachResource>, list);
        QFETCH(CoachResource, candidate);
        QFETCH(bool, duplicate);
        QCOMPARE(ResourceLibrary::isDuplicate(list, candidate), duplicate);
    }

    // Each text goes through both validators, so a row holds two expected results.
    void validators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("required");
        QTest::addColumn<QString>("positive");
        const QString missing = u"Bu alan zorunludur."_s;
        const QString positive = u"Pozitif sayı yazın."_s;
        // A blank text is an error only for the required field; the number is optional, so leaving
        // it out is fine.
        QTest::newRow("an empty text") << u""_s << missing << kNone;
        QTest::newRow("blanks only") << u"  \t "_s << missing << kNone;
        QTest::newRow("zero") << u"0"_s << kNone << positive;
        QTest::newRow("minus three") << u"-3"_s << kNone << positive;
        QTest::newRow("letters") << u"abc"_s << kNone << positive;
        QTest::newRow("a decimal") << u"2.5"_s << kNone << positive;
        // The text is all digits, but the value is above 2147483647, the largest 32-bit int.
        QTest::newRow("beyond a whole number's range") << u"99999999999"_s << kNone << positive;
        QTest::newRow("one") << u"1"_s << kNone << kNone;
        QTest::newRow("a year with blanks around it") << u" 2026 "_s << kNone << kNone;
    }
    void validators()
    {
        QFETCH(QString, text);
        QFETCH(QString, required);
        QFETCH(QString, positive);
        QCOMPARE(requiredValidator(text).value_or(kNone), required);
        QCOMPARE(optionalPositiveNumberValidator(text).value_or(kNone), positive);
    }

    void visibleResources_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        // The type travels through the table as an int, and -1 means that the filter's type is
        // left unset.
        const int anyType = -1;
        QTest::newRow("the exam filter Diğer shows only that exam")
            << QString() << u"Diğer"_s << anyType << QStringList{u"p-cag"_s};
        // Blanks around the search text and its case do not matter. p-old has the lesson Fizik too
        // but is archived.
        QTest::newRow("a search for fizik finds the lessons Fizik and fizik, built-in ones first")
            << u" FiZiK "_s << u"Tümü"_s << anyType
            << QStringList{u"meb-dort-dortluk-ayt-fizik"_s, u"meb-dort-dortluk-tyt-fizik"_s, u"p-alfa"_s,
                           u"p-cag"_s};
        QTest::newRow("the type filter keeps trial sets that are not archived")
            << QString() << u"Tümü"_s << int(CoachResourceType::trialSet)
            << QStringList{u"p-alfa"_s, u"p-lgs"_s};
        QTest::newRow("exam and type together")
            << QString() << u"LGS"_s << int(CoachResourceType::trialSet) << QStringList{u"p-lgs"_s};
        // Both conditions must hold: all personal resources share this publisher, but only p-alfa
        // among them is for AYT.
        QTest::newRow("the publisher is searched")
            << u"yayınevi"_s << u"AYT"_s << anyType << QStringList{u"p-alfa"_s};
        QTest::newRow("nothing matches") << u"kimya"_s << u"KPSS"_s << anyType << QStringList();
    }
    void visibleResources()
    {
        QFETCH(QString, search);
        QFETCH(QString, exam);
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        ResourceLibraryFilter filter;
        filter.search = search;
        filter.exam = exam;
        // The test is for >= 0 because an enumerator may have the value 0; only the negative
        // marker leaves the filter open.
        if (type >= 0)
            filter.type = static_cast<CoachResourceType>(type);
        QCOMPARE(ids(ResourceLibrary::visibleResources(library(), filter)), shown);
    }

    void personalResourcesSortAfterBuiltInOnesByCharacterCode()
    {
        const QStringList shown = ids(ResourceLibrary::visibleResources(library(), {}));
        // Four of the five personal resources are left, as p-old is archived.
        QCOMPARE(shown.size(), builtInResources().size() + 4);
        for (qsizetype i = 0; i < builtInResources().size(); ++i)
            QVERIFY(shown[i].startsWith(kBuiltInResourceIdPrefix));
        // Lower-cased names: "alfa", "lgs", "zeta", then "çağ" (ç after every ASCII letter).
        QCOMPARE(shown.mid(builtInResources().size()),
                 (QStringList{u"p-alfa"_s, u"p-lgs"_s, u"p-zeta"_s, u"p-cag"_s}));
        QVERIFY(!shown.contains(u"p-old"_s));
    }

    void countsIgnoreArchivedResourcesAndFilters()
    {
        QList<CoachResource> list = library();
        // 19 shown resources are 15 built-in and 4 personal ones; the last number is the trial
        // sets, p-alfa and p-lgs.
        QCOMPARE(ResourceLibrary::counts(list), (ResourceLibraryCounts{19, 15, 4, 2}));
        list = ResourceLibrary::withArchived(list, u"p-alfa"_s);
        // Archiving p-alfa takes one from the total, the personal ones and the trial sets.
        QCOMPARE(ResourceLibrary::counts(list), (ResourceLibraryCounts{18, 15, 3, 1}));
        // Archiving only sets a flag: the entry stays in the list and keeps its place.
        QCOMPARE(list.size(), library().size());
        QCOMPARE(list[16].id, u"p-alfa"_s);
        QVERIFY(list[16].archived);
        // With the flag taken back, the entry equals the original, so archiving changed nothing
        // else.
        CoachResource unarchived = list[16];
        unarchived.archived = false;
        QCOMPARE(unarchived, library()[16]);
    }

    void savingReplacesInPlaceOrAppends()
    {
        // Index 15 is p-zeta. The id is left as it was, and by it the stored entry is found and
        // replaced.
        CoachResource changed = library()[15];
        changed.name = u"Zeta Paragraf 2"_s;
        const QList<CoachResource> replaced = ResourceLibrary::withResource(library(), changed);
        QCOMPARE(replaced.size(), library().size());
        QCOMPARE(replaced[15].name, u"Zeta Paragraf 2"_s);
        // No entry has this id, so the resource goes to the end.
        const CoachResource added = personal(u"p-new"_s, u"Yeni"_s, u"TYT"_s, u"Kimya"_s);
        const QList<CoachResource> appended = ResourceLibrary::withResource(library(), added);
        QCOMPARE(appended.size(), library().size() + 1);
        QCOMPARE(appended.last(), added);
    }

    void editorBuildsATrimmedPersonalResource()
    {
        // The clock stands still, so the id built from it can be worked out again below; a running
        // clock would have moved on.
        const FixedClock clock(at(2026, 3, 5, 14, 20));
        // Without a resource to edit, the form starts with the defaults checked next.
        ResourceEditorInput input = ResourceEditorInput::forResource(std::nullopt);
        QCOMPARE(input.examType, u"TYT"_s);
        QCOMPARE(input.type, CoachResourceType::questionBank);
        QCOMPARE(input.unit, CoachResourceUnit::test);
        input.name = u"  Paragrafın Ritmi "_s;
        input.publisher = u" Arı "_s;
        input.lesson = u" Türkçe"_s;
        input.total = u" 40 "_s;
        input.examType = u"KPSS"_s;
        input.unit = CoachResourceUnit::page;
        const std::optional<CoachResource> built = buildEditedResource(input, std::nullopt, clock);
        QVERIFY(built);
        QCOMPARE(built->id, u"personal-"_s + QString::number(clock.now().epochMicros()));
        QCOMPARE(built->name, u"Paragrafın Ritmi"_s);
        QCOMPARE(built->publisher, u"Arı"_s);
        QCOMPARE(built->lessonName, u"Türkçe"_s);
        QCOMPARE(built->totalUnits, std::optional<int>(40));
        // The edition was never filled in, and a blank optional field becomes no value rather than
        // an error.
        QVERIFY(!built->editionYear);
        QCOMPARE(built->examType, u"KPSS"_s);
        QCOMPARE(built->unit, CoachResourceUnit::page);
        QVERIFY(!built->isSystem);
        QVERIFY(!built->archived);
        // The label joins the number with the word for the unit, here pages.
        QCOMPARE(built->totalLabel(), u"40 sayfa"_s);

        // Two fields are spoiled at once to show that each error lands in its own field, the
        // others stay empty, and no resource is built.
        input.total = u"0"_s;
        input.lesson = u"  "_s;
        const ResourceEditorErrors errors = validateResourceEditor(input);
        QCOMPARE(errors.total, std::optional(u"Pozitif sayı yazın."_s));
        QCOMPARE(errors.lesson, std::optional(u"Bu alan zorunludur."_s));
        QVERIFY(!errors.name && !errors.publisher && !errors.edition);
        QVERIFY(!buildEditedResource(input, std::nullopt, clock));
    }

    void anEditedResourceKeepsItsIdFlagAndUnknownExam()
    {
        // The exam "YDS" has to survive the way through the form unchanged, and so does the
        // archived flag, which the input checks below do not touch.
        CoachResource stored = personal(u"p-x"_s, u"Eski Kitap"_s, u"YDS"_s, u"İngilizce"_s);
        stored.totalUnits = 12;
        stored.editionYear = 2019;
        stored.archived = true;
        const ResourceEditorInput input = ResourceEditorInput::forResource(stored);
        QCOMPARE(input.total, u"12"_s);
        QCOMPARE(input.edition, u"2019"_s);
        QCOMPARE(input.examType, u"YDS"_s);
        // No clock is passed, since an edited resource keeps its stored id. Comparing the whole
        // resource also covers the fields not checked one by one above.
        QCOMPARE(buildEditedResource(input, stored), std::optional(stored));
    }
};

QTEST_MAIN(ResourceLibraryTest)
#include "resource_library_test.moc"
