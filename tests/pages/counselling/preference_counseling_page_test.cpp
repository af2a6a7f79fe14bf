/*
 * Runs the counselling page against catalogue files written to a folder of the test's own and
 * checks what the user sees and what the page hands up. PageUnderTest plays the surrounding panel:
 * it keeps each changed workspace and gives it straight back through setInputs, so a test can add,
 * reorder or type and then read the page's state. The catalogue arrives after the page is shown,
 * so tests wait for loaded() before they touch a card. One test builds the page through the module
 * page factory instead and refreshes it by hand. Printing goes to a capturing printer, except
 * there, where the system print dialog opens.
 */
#include "pages/counselling/filter_controls.h"
#include "pages/counselling/preference_counseling_page.h"
#include "pages/counselling/preference_list_view.h"
#include "pages/counselling/program_catalog_view.h"
#include "pages/counselling/program_detail_dialog.h"
#include "pages/panel/module_pages.h"
#include "widgets/panel_card.h"
#include "widgets/snack_bar.h"
#include "widgets/staged_build.h"

#include "support/catalog_fixture.h"
#include "support/page_test_support.h"
#include "support/pdf_test_support.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QPrintDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace catalog_testing;
using namespace pdf_testing;

namespace {

// Six programmes the page offers (ranks 900 to none), one twin code and one of an unknown
// university that the validator sets aside, and a file that reports two rows left out.
Json fixtureCatalogue()
{
    // The latest year gets the given rank and the year before a rank 300 worse: 4000 gives 4000
    // for 2025 and 4300 for 2024. The sort order and the risk texts are built on these two
    // numbers. 2024 stands first, so a reader of the file has to sort the years itself.
    auto stats = [](int rank) {
        return Json::array({Json{{"year", 2024}, {"quota", 50}, {"successRank", rank + 300}, {"baseScore", 401.25}},
                            Json{{"year", 2025}, {"quota", 50}, {"successRank", rank}, {"baseScore", 412.5}}});
    };
    // The fields given here are laid over what program() fills in itself. The second row with code
    // 100000002 comes after the first, so the first is the accepted one. Only the row with
    // university "u9" is in Van, which lets a test see whether rows set aside leak into the
    // filters.
    Json programs = Json::array({
        program(u"100000001"_s, Json{{"name", "Hukuk (Burslu)"}, {"scoreType", "EA"}, {"universityId", "u2"},
                                    {"scholarship", "Burslu"}, {"stats", stats(4000)}, {"specialConditions", "12, 7"}}),
        program(u"100000002"_s, Json{{"name", "Bilgisayar Mühendisliği"}, {"stats", stats(900)},
                                    {"accreditations", Json::array({"MÜDEK"})}}),
        program(u"100000003"_s, Json{{"name", "Tıp (İngilizce)"}, {"educationLanguage", "İngilizce"}, {"stats", stats(1500)}}),
        program(u"100000004"_s, Json{{"name", "Adalet"}, {"scoreType", "TYT"}, {"level", "associate"}, {"stats", stats(250000)},
                                    {"specialConditions", "yok"}}),
        program(u"100000005"_s, Json{{"name", "Hukuk (Ücretli)"}, {"scoreType", "EA"}, {"universityId", "u2"},
                                    {"scholarship", "Ücretli"}, {"stats", stats(60000)}}),
        program(u"100000006"_s, Json{{"name", "Felsefe"}, {"scoreType", "SÖZ"}, {"stats", Json::array({Json{{"year", 2025}}})}}),
        program(u"100000002"_s, Json{{"name", "Kopya Satır"}}),
        program(u"100000009"_s, Json{{"name", "Yetim Program"}, {"universityId", "u9"}, {"city", "Van"}}),
    });
    Json top = catalogWith(programs);
    // These two are rows the file itself reports as left out. The page adds the two the validator
    // sets aside, which makes the 4 it shows.
    top["issueCount"] = 2;
    top["sourceLabel"] = "Deneme kataloğu";
    return top;
}

// The order is kept, so comparing codes also checks sorting.
QStringList codesOf(const QList<PreferenceProgram> &programs)
{
    QStringList out;
    for (const PreferenceProgram &p : programs)
        out.append(p.code);
    return out;
}

// Reads the stored items and not the rows on screen, so codes the catalogue does not know are
// listed too.
QStringList listCodes(const PreferenceWorkspace &workspace)
{
    QStringList out;
    for (const PreferenceListItem &item : workspace.preferenceList.items)
        out.append(item.programCode);
    return out;
}

// The page with the panel's part played: every handed-up workspace is kept and handed back.
struct PageUnderTest {
    // The page reads its files from here, so the folder has to exist before the page is built and
    // outlive it.
    std::unique_ptr<CatalogFolder> folder = std::make_unique<CatalogFolder>();
    QList<PreferenceWorkspace> handed;
    std::unique_ptr<PreferenceCounselingPage> page;

