/*
 * Checks the printed preference report from its file name and row texts to the finished PDF. A
 * test writes a catalogue into a CatalogFolder, loads it, has PreferencePdfService turn a student
 * and a workspace into a report and then into PDF bytes, and reads the text back with PdfReadBack.
 * The loaded catalogue is shared state that reportFor() relies on, so writing and loading come
 * before building. The last two tests go through printReport() instead, which does the loading
 * itself and hands its result to a capturing printer.
 */
#include "counselling/preference_pdf_service.h"
#include "counselling/preference_report_painting.h"

#include "support/async_support.h"
#include "support/catalog_fixture.h"
#include "support/pdf_test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace catalog_testing;
using namespace pdf_testing;

namespace {

// Fonts with Turkish letters; what the report prints with where the Windows fonts are missing.
const PreferencePdfFonts kUnicodeFonts{u"DejaVu Sans"_s, u"DejaVu Sans"_s, true};
// The last value says whether the fonts can show Turkish letters; with false the report text is
// folded to lower-case ASCII letters before it is drawn.
const PreferencePdfFonts kBuiltInFonts{u"Sans Serif"_s, u"Sans Serif"_s, false};

// The strings are UTF-8 bytes, so they go through QString::fromUtf8() before being compared with
// Qt text.
struct Department {
    const char *name;
    const char *scoreType;
    // Rank in 2025, from which the two older years are derived; 0 makes a programme without any
    // ranked year.
    int rank;
};

// The place in this table decides a programme's code, university and quota. Tests name places 1,
// 3, 8, 12 and 15 directly, so inserting or moving an entry changes what they check.
const Department kDepartments[] = {
        {"Tıp", "SAY", 3200},
        {"Bilgisayar Mühendisliği (İngilizce)", "SAY", 9800},
        {"Elektrik-Elektronik Mühendisliği (İngilizce) (Tam Burslu) (Uzaktan Öğretim Değil) (Kuzey Kampüsü) "
         "(Mühendislik Fakültesi) (Öğrenim Ücretli) (Yüzde Elli İndirimli) (Hazırlık Sınıfı Zorunlu) (İkinci Öğretim)",
         "SAY", 14500},
        {"Diş Hekimliği", "SAY", 21000},
        {"Eczacılık", "SAY", 36000},
        {"Moleküler Biyoloji ve Genetik", "SAY", 52000},
        {"Endüstri Mühendisliği", "SAY", 27000},
        {"Hukuk", "EA", 8000},
        {"İşletme (İngilizce)", "EA", 41000},
        {"Psikoloji", "EA", 23000},
        {"Uluslararası İlişkiler", "EA", 46000},
        {"İktisat (İngilizce) (Tam Burslu) (Güney Kampüsü) (İktisadi ve İdari Bilimler Fakültesi) (Öğrenim Ücretli) "
         "(Hazırlık Sınıfı Zorunlu) (Yüzde Yirmi Beş İndirimli)",
         "EA", 63000},
        {"Türk Dili ve Edebiyatı", "SÖZ", 18000},
        {"Tarih", "SÖZ", 30000},
        {"Felsefe", "SÖZ", 0},
        {"Coğrafya Öğretmenliği", "SÖZ", 39000},
        {"İngilizce Öğretmenliği", "DİL", 7000},
        {"Mütercim ve Tercümanlık (İngilizce)", "DİL", 12500},
        {"Alman Dili ve Edebiyatı", "DİL", 26000},
        {"Bilgisayar Programcılığı", "TYT", 310000},
        {"Tıbbi Laboratuvar Teknikleri", "TYT", 190000},
        {"Adalet", "TYT", 240000},
        {"Çocuk Gelişimi", "TYT", 280000},
        {"İlk ve Acil Yardım", "TYT", 150000},
};

// Twenty-four programmes of three universities, of every score type and both levels, with three
// ranked years each; one programme has no ranked year, and two have names long enough to take more
// than one line, one of them where the first page ends.
Json reportCatalogue()
{
    Json programs = Json::array();
    int index = 0;
    for (const Department &d : kDepartments) {
        // Pads the one-based place to three digits: index 0 gives 2000001 and index 14 gives
        // 2000015. reportCode() must build the same text.
        const QString code = u"2000%1"_s.arg(index + 1, 3, 10, QChar(u'0'));
        Json stats = Json::array();
        if (d.rank > 0) {
            // The years are stored out of order on purpose of the checks: the report has to find
            // the newest by its year, not by its place. A 2025 rank of 3200 gives 3520 for 2023
            // and 3360 for 2024, in whole-number arithmetic.
            stats.push_back(Json{{"year", 2023}, {"quota", 60}, {"successRank", d.rank * 11 / 10}});
            stats.push_back(Json{{"year", 2025}, {"quota", 60}, {"successRank", d.rank}});
            stats.push_back(Json{{"year", 2024}, {"quota", 60}, {"successRank", d.rank * 21 / 20}});
        } else {
            // This year has a quota but no successRank, so the programme has statistics and still
            // no reference for a risk.
            stats.push_back(Json{{"year", 2025}, {"quota", 40}});
        }
        const bool associate = QString::fromUtf8(d.scoreType) == u"TYT"_s;
        // Universities rotate by index, so index 0 belongs to u1, 7 to u2 and 14 to u3; the row
        // test expects exactly these names. Each fifth programme, from index 0 on, drops from 60
        // to 48 places.
        programs.push_back(program(code, Json{{"name", d.name},
                                              {"scoreType", d.scoreType},
                                              {"universityId", index % 3 == 0 ? "u1" : (index % 3 == 1 ? "u2" : "u3")},
                                              {"level", associate ? "associate" : "bachelor"},
                                              // A fifth fewer places this year: one step riskier.
                                              {"currentQuota", index % 5 == 0 ? 48 : 60},
                                              {"stats", stats}}));
        ++index;
    }
    Json top = catalogWith(programs);
    // The programmes above refer to u3, so its record has to be added for their university names
    // to resolve.
    top["universities"].push_back(
        Json{{"id", "u3"}, {"name", "Ege Kıyısı Teknik Üniversitesi"}, {"city", "İzmir"}, {"type", "state"}});
    // The label and the year below come out joined in the report's source line.
    top["sourceLabel"] = "ÖSYM 2026 YKS Tercih Kılavuzu";
    top["latestRankingYear"] = 2025;
    return top;
}

// Positions count from 1, like the numbers printed in the table.
QString reportCode(int position) { return u"2000%1"_s.arg(position, 3, 10, QChar(u'0')); }

CoachStudent student(const QString &name)
{
    CoachStudent s = CoachStudent::empty();
    s.name = name;
    return s;
}

// The fixture's workspace with the list named as the coach would.
PreferenceWorkspace namedWorkspace(const QStringList &codes, PreferenceRankings ranks)
{
    PreferenceWorkspace workspace = workspaceWith(codes, ranks);
    workspace.preferenceList.name = u"2026 Tercih Listesi"_s;
    return workspace;
}

// The student of the examples: every rank but SAY's, and the first `count` programmes.
PreferenceWorkspace workspaceOf(int count)
{
    // A count above 24 would list codes the catalogue does not hold, and those print as rows of
    // dashes.
    QStringList codes;
    for (int i = 1; i <= count; ++i)
        codes.append(reportCode(i));
    return namedWorkspace(codes, {{YksScoreType::tyt, 120000}, {YksScoreType::ea, 25000}, {YksScoreType::soz, 21000},
                                 {YksScoreType::dil, 9000}});
}

// The report of the first `count` programmes of the loaded catalogue.
QByteArray printed(int count, const PreferencePdfFonts &fonts)
{
    // reportFor() is given no catalogue and looks the codes up in the loaded one, so the caller
    // must already have written the programmes into a CatalogFolder that is still alive.
    load();
    return PreferencePdfService::buildDocument(PreferencePdfService::reportFor(student(u"Çağrı Şen"_s), workspaceOf(count)),
                                               fonts);
}

// Saves the document and its pages as pictures when VESTREL_SAVE_PICTURES is set, to look at.
void savePictures(const QByteArray &pdf, const QString &name)
{
    if (!qEnvironmentVariableIsSet("VESTREL_SAVE_PICTURES"))
        return;
    // Goes to the system's temporary folder, for instance as preference_report_24.pdf. A file that
    // cannot be opened is passed over, so saving has no say in the test result.
    QFile file(QDir::temp().filePath(name + u".pdf"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

} // namespace

class PreferencePdfServiceTest : public QObject {
    Q_OBJECT

private slots:
    void fileNamesAreFileSafe_data()
    {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("job");
        QTest::newRow("two words with Turkish letters are joined by one underscore")
            << u"Çağrı Şen"_s << u"cagri_sen_tercih_listesi.pdf"_s;
        QTest::newRow("a name with nothing usable is ogrenci") << u"***"_s << u"ogrenci_tercih_listesi.pdf"_s;
        QTest::newRow("an empty name is ogrenci") << QString() << u"ogrenci_tercih_listesi.pdf"_s;
        // The outer spaces vanish, the space-dash run between the words becomes one underscore,
        // and the digit stays.
        QTest::newRow("runs of other characters collapse and the ends are trimmed")
            << u"  İpek -- Öztürk 2 "_s << u"ipek_ozturk_2_tercih_listesi.pdf"_s;
    }
    void fileNamesAreFileSafe()
    {
        QFETCH(QString, student);
        QFETCH(QString, job);
        QCOMPARE(PreferencePdfService::jobName(student), job);
    }

    void textsFoldOnlyWithTheBuiltInFonts()
    {
        // The flag tells whether the font has the Turkish letters: true returns the text
        // untouched, false folds it the way normalize() does.
        QCOMPARE(PreferencePdfService::safe(u"Tercih Danışmanlığı"_s, true), u"Tercih Danışmanlığı"_s);
        QCOMPARE(PreferencePdfService::safe(u"Tercih Danışmanlığı"_s, false), u"tercih danismanligi"_s);
        QCOMPARE(PreferencePdfService::normalize(u"DİL SÖZ ÇĞÜŞÖI"_s), u"dil soz cgusoi"_s);
        // Only the lower three bytes count, as red, green and blue. The top byte 0x20 does not
        // become the alpha value, so the colour is opaque.
        const QColor blue = PreferencePdfService::color(0x202563EB);
        QCOMPARE(blue, QColor(0x25, 0x63, 0xEB));
        QCOMPARE(blue.alpha(), 255);
    }

    void rowsFollowTheListAndShowADashWhereDataIsMissing()
    {
        CatalogFolder folder;
        Json catalogue = reportCatalogue();
        // Its university u9 has no record in the catalogue. No statistics are given here, so the
        // rank of 20.000 expected below comes from the fixture's defaults.
        catalogue["programs"].push_back(program(u"3000001"_s, Json{{"name", "Yetim Program"}, {"universityId", "u9"},
                                                                  {"scoreType", "EA"}, {"city", "Van"}}));
        folder.writePrograms(catalogue);
        load();
        // SAY has no rank; 2000015 (Felsefe) has no ranked year; 9999999 is not in the catalogue.
        const PreferenceWorkspace workspace = namedWorkspace(
            {reportCode(1), u"9999999"_s, reportCode(8), u"3000001"_s, reportCode(15)},
            {{YksScoreType::ea, 12345}, {YksScoreType::soz, 1234567}});
        const PreferenceReport report = PreferencePdfService::reportFor(student(u"Çağrı Şen"_s), workspace);

        QCOMPARE(report.studentName, u"Çağrı Şen"_s);
        QCOMPARE(report.listName, u"2026 Tercih Listesi"_s);
        QCOMPARE(report.source, u"ÖSYM 2026 YKS Tercih Kılavuzu · Başarı verisi 2025"_s);
        // All five score types appear in this fixed order whether or not the student has a rank;
        // missing ones show a dash, and thousands are separated by dots.
        const QList<std::pair<QString, QString>> ranks{
            {u"TYT"_s, u"-"_s}, {u"SAY"_s, u"-"_s}, {u"EA"_s, u"12.345"_s}, {u"SÖZ"_s, u"1.234.567"_s}, {u"DİL"_s, u"-"_s}};
        QCOMPARE(report.ranks, ranks);

        // A code the catalogue does not know still gets a row, so the positions match the
        // student's list.
        QCOMPARE(report.rows.size(), 5);
        // Flattens a row into its texts in column order, with the risk as its label, so one
        // comparison covers the whole row.
        auto row = [&](qsizetype i) {
            const PreferenceReportRow &r = report.rows[i];
            return QStringList{r.position, r.university, r.programName, r.programDetail, r.scoreType, r.lastRank,
                               r.studentRank, PreferenceRiskLevelInfo::label(r.risk)};
        };
        QCOMPARE(row(0), (QStringList{u"1"_s, u"Ankara Örnek Üniversitesi"_s, u"Tıp"_s, u"Lisans · 2000001"_s, u"SAY"_s,
                                      u"3.200"_s, u"-"_s, u"Hesaplanamadı"_s}));
        // With no programme found, the detail cell holds the bare code, without a level before it,
        // so the entry can still be identified.
        QCOMPARE(row(1), (QStringList{u"2"_s, u"-"_s, u"-"_s, u"9999999"_s, u"-"_s, u"-"_s, u"-"_s, u"Hesaplanamadı"_s}));
        // The weighted reference is 8000 × 0.6 + 8400 × 0.3 + 8800 × 0.1 = 8200, and 12345 is
        // about 1.5 times that, beyond the 1.25 limit for risky.
        QCOMPARE(row(2), (QStringList{u"3"_s, u"Boğaz Vakıf Üniversitesi"_s, u"Hukuk"_s, u"Lisans · 2000008"_s, u"EA"_s,
                                      u"8.000"_s, u"12.345"_s, u"Çok Riskli"_s}));
        // Only the university name is lost with a missing record; the risk needs just the ranks,
        // and 12345 against 20000 is about 0.62.
        QCOMPARE(row(3), (QStringList{u"4"_s, u"-"_s, u"Yetim Program"_s, u"Lisans · 3000001"_s, u"EA"_s, u"20.000"_s,
                                      u"12.345"_s, u"Güvenli"_s}));
        // Here the student has a rank but the programme has none, which leaves the risk
        // uncalculated too.
        QCOMPARE(row(4), (QStringList{u"5"_s, u"Ege Kıyısı Teknik Üniversitesi"_s, u"Felsefe"_s, u"Lisans · 2000015"_s, u"SÖZ"_s,
                                      u"-"_s, u"1.234.567"_s, u"Hesaplanamadı"_s}));
    }

    void pagesHoldTheWholeListBetweenHeaderAndFooter_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("pages");
        QTest::newRow("an empty list prints the summary and the empty box on one page") << 0 << 1;
        QTest::newRow("one programme fits one page") << 1 << 1;
        // The count depends on how the names wrap in the chosen font, so a change to
        // kUnicodeFonts, the long names or the row layout can move it.
        QTest::newRow("twenty-four programmes, two of them long, flow over three pages") << 24 << 3;
    }
    void pagesHoldTheWholeListBetweenHeaderAndFooter()
    {
        QFETCH(int, entries);
        QFETCH(int, pages);
        CatalogFolder folder;
        folder.writePrograms(reportCatalogue());
        const QByteArray pdf = printed(entries, kUnicodeFonts);
        savePictures(pdf, u"preference_report_%1"_s.arg(entries));
        const PdfReadBack document(pdf);
        QVERIFY(document.isReady());
        QCOMPARE(document.pageCount(), pages);
        // The regular and the bold font, both embedded.
        QCOMPARE(embeddedFontCount(pdf), 2);

        // Indexed by list position, so slot 0 stays unused; -1 means the row has not been met on
        // any page yet.
        QList<int> pageOfRow(entries + 1, -1);
        for (int page = 0; page < pages; ++page) {
            QVERIFY(document.isA4Landscape(page));
            // The text comes back without spaces, which makes the checks independent of line
            // wrapping; expected texts with spaces go through compact() first.
            const QString text = document.compactText(page);
            // The leading V is the monogram; student, list name and source follow it on each page.
            QVERIFY2(text.startsWith(u"VÇağrıŞen2026TercihListesiÖSYM2026YKSTercihKılavuzu·Başarıverisi2025"_s), qPrintable(text));
            QVERIFY2(text.endsWith(u"Vestrel|TercihDanışmanlığı%1/%2"_s.arg(page + 1).arg(pages)), qPrintable(text));
            bool holdsRows = false;
            for (int i = 1; i <= entries; ++i) {
                if (text.contains(reportCode(i))) {
                    // Fails when a row met on an earlier page turns up again. Together with the
                    // check after the loop that no slot is still -1, this puts each row on exactly
                    // one page.
                    QCOMPARE(pageOfRow[i], -1);
                    pageOfRow[i] = page;
                    holdsRows = true;
                }
            }
            // The table's title row opens every page the table is on, and only those.
            QCOMPARE(text.contains(compact(preferenceReportColumnTitles().join(QString()))), holdsRows);
        }
        for (int i = 1; i <= entries; ++i) {
            QVERIFY2(pageOfRow[i] >= 0, qPrintable(reportCode(i)));
            // Pages may not go backwards as positions rise, so the list order survives the page
            // breaks.
            QVERIFY(i == 1 || pageOfRow[i] >= pageOfRow[i - 1]);
        }
        const QString first = document.compactText(0);
        // SAY was left out of workspaceOf(), hence its dash between two filled ranks.
        QVERIFY(first.contains(u"TYT120.000SAY-EA25.000SÖZ21.000DİL9.000"_s));
        QCOMPARE(first.contains(compact(preferenceReportEmptyListText())), entries == 0);
        QVERIFY(document.compactText(pages - 1).contains(compact(preferenceReportCautionText())));
    }

    void aLongListBreaksBetweenRowsNeverInsideOne()
    {
        CatalogFolder folder;
        folder.writePrograms(reportCatalogue());
        const PdfReadBack document(printed(24, kUnicodeFonts));
        // On a single page the checks below would pass without a break ever being tested.
        QVERIFY(document.pageCount() > 1);
        // Every line of a row's programme cell, the long names of rows 3 and 12 included, stands on the
        // one page that holds the row.
        for (int i = 1; i <= 24; ++i) {
            const Department &d = kDepartments[i - 1];
            const QString level = QString::fromUtf8(d.scoreType) == u"TYT"_s ? u"Önlisans"_s : u"Lisans"_s;
            // The name, level and code must stand in one unbroken run, as in TıpLisans·2000001. A
            // cell split over two pages would leave only part of that run on the page with the
            // code.
            const QString cell = compact(QString::fromUtf8(d.name)) + level + u"·"_s + reportCode(i);
            int pagesWithRow = 0;
            for (int page = 0; page < document.pageCount(); ++page) {
                const QString text = document.compactText(page);
                if (text.contains(reportCode(i))) {
                    ++pagesWithRow;
                    QVERIFY2(text.contains(cell), qPrintable(cell + u" in "_s + text));
                }
            }
            QCOMPARE(pagesWithRow, 1);
        }
    }

    void theBuiltInFontsFoldEveryTextButTheMonogramAndPageNumbers()
    {
        CatalogFolder folder;
        folder.writePrograms(reportCatalogue());
        // An empty list draws the box with its notice and 24 entries draw the table, so the
        // folding is checked on both paths.
        for (int entries : {0, 24}) {
            const PdfReadBack document(printed(entries, kBuiltInFonts));
            for (int page = 0; page < document.pageCount(); ++page) {
                QString text = document.compactText(page);
                QVERIFY2(text.startsWith(u"V"_s), qPrintable(text));
                QVERIFY2(text.endsWith(u"vestrel|tercihdanismanligi%1/%2"_s.arg(page + 1).arg(document.pageCount())),
                         qPrintable(text));
                // The monogram is the one capital letter allowed, so it is taken off before the
                // lower-case check.
                text.remove(0, 1);
                QVERIFY2(text == text.toLower(), qPrintable(text));
                // Lower-casing leaves letters such as ş and ı as they are, so the check above
                // would miss them.
                QVERIFY2(!text.contains(QRegularExpression(u"[ıİğĞüÜşŞöÖçÇ]"_s)), qPrintable(text));
            }
            const QString first = document.compactText(0);
            QVERIFY(first.contains(u"cagrisen2026tercihlistesiosym2026ykstercihkilavuzu·basariverisi2025"_s));
            QVERIFY(first.contains(u"soz21.000dil9.000"_s));
            if (entries == 0)
                QVERIFY(first.contains(u"tercihlistesihenuzolusturulmadi."_s));
            else
                QVERIFY(first.contains(u"#universiteprogrampuansonsiraogrencirisk"_s));
        }
    }

    // No load() is called here, so the one load counted was started by printReport(). The row text
    // found in the captured document shows that the catalogue was in place before the report was
    // built.
    void printingLoadsTheCatalogueFirstAndHandsTheDocumentToTheDialog()
    {
        CatalogFolder folder;
        folder.writePrograms(reportCatalogue());
        CapturingPdfPrinter printer;
        // Waiting inside the same expression keeps the temporary student and workspace alive until
        // the print has finished.
        testing_support::await(PreferencePdfService::printReport(student(u"Çağrı Şen"_s), workspaceOf(3), printer));
        QCOMPARE(PreferenceCatalogService::loadsStarted(), 1);
        QCOMPARE(printer.jobNames, QStringList{u"cagri_sen_tercih_listesi.pdf"_s});
        const PdfReadBack document(printer.documents.first());
        QCOMPARE(document.pageCount(), 1);
        // printReport() picks the fonts itself, and with the built-in ones the text is folded to
        // lisans, so case is ignored.
        QVERIFY(document.compactText(0).contains(u"Lisans·2000003"_s, Qt::CaseInsensitive));
    }

    void aFailedCatalogueLoadFailsThePrintAndPrintsNothing()
    {
        CatalogFolder folder;
        // Text that is not JSON makes the load fail; the AppError has to come out through the
        // awaited print, and no job may reach the printer.
        folder.writeProgramsText("{ not json");
        CapturingPdfPrinter printer;
        QVERIFY_THROWS_EXCEPTION(AppError, testing_support::await(
                                               PreferencePdfService::printReport(student(u"Çağrı Şen"_s), workspaceOf(1), printer)));
        QVERIFY(printer.jobNames.isEmpty());
    }
};

// Laying out and painting text needs a QGuiApplication, and it must exist before any test runs.
// qExec() returns non-zero when tests fail, which becomes the exit code.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    PreferencePdfServiceTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "preference_pdf_service_test.moc"