    // Without the catalogue file the first load fails, which the retry test needs. The conditions
    // file is written in either case and describes code 12 only.
    explicit PageUnderTest(const PreferenceWorkspace &workspace, bool writeCatalogue = true, QSize size = {1366, 768})
    {
        if (writeCatalogue)
            folder->writePrograms(fixtureCatalogue());
        folder->writeConditions(Json{{"conditions", Json::array({Json{{"code", "12"}, {"description", "Sağlık raporu istenir."}}})}});
        CoachStudent student = page_testing::student(u"TYT + AYT"_s, u"Eşit Ağırlık"_s);
        student.name = u"Elif Yılmaz"_s;
        // The change is recorded first and then handed back. The lambda reads page when it is
        // called, so it counts on no change being reported while the page's constructor still
        // runs. It also captures this, so the struct has to stay where it was built.
        page = std::make_unique<PreferenceCounselingPage>(student, workspace, [this](const PreferenceWorkspace &changed) {
            handed.append(changed);
            page->setInputs(this->student(), changed);
        }, nullptr);
        page->resize(size);
        page->show();
    }
    ~PageUnderTest()
    {
        // The page goes first, while the folder it reads from still exists.
        page.reset();
        folder.reset();
    }
    CoachStudent student() const
    {
        CoachStudent s = page_testing::student(u"TYT + AYT"_s, u"Eşit Ağırlık"_s);
        s.name = u"Elif Yılmaz"_s;
        return s;
    }
    // As the coach sees the page a few frames after the catalogue came, every card made.
    bool loaded() const
    {
        // Cards are built in stages, so any still waiting are finished before the catalogue is
        // asked for. A test that has to see the page with cards missing must not call this, nor
        // find().
        StagedBuild::finishAll(page.get());
        return page->catalog().has_value();
    }
    template <class T> T *find(const QString &name) const
    {
        // A card that is not built yet has no children, and findChild would return null for a
        // widget that is only late.
        StagedBuild::finishAll(page.get());
        return page->findChild<T *>(name);
    }
    QStringList visible() const { return codesOf(page->visiblePrograms()); }
};

} // namespace

class PreferenceCounselingPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ui_testing::applyTheme();
        testing_support::useBuiltModules();
    }

    void theLoadedPageShowsItsSourceAndExcludedRows()
    {
        PageUnderTest t(workspaceWith({}));
        QTRY_VERIFY(t.loaded());
        QVERIFY(!t.find<PanelCard>(u"catalogLoadCard"_s)->isVisible());
        // Eight rows were written; the twin code and the one with an unknown university do not
        // count as validated.
        QCOMPARE(t.find<QLabel>(u"sourceLine"_s)->text(), u"Deneme kataloğu · 6 doğrulanmış program · Başarı sırası 2025"_s);
        // Two rows reported by the file and two set aside by the validator.
        QCOMPARE(t.find<QLabel>(u"excludedRows"_s)->text(), u"4 hatalı satır dışarıda bırakıldı"_s);
        QCOMPARE(t.find<PanelCard>(u"catalogCard"_s)->subtitle(), u"6 program gösteriliyor"_s);
        QCOMPARE(t.find<PanelCard>(u"ranksCard"_s)->subtitle(), u"Elif Yılmaz için yerleştirme başarı sıralarını gir"_s);
        // An empty preference list leaves nothing to report, so the button stays off.
        QVERIFY(!t.find<QPushButton>(u"pdfReportButton"_s)->isEnabled());
        // By rank of the latest year, the programme without a rank last.
        QCOMPARE(t.visible(), (QStringList{u"100000002"_s, u"100000003"_s, u"100000001"_s, u"100000005"_s, u"100000004"_s,
                                           u"100000006"_s}));
        // The model behind the view has to agree with visiblePrograms, which the other checks
        // read.
        QCOMPARE(t.page->catalogView()->model()->rowCount(), 6);
    }

    void aFailedLoadOffersARetry()
    {
        PageUnderTest t(workspaceWith({}), false);
        // Waits for the failure itself; loaded() would never become true here.
        QTRY_VERIFY(t.page->loadError().has_value());
        auto *card = t.find<PanelCard>(u"catalogLoadCard"_s);
        QCOMPARE(card->title(), u"Katalog yüklenemedi"_s);
        // Only the beginning is compared, as the reason that follows comes from the system.
        QVERIFY(card->subtitle().startsWith(u"Tercih kataloğu yüklenemedi: \"yks_2026_programs.json\" okunamadı: "_s));
        QVERIFY(!t.find<QWidget>(u"counselingContent"_s)->isVisible());
        // The file appears only now, so the retry has to read the folder again and cannot reuse
        // its first result.
        t.folder->writePrograms(fixtureCatalogue());
        QTest::mouseClick(t.find<QPushButton>(u"catalogRetryButton"_s), Qt::LeftButton);
        QTRY_VERIFY(t.loaded());
        // A successful retry also has to take the old error away.
        QVERIFY(!t.page->loadError());
        QVERIFY(t.find<QWidget>(u"counselingContent"_s)->isVisible());
    }

    void searchAndFilters()
    {
        PageUnderTest t(workspaceWith({}));
        QTRY_VERIFY(t.loaded());
        auto *search = t.find<QLineEdit>(u"catalogSearch"_s);
        // Part of a code is enough, and it need not be the beginning: of the codes in the file
        // only 100000003 contains these digits.
        QTest::keyClicks(search, u"00003"_s);
        QCOMPARE(t.visible(), QStringList{u"100000003"_s});
        // Neither programme has this text in its name; what the two share is university "u2".
        page_testing::typeInto(search, u"BOĞAZ"_s);
        QCOMPARE(t.visible(), (QStringList{u"100000001"_s, u"100000005"_s}));

        // Two cities in one filter and one scholarship in another must all hold.
        search->clear();
        CatalogFilter filter;
        // Cities are alternatives to each other, while the scholarship has to hold as well. Only
        // 100000001 is "Burslu", so it alone is left.
        filter.cities = {u"Ankara"_s, u"İstanbul"_s};
        filter.scholarships = {u"Burslu"_s};
        t.page->setFilter(filter);
        QCOMPARE(t.visible(), QStringList{u"100000001"_s});

        auto *city = t.find<MultiSelectFilter>(u"cityFilter"_s);
        QCOMPARE(city->summary(), u"2 seçim"_s);
        // Van is missing from the choices, because the only programme there was set aside.
        QCOMPARE(city->items(), (QStringList{u"Ankara"_s, u"İstanbul"_s}));
        auto *score = t.find<MultiSelectFilter>(u"scoreTypeFilter"_s);
        QCOMPARE(score->summary(), u"Tümü"_s);
        // The index counts from 0, so this ticks the fourth score type. A single choice shows its
        // name, where two choices show a count.
        score->toggleItem(3);
        QCOMPARE(score->summary(), u"SÖZ"_s);
        QCOMPARE(t.page->filter().scoreTypes, QSet<YksScoreType>{YksScoreType::soz});
        // The one SÖZ programme has no "Burslu" scholarship, so together with the filters set
        // before nothing remains.
        QCOMPARE(t.visible(), QStringList{});
        QVERIFY(t.find<QLabel>(u"catalogEmpty"_s)->isVisible());

        page_testing::typeInto(search, u"tıp"_s);
        // One press has to clear the search text and the filters. Text is typed just before, so
        // that both have something to lose.
        QTest::mouseClick(t.find<QPushButton>(u"clearFiltersButton"_s), Qt::LeftButton);
        QCOMPARE(search->text(), QString());
        QCOMPARE(t.page->filter(), CatalogFilter{});
        QCOMPARE(t.visible().size(), 6);

        QTest::mouseClick(t.find<QPushButton>(u"accreditedChip"_s), Qt::LeftButton);
        QCOMPARE(t.visible(), QStringList{u"100000002"_s});
        // A second press switches the chip off again; left on, it would hide 100000003 from the
        // language check.
        QTest::mouseClick(t.find<QPushButton>(u"accreditedChip"_s), Qt::LeftButton);
        auto *language = t.find<QComboBox>(u"languageFilterBox"_s);
        QCOMPARE(language->itemText(0), u"Tümü"_s);
        language->setCurrentIndex(language->findText(u"İngilizce"_s));
        QCOMPARE(t.page->filter().language, std::optional<QString>(u"İngilizce"_s));
        QCOMPARE(t.visible(), QStringList{u"100000003"_s});
        // The first entry stands for no language filter, so it has to give an empty optional and
        // not the text "Tümü".
        language->setCurrentIndex(0);
        QCOMPARE(t.page->filter().language, std::nullopt);
    }

    void theMultiSelectMenu()
    {
        PageUnderTest t(workspaceWith({}));
        QTRY_VERIFY(t.loaded());
        auto *department = t.find<MultiSelectFilter>(u"departmentFilter"_s);
        // Notes in brackets are dropped: "Hukuk (Burslu)" and "Hukuk (Ücretli)" become one
        // "Hukuk". The names of the two rows set aside do not appear.
        QCOMPARE(department->items(), (QStringList{u"Adalet"_s, u"Bilgisayar Mühendisliği"_s, u"Felsefe"_s, u"Hukuk"_s, u"Tıp"_s}));
        QTest::mouseClick(department, Qt::LeftButton);
        QTRY_VERIFY(department->isMenuOpen());
        QCOMPARE(department->menu()->width(), 260);
        QCOMPARE(department->menu()->height(), 380);
        QTest::keyClicks(department->searchField(), u"HU"_s);
        // The search ignores case and narrows what is listed, not what is chosen.
        QCOMPARE(department->orderedLabels(), QStringList{u"Hukuk"_s});
        // The index refers to the full items() list, where "Hukuk" is at 3, although the narrowed
        // menu shows a single entry.
        department->toggleItem(3);
        // The menu stays open after a choice, so several can be ticked in one go.
        QVERIFY(department->isMenuOpen());
        QCOMPARE(t.page->filter().departments, QSet<QString>{u"Hukuk"_s});
        QCOMPARE(t.visible(), (QStringList{u"100000001"_s, u"100000005"_s}));
        department->closeMenu();
        department->openMenu();
        // Closing and opening again keeps the search text, so the list is still narrowed until the
        // field is cleared.
        QCOMPARE(department->searchField()->text(), u"HU"_s);
        department->searchField()->clear();
        // Chosen entries move to the front; by alphabet "Adalet" would be first.
        QCOMPARE(department->orderedLabels().constFirst(), u"Hukuk"_s);
        // Index 0 is still "Adalet" in items(). Had it meant the first entry shown, "Hukuk" would
        // have been unticked and the summary could not read 2.
        department->toggleItem(0);
        QCOMPARE(department->summary(), u"2 seçim"_s);
        QTest::mouseClick(department->allButton(), Qt::LeftButton);
        QCOMPARE(department->summary(), u"Tümü"_s);
        QVERIFY(t.page->filter().departments.isEmpty());
        // "Temizle" leaves the menu's search text alone.
        QTest::keyClicks(department->searchField(), u"fel"_s);
        t.page->clearFilters();
        QCOMPARE(department->searchField()->text(), u"fel"_s);
        department->closeMenu();
        auto *score = t.find<MultiSelectFilter>(u"scoreTypeFilter"_s);
        score->openMenu();
        // The short list of score types has no search field, and its menu is lower than the 380 of
        // the departments.
        QCOMPARE(score->menu()->height(), 330);
        QVERIFY(!score->searchField());
        score->closeMenu();
    }

    void addReorderAndRemove()
    {
        PageUnderTest t(workspaceWith({}));
        QTRY_VERIFY(t.loaded());
        QVERIFY(t.page->listView()->showsEmptyMessage());
        auto *view = t.page->catalogView();
        // The add button of the first row.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        // The button is painted by the delegate and is no widget, so the click goes to the
        // viewport at the centre of the rectangle the delegate gives.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ProgramCatalogDelegate::addButtonRect(first).center());
        QCOMPARE(listCodes(t.page->workspace()), QStringList{u"100000002"_s});
        // One change is handed up once; handing it back must not set off another.
        QCOMPARE(t.handed.size(), 1);
        // A programme in the list is no longer offered in the catalogue.
        QVERIFY(!t.visible().contains(u"100000002"_s));
        for (const QString &code : {u"100000003"_s, u"100000001"_s})
            t.page->addProgram(*t.page->catalog()->programForCode(code));
        QCOMPARE(t.find<PanelCard>(u"preferenceListCard"_s)->subtitle(), u"3 / 24 tercih · sürükleyerek sırala"_s);
        // The default name holds the current year, so it is worked out at run time and the test
        // does not age.
        QCOMPARE(t.find<PanelCard>(u"preferenceListCard"_s)->title(), StudentPreferenceList::defaultName(QDate::currentDate().year()));
        QVERIFY(t.find<QPushButton>(u"pdfReportButton"_s)->isEnabled());

        // The target is a gap counted before the row is taken out: with three rows, 3 is the gap
        // after the last. 02, 03, 01 becomes 03, 01, 02.
        t.page->reorder(0, 3);
        QCOMPARE(listCodes(t.page->workspace()), (QStringList{u"100000003"_s, u"100000001"_s, u"100000002"_s}));
        // Gap 0 is before the first row, so the last one returns to the top.
        t.page->reorder(2, 0);
        QCOMPARE(listCodes(t.page->workspace()), (QStringList{u"100000002"_s, u"100000003"_s, u"100000001"_s}));

        // A drop below the last row moves the first there.
        QCoreApplication::processEvents();
        // Events were processed just before, because the rows must be laid out before their
        // geometry is read below.
        const QList<PreferenceListRow *> rows = t.page->listView()->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1)->nameText(), u"Tıp (İngilizce)"_s);
        QCOMPARE(rows.at(0)->universityText(), u"Ankara Örnek Üniversitesi"_s);
        // Two below the last row's bottom edge counts as the gap after it, so this has the same
        // effect as reorder(0, 3).
        t.page->listView()->dropRowAt(0, rows.constLast()->geometry().bottom() + 2);
        QCOMPARE(listCodes(t.page->workspace()), (QStringList{u"100000003"_s, u"100000001"_s, u"100000002"_s}));

        // The rows are asked for again, since the move may have replaced the widgets taken
        // earlier.
        QTest::mouseClick(t.page->listView()->rows().at(2)->removeButton(), Qt::LeftButton);
        QCOMPARE(listCodes(t.page->workspace()), (QStringList{u"100000003"_s, u"100000001"_s}));
        // The removed programme is offered again and, with rank 900, goes back to the first place.
        QCOMPARE(t.visible().constFirst(), u"100000002"_s);
    }

    void aSecondAddOfOneCodeChangesNothing()
    {
        PageUnderTest t(workspaceWith({u"100000002"_s}));
        QTRY_VERIFY(t.loaded());
        // The call goes past the catalogue view, which no longer offers this programme, so the
        // page has to refuse the second one itself.
        t.page->addProgram(*t.page->catalog()->programForCode(u"100000002"_s));
        // Nothing is handed up, so the panel is not told of a change that did not happen.
        QVERIFY(t.handed.isEmpty());
        QCOMPARE(listCodes(t.page->workspace()), QStringList{u"100000002"_s});
    }

    void theListHoldsAtMost24()
    {
        QStringList codes;
        // Builds nine digit codes from 200000000 to 200000023. The catalogue holds none of them,
        // which shows that unknown codes count towards the limit too.
        for (int i = 0; i < 24; ++i)
            codes.append(u"2000000"_s + (i < 10 ? u"0"_s : QString()) + QString::number(i));
        PageUnderTest t(workspaceWith(codes));
        QTRY_VERIFY(t.loaded());
        // This code is in the catalogue and not yet in the list, so only the limit can turn it
        // down.
        t.page->addProgram(*t.page->catalog()->programForCode(u"100000002"_s));
        QVERIFY(t.handed.isEmpty());
        QCOMPARE(t.page->workspace().preferenceList.items.size(), 24);
        SnackBar *snack = SnackBar::of(t.page.get());
        QVERIFY(snack);
        // The refusal is told to the user, unlike a second add of one code, where the test looks
        // only for the unchanged list.
        QCOMPARE(snack->text(), u"Bir tercih listesinde en fazla 24 program olabilir."_s);
    }

    void storedCodesResolveOrShowAPlaceholder()
    {
        // Four cases in one list: a twin code, a code in no row, a row set aside, and a plain one.
        PageUnderTest t(workspaceWith({u"100000002"_s, u"555555555"_s, u"100000009"_s, u"100000001"_s}));
        QTRY_VERIFY(t.loaded());
        const QList<PreferenceListRow *> rows = t.page->listView()->rows();
        QCOMPARE(rows.size(), 4);
        // The accepted programme of a twin code, not the later twin.
        QCOMPARE(rows.at(0)->nameText(), u"Bilgisayar Mühendisliği"_s);
        QVERIFY(rows.at(1)->isPlaceholder());
        QCOMPARE(rows.at(1)->nameText(), u"Katalogda bulunamayan program: 555555555"_s);
        // Positions count from 0, and a placeholder takes one like the other rows, so the last row
        // is at 3.
        QCOMPARE(rows.at(1)->position(), 1);
        // A programme the validator set aside, whose university the file lacks.
        QCOMPARE(rows.at(2)->nameText(), u"Yetim Program"_s);
        QCOMPARE(rows.at(2)->universityText(), CounselingCatalog::missingUniversityName());
        QCOMPARE(rows.at(3)->position(), 3);
        // A code without a programme has to be removable as well, and the others keep their order.
        QTest::mouseClick(rows.at(1)->removeButton(), Qt::LeftButton);
        QCOMPARE(listCodes(t.page->workspace()), (QStringList{u"100000002"_s, u"100000009"_s, u"100000001"_s}));
        // A row that was set aside can still be looked up by its code and opened.
        t.page->openProgramDetails(*t.page->catalog()->programForCode(u"100000009"_s));
        auto *dialog = t.page->findChild<ProgramDetailDialog *>();
        QVERIFY(dialog);
        // The university's name is replaced by the fixed text, while the city comes from the row
        // itself.
        QCOMPARE(dialog->findChild<QLabel *>(u"detailPlace"_s)->text(), CounselingCatalog::missingUniversityName() + u" · Van"_s);
        // Texts from the catalogue files are never read as markup.
        QCOMPARE(dialog->findChild<QLabel *>(u"detailName"_s)->textFormat(), Qt::PlainText);
        dialog->close();
    }

    void ranksAndExamYear()
    {
        PageUnderTest t(workspaceWith({u"100000001"_s}, {{YksScoreType::ea, 3000}}));
        QTRY_VERIFY(t.loaded());
        auto *ea = t.find<QLineEdit>(u"rankField_ea"_s);
        QCOMPARE(ea->text(), u"3000"_s);
        // 3000 is better than both 4000 and 4300, the ranks of this programme's two years.
        QCOMPARE(t.page->listView()->rows().at(0)->riskText(), u"Güvenli"_s);
        page_testing::typeInto(ea, u"00125"_s);
        // The field keeps what was typed, zeros included, while the profile gets the number 125.
        // Writing 125 back would change the text under the user's cursor.
        QCOMPARE(ea->text(), u"00125"_s);
        QCOMPARE(t.page->workspace().profile.rankFor(YksScoreType::ea), std::optional<int>(125));
        page_testing::typeInto(ea, u"0"_s);
        // 0 is no rank, so the profile holds none and the row says that no risk can be worked out.
        QCOMPARE(t.page->workspace().profile.rankFor(YksScoreType::ea), std::nullopt);
        QCOMPARE(t.page->listView()->rows().at(0)->riskText(), u"Hesaplanamadı"_s);
        page_testing::typeInto(ea, u"1234567890"_s);
        // The field takes nine digits and drops the tenth, which also keeps the number within the
        // range of an int.
        QCOMPARE(ea->text(), u"123456789"_s);
        QCOMPARE(t.page->workspace().profile.rankFor(YksScoreType::ea), std::optional<int>(123456789));
        page_testing::typeInto(ea, QString());
        // Emptying the field removes the rank instead of keeping the last one.
        QCOMPARE(t.page->workspace().profile.rankFor(YksScoreType::ea), std::nullopt);

        auto *year = t.find<QComboBox>(u"examYearBox"_s);
        QCOMPARE(year->currentText(), u"2026"_s);
        year->setCurrentIndex(3);
        // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit year->activated(3);
        QCOMPARE(t.page->workspace().profile.examYear, 2028);
    }

    void aStoredYearOutsideTheChoicesShowsNone()
    {
        PreferenceWorkspace workspace = workspaceWith({});
        workspace.profile.examYear = 2031;
        PageUnderTest t(workspace);
        QTRY_VERIFY(t.loaded());
        // The stored year is not replaced by a near one: no entry is selected.
        QCOMPARE(t.find<QComboBox>(u"examYearBox"_s)->currentIndex(), -1);
    }

    void theDetailDialog()
    {
        PageUnderTest t(workspaceWith({}, {{YksScoreType::ea, 3500}}));
        QTRY_VERIFY(t.loaded());
        // Built directly, to read its contents without a click. It is declared after t and so
        // destroyed before the page that is its parent; the other way round, the page would try to
        // delete an object on the stack.
        ProgramDetailDialog dialog(*t.page->catalog()->programForCode(u"100000001"_s), *t.page->catalog(),
                                   t.page->workspace().profile, t.page.get());
        const QList<std::pair<QString, QString>> boxes = dialog.detailBoxes();
        QCOMPARE(boxes.size(), 8);
        QCOMPARE(boxes.at(0), (std::pair{u"Program kodu"_s, u"100000001"_s}));
        // This value comes from what program() fills in, as the fixture row names no unit.
        QCOMPARE(boxes.at(3), (std::pair{u"Birim"_s, u"Mühendislik Fakültesi"_s}));
        QCOMPARE(boxes.at(6), (std::pair{u"Hazırlık"_s, u"Yok"_s}));
        QCOMPARE(boxes.at(7), (std::pair{u"Burs"_s, u"Burslu"_s}));
        const QList<YearlyLineTexts> lines = yearlyLines(*t.page->catalog()->programForCode(u"100000001"_s));
        QCOMPARE(lines.size(), 2);
        // The newest year comes first, although the file lists 2024 before 2025.
        QCOMPARE(lines.at(0).year, u"2025 YKS"_s);
        // In ranks the dot separates thousands, while in the score below it is the decimal point,
        // followed by three digits.
        QCOMPARE(lines.at(0).rank, u"Sıra 4.000"_s);
        QCOMPARE(lines.at(0).score, u"Puan 412.500"_s);
        QCOMPARE(lines.at(1).score, u"Puan 401.250"_s);
        // The reference lies nearer to the newer year: two parts of 4000 and one of 4300 give
        // 4100. The student's 3500 is below it, and a lower rank is better.
        QCOMPARE(dialog.findChild<QLabel *>(u"detailRiskMessage"_s)->text(),
                 u"Son yılların ağırlıklı referansı 4100; öğrencinin sırası referans sırasından daha iyi."_s);
        const QList<QLabel *> codes = dialog.findChildren<QLabel *>(u"specialConditionCode"_s);
        // "12, 7" is split at the comma and trimmed. Code 7 gets its entry too, although the
        // conditions file has no text for it.
        QCOMPARE(codes.size(), 2);
        QCOMPARE(codes.at(0)->text(), u"12"_s);
        QCOMPARE(dialog.findChildren<QLabel *>(u"specialConditionText"_s).at(0)->text(), u"Sağlık raporu istenir."_s);

        // The only entry of this programme holds a year and nothing else, so the line is kept and
        // each missing value gets a text of its own.
        const QList<YearlyLineTexts> bare = yearlyLines(*t.page->catalog()->programForCode(u"100000006"_s));
        QCOMPARE(bare.size(), 1);
        QCOMPARE(bare.at(0).rank, u"Başarı sırası yok"_s);
        QCOMPARE(bare.at(0).score, u"Puan yok"_s);
        QCOMPARE(bare.at(0).quota, u"Kontenjan verisi yok"_s);
        ProgramDetailDialog noConditions(*t.page->catalog()->programForCode(u"100000004"_s), *t.page->catalog(),
                                         t.page->workspace().profile, t.page.get());
        // "yok" means that there are none, so the section is not created at all and not shown
        // empty.
        QVERIFY(!noConditions.findChild<QWidget *>(u"specialConditions"_s));
        QCOMPARE(noConditions.detailBoxes().at(2).second, u"Ön lisans"_s);

        // A tap on a catalogue row away from its button opens the dialog.
        auto *view = t.page->catalogView();
        // The point is 60 right of and 30 below the row's corner, well inside the row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).topLeft() + QPoint(60, 30));
        QTRY_VERIFY(t.page->findChild<ProgramDetailDialog *>(u"programDetailDialog"_s, Qt::FindDirectChildrenOnly));
        t.page->findChild<ProgramDetailDialog *>(u"programDetailDialog"_s, Qt::FindDirectChildrenOnly)->close();
    }

    void thePdfButtonPrintsTheReportThroughThePrintDialog()
    {
        PageUnderTest t(workspaceWith({u"100000001"_s, u"100000003"_s}));
        auto printer = std::make_shared<CapturingPdfPrinter>();
        // Set before the press, so the report is caught in memory and no print dialog opens.
        t.page->setPrinter(printer);
        QTRY_VERIFY(t.loaded());
        QTest::mouseClick(t.find<QPushButton>(u"pdfReportButton"_s), Qt::LeftButton);
        // The file name comes from the student's name, in lower case, with "ı" turned into "i" and
        // the space into an underscore.
        QTRY_COMPARE(printer->jobNames, QStringList{u"elif_yilmaz_tercih_listesi.pdf"_s});
        const PdfReadBack document(printer->documents.first());
        QCOMPARE(document.pageCount(), 1);
        QVERIFY(document.isA4Landscape(0));
        // Success stays silent; a snack bar here would mean a reported failure.
        QVERIFY(!SnackBar::of(t.page.get()));
    }

    void aFailedReportIsShownWithItsReason()
    {
        PageUnderTest t(workspaceWith({u"100000001"_s}));
        auto printer = std::make_shared<CapturingPdfPrinter>();
        // The printer's reason has to appear word for word after the page's own introduction.
        printer->failWith = u"Yazıcı bulunamadı."_s;
        t.page->setPrinter(printer);
        QTRY_VERIFY(t.loaded());
        QTest::mouseClick(t.find<QPushButton>(u"pdfReportButton"_s), Qt::LeftButton);
        QTRY_VERIFY(SnackBar::of(t.page.get()));
        QCOMPARE(SnackBar::of(t.page.get())->text(), u"Yazdırma başlatılamadı: Yazıcı bulunamadı."_s);
        // The page can print again.
        printer->failWith.reset();
        QTest::mouseClick(t.find<QPushButton>(u"pdfReportButton"_s), Qt::LeftButton);
        // Only the second attempt counts as a job, so the failure neither left one behind nor
        // blocked the button.
        QTRY_COMPARE(printer->jobNames.size(), 1);
    }

    void thePanelBuildsThePageAndRefreshesItInPlace()
    {
        CatalogFolder folder;
        folder.writePrograms(fixtureCatalogue());
        ModulePageInputs inputs;
        inputs.student = page_testing::student(u"TYT"_s);
        inputs.workspace = workspaceWith({});
        QList<PreferenceWorkspace> handed;
        ModulePageCallbacks callbacks;
        // This callback only records. Handing the workspace back is done below through refresh,
        // the way the panel's own factory offers it.
        callbacks.onWorkspaceChanged = [&handed](const PreferenceWorkspace &w) { handed.append(w); };
        const ModulePageFactory factory = modulePageFactory(CoachModule::preferenceCounseling);
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        // The factory returns a plain QWidget, so the cast also checks that it built the right
        // page.
        auto *page = qobject_cast<PreferenceCounselingPage *>(widget.get());
        QVERIFY(page);
        QTRY_VERIFY(page->catalog().has_value());
        // This test has no PageUnderTest to finish the cards, so it does so before using them.
        StagedBuild::finishAll(page);
        page->addProgram(*page->catalog()->programForCode(u"100000003"_s));
        QCOMPARE(handed.size(), 1);
        inputs.workspace = handed.constFirst();
        // Updates the page that already exists; the same pointer is read again on the next line.
        factory.refresh(page, inputs);
        QCOMPARE(listCodes(page->workspace()), QStringList{u"100000003"_s});
        // "PDF Raporu" of the panel's page opens the system print dialog; cancelling it is no failure.
        widget->show();
        QTest::mouseClick(page->findChild<QPushButton *>(u"pdfReportButton"_s), Qt::LeftButton);
        QPrintDialog *dialog = nullptr;
        // The assignment is inside the condition because the dialog appears later: each try looks
        // for it again.
        QTRY_VERIFY((dialog = page->findChild<QPrintDialog *>()) && dialog->isVisible());
        dialog->reject();
        // Waits until the dialog is gone from the page, so a message sent on closing would have
        // come by the check that follows.
        QTRY_VERIFY(!page->findChild<QPrintDialog *>());
        QVERIFY(!SnackBar::of(page));
        widget.reset();
    }

    void aWorkspaceHandedInWhileTheCardsAreStillToComeReachesThem()
    {
        PageUnderTest t(workspaceWith({u"100000001"_s}));
        // Hidden before its first turn: the cards wait while the catalogue loads.
        t.page->hide();
        QTRY_VERIFY(t.page->catalog().has_value());
        // Asks the page directly. loaded() and find() would finish the cards and end the state
        // this test needs.
        QVERIFY(!t.page->listView());
        PreferenceWorkspace changed = workspaceWith({u"100000002"_s, u"100000003"_s}, {{YksScoreType::ea, 3000}});
        changed.profile.examYear = 2027;
        // Handed in while there is no card to show it, so the page has to keep the workspace and
        // use it when the cards are built.
        t.page->setInputs(t.student(), changed);
        t.page->show();
        // Finishes the cards, which must start from the second workspace and not from the one
        // given to the constructor.
        QVERIFY(t.loaded());
        QCOMPARE(t.page->listView()->rows().size(), 2);
        QCOMPARE(t.page->listView()->rows().at(1)->code(), u"100000003"_s);
        QCOMPARE(t.find<PanelCard>(u"preferenceListCard"_s)->subtitle(), u"2 / 24 tercih · sürükleyerek sırala"_s);
        // Six programmes less the two now in the list.
        QCOMPARE(t.find<PanelCard>(u"catalogCard"_s)->subtitle(), u"4 program gösteriliyor"_s);
        QCOMPARE(t.find<QComboBox>(u"examYearBox"_s)->currentText(), u"2027"_s);
        QCOMPARE(t.find<QLineEdit>(u"rankField_ea"_s)->text(), u"3000"_s);
        QVERIFY(t.find<QPushButton>(u"pdfReportButton"_s)->isEnabled());
        QVERIFY(t.find<QWidget>(u"counselingContent"_s)->isVisible());
    }

    void theCardsStandSideBySideFrom1080()
    {
        // Both limits are tested on either side: 1080 is already enough for two columns, while the
        // rank fields need more than 900.
        QVERIFY(counselingCardsSideBySide(1080));
        QVERIFY(!counselingCardsSideBySide(1079));
        QCOMPARE(rankFieldColumns(901), 5);
        QCOMPARE(rankFieldColumns(900), 2);
        PageUnderTest wide(workspaceWith({}), true, QSize(1920, 1080));
        QTRY_VERIFY(wide.loaded());
        auto *catalog = wide.find<PanelCard>(u"catalogCard"_s);
        auto *list = wide.find<PanelCard>(u"preferenceListCard"_s);
        // Equal top edges mean that the cards stand side by side. The layout may need a turn of
        // the event loop, so this is awaited.
        QTRY_VERIFY(catalog->geometry().top() == list->geometry().top());
        QVERIFY(catalog->width() > list->width());
        ui_testing::saveScreenshot(wide.page.get(), u"preference_counseling_fixture"_s);
    }
};

QTEST_MAIN(PreferenceCounselingPageTest)
#include "preference_counseling_page_test.moc"
