/*
 * Runs the resource library page and its editor dialog in real windows and checks the rows,
 * figures, filters and error texts. Most tests use a Driver, which plays the owner of the list:
 * the page hands over a complete new list after a change, and the Driver records it and passes it
 * back for display. The page builds its parts in stages, so pending stages have to be finished
 * before rows are read. Archive questions are answered from a script queued beforehand. Expected
 * numbers rest on the fixture library, with 15 built-in and 6 personal resources on display.
 */
#include "pages/resources/resource_editor_dialog.h"
#include "pages/resources/resource_library_page.h"
#include "pages/resources/resource_widgets.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/panel_card.h"
#include "widgets/staged_build.h"

#include "support/key_typing.h"
#include "support/resource_fixtures.h"
#include "support/ui_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace fixtures = resource_fixtures;

namespace {

// Members are destroyed in reverse order, so the page goes first, while the clock and the recorded
// lists still exist. The page's callback holds a pointer to this object, so a Driver has to stay
// where it was constructed.
struct Driver {
    FixedClock clock{fixtures::now()};
    // Holds one complete list per change. Its size therefore counts the saves and archivings that
    // went through, and an empty list proves that nothing was handed over.
    QList<QList<CoachResource>> handed;
    std::unique_ptr<ResourceLibraryPage> page;

    explicit Driver(QList<CoachResource> resources = fixtures::library(), QSize size = QSize(1366, 768))
    {
        page = std::make_unique<ResourceLibraryPage>(
            resources,
            [this](const QList<CoachResource> &list) {
                // The list is recorded before it is shown again, and the new rows are finished at
                // once, so a test that sees a new entry can read the matching page straight away.
                // The callback relies on page being set, which is the case only after
                // construction.
                handed.append(list);
                page->setResources(list);
                StagedBuild::finishAll(page.get());
            },
            nullptr, clock);
        page->resize(size);
        page->show();
        // Positions, visibility and grabbed pixels mean something only once the window is on
        // screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        StagedBuild::finishAll(page.get());
    }
    QString figure(const char *name) const { return page->metric(QString::fromLatin1(name))->value(); }
    // The order is total, built-in, personal, trial sets. For the fixture that reads 21, 15, 6 and
    // 2: the first is the sum of the next two, and trial sets are counted again inside it.
    QStringList figures() const
    {
        return {figure("totalMetric"), figure("builtInMetric"), figure("personalMetric"),
                figure("trialSetMetric")};
    }
    // Ids come in row order, so a comparison with a list checks the sorting as well as the
    // content.
    QStringList shownIds() const
    {
        // The rows a change brought are all made.
        StagedBuild::finishAll(page.get());
        QStringList out;
        for (ResourceLibraryRow *row : page->rows())
            out.append(row->resource().id);
        return out;
    }
    // The editor opens as a child of the page, possibly some event-loop turns after the request.
    // Callers check the pointer before they use it.
    ResourceEditorDialog *editor() const
    {
        return ui_testing::waitForShownChild<ResourceEditorDialog>(page.get());
    }
};

// Replaces the whole content, since the typed text overwrites the selection. An empty text has no
// keys to type and would leave the old content in place, so that case clears the field directly.
void fill(ResourceEditorDialog *editor, const char *name, const QString &text)
{
    auto *field = editor->findChild<QLineEdit *>(QString::fromLatin1(name));
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        field->clear();
    else
        key_typing::typeText(field, text);
}

QString errorOf(ResourceEditorDialog *editor, const char *name)
{
    auto *label = editor->findChild<QLabel *>(QString::fromLatin1(name));
    return label->isVisible() ? label->text() : u"<none>"_s;
}

// Goes through the button, so validation runs as it does for the coach. The editor may stay open
// afterwards, and tests that expect a refusal go on using the same pointer.
void save(ResourceEditorDialog *editor)
{
    QTest::mouseClick(editor->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
}

} // namespace

// Every test makes its own page from a fresh fixture list, so the tests do not depend on each
// other's changes.
class ResourceLibraryPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    // Scripted answers are shared by all choice dialogs and would otherwise carry over into the
    // next test.
    void cleanup() { ChoiceDialog::resetScript(); }

    void builtInRowsComeFirstAndCannotBeChanged()
    {
        Driver d;
        QCOMPARE(d.figures(), (QStringList{u"21"_s, u"15"_s, u"6"_s, u"2"_s}));
        QCOMPARE(d.page->listCard()->subtitle(), u"21 kaynak gösteriliyor"_s);
        const QList<ResourceLibraryRow *> rows = d.page->rows();
        QCOMPARE(rows.size(), 21);
        // Built-in resources fill the first 15 rows, indexes 0 to 14, and personal ones follow.
        for (int i = 0; i < 15; ++i) {
            QVERIFY(rows[i]->resource().isSystem);
            QCOMPARE(rows[i]->findChild<ResourceMetaTag *>(u"sourceTag"_s)->text(), u"Vestrel Kataloğu"_s);
            // findChild also finds hidden widgets, so this proves that a built-in row has no edit
            // button at all, not merely one out of sight.
            QVERIFY(!rows[i]->findChild<QToolButton *>(u"editResourceButton"_s));
            QVERIFY(!rows[i]->findChild<QToolButton *>(u"archiveResourceButton"_s));
        }
        ResourceLibraryRow *own = d.page->row(u"personal-paragraf"_s);
        QCOMPARE(own->findChild<ResourceMetaTag *>(u"sourceTag"_s)->text(), u"Kişisel"_s);
        QCOMPARE(own->findChild<QToolButton *>(u"editResourceButton"_s)->toolTip(), u"Kaynağı düzenle"_s);
        QCOMPARE(own->findChild<QToolButton *>(u"archiveResourceButton"_s)->toolTip(), u"Kaynağı arşivle"_s);
        QCOMPARE(own->findChild<ElidedLabel *>(u"resourceFacts"_s)->text(),
                 u"Arı Yayıncılık · Soru Bankası · 2026 baskı"_s);
        QCOMPARE(own->findChild<ElidedLabel *>(u"resourceExamLesson"_s)->text(), u"TYT · Türkçe"_s);
        QCOMPARE(own->findChild<ResourceMetaTag *>(u"totalTag"_s)->text(), u"60 test"_s);
        QCOMPARE(d.page->row(u"personal-video"_s)->findChild<ResourceMetaTag *>(u"totalTag"_s)->text(),
                 u"Toplam belirtilmedi"_s);
        // Built-in and personal rows keep the same columns.
        QCOMPARE(rows[0]->findChild<QWidget *>(u"resourceExamLesson"_s)->x(),
                 own->findChild<QWidget *>(u"resourceExamLesson"_s)->x());
        QVERIFY(!d.page->row(u"personal-eski"_s));
        QTRY_VERIFY(d.page->filtersInOneRow());
        ui_testing::saveScreenshot(d.page.get(), u"resource_library_1366"_s);
    }

    // A type of -1 selects the entry that leaves the type unfiltered, and "Tümü" does the same for
    // the exam. The last row picks an exam that no resource has, to reach the empty state.
    void searchAndFiltersLeaveTheFigures_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fizik finds the lesson Fizik")
            << u"fizik"_s << u"Tümü"_s << -1
            << QStringList{u"meb-dort-dortluk-ayt-fizik"_s, u"meb-dort-dortluk-tyt-fizik"_s};
        QTest::newRow("KPSS") << QString() << u"KPSS"_s << -1 << QStringList{u"personal-kpss"_s};
        QTest::newRow("trial sets") << QString() << u"Tümü"_s << int(CoachResourceType::trialSet)
                                    << QStringList{u"personal-lgs"_s, u"personal-deneme"_s};
        QTest::newRow("Diğer has no resource") << QString() << u"Diğer"_s << -1 << QStringList();
    }
    // Each row sets search, exam and type together, so the shown ids are what passes all three.
    void searchAndFiltersLeaveTheFigures()
    {
        QFETCH(QString, search);
        QFETCH(QString, exam);
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        Driver d;
        if (!search.isEmpty())
            key_typing::typeText(d.page->findChild<QLineEdit *>(u"librarySearch"_s), search);
        auto *examBox = d.page->findChild<QComboBox *>(u"examFilter"_s);
        // Both filters are set by looking up an entry, by text here and by stored value below. An
        // entry that is not found gives -1 and would empty the box instead of filtering.
        examBox->setCurrentIndex(examBox->findText(exam));
        auto *typeBox = d.page->findChild<QComboBox *>(u"typeFilter"_s);
        typeBox->setCurrentIndex(typeBox->findData(type));
        QCOMPARE(d.shownIds(), shown);
        QCOMPARE(d.page->listCard()->subtitle(), QString::number(shown.size()) + u" kaynak gösteriliyor"_s);
        // The figures describe the whole library, whereas the subtitle counts the rows on show. A
        // search for "fizik" gives a subtitle of 2 while the total remains 21.
        QCOMPARE(d.figures(), (QStringList{u"21"_s, u"15"_s, u"6"_s, u"2"_s}));
        auto *empty = d.page->findChild<QWidget *>(u"libraryEmpty"_s);
        // Ties the empty notice to the expected list in both directions: it must appear without
        // results and stay hidden with them.
        QCOMPARE(empty->isVisible(), shown.isEmpty());
    }

    // Each row but the first has a line above it. The rows are marked again whenever the list
    // changes; a mark that stays repaints nothing, and a row that comes first loses its line on
    // screen too.
    void rowLinesFollowTheListAndRepaintOnlyWhenTheyChange()
    {
        Driver d;
        // The first paints of the rows are done.
        QTest::qWait(20);
        // Counting starts after the wait, so the rows' first paints are not included.
        ui_testing::PaintCounter paints(d.page->rows());
        // An equal list is handed in, so the rows have nothing new to show. Events are processed
        // before the count is read, because a requested repaint is only carried out then.
        d.page->setResources(fixtures::library());
        StagedBuild::finishAll(d.page.get());
        QCoreApplication::processEvents();
        QCOMPARE(paints.count(), 0);

        key_typing::typeText(d.page->findChild<QLineEdit *>(u"librarySearch"_s), u"fizik"_s);
        QCOMPARE(d.shownIds(), (QStringList{u"meb-dort-dortluk-ayt-fizik"_s, u"meb-dort-dortluk-tyt-fizik"_s}));
        QCoreApplication::processEvents();
        QCOMPARE(ui_testing::stalePixels(*d.page), QString());
        const QList<ResourceLibraryRow *> rows = d.page->rows();
        const QRgb line = appColors().border.rgb();
        // Samples the topmost pixel halfway across a row, where the separating line would be. The
        // first row must not have the border colour there, and the second must.
        QVERIFY(rows[0]->grab().toImage().pixel(rows[0]->width() / 2, 0) != line);
        QCOMPARE(rows[1]->grab().toImage().pixel(rows[1]->width() / 2, 0), line);
    }

    // No event loop runs between construction and the first checks, so the later stages cannot
    // have happened yet.
    void theFiguresAndTheCardBodyComeLater()
    {
        ResourceLibraryPage page(fixtures::library(), {});
        // At first the banner and the card's title; the figures and the filters come in later turns.
        QVERIFY(!page.findChild<QWidget *>(u"libraryMetrics"_s));
        QVERIFY(!page.findChild<QLineEdit *>(u"librarySearch"_s));
        QVERIFY(page.rows().isEmpty());
        QVERIFY(!page.row(u"personal-kpss"_s));
        // A list handed in meanwhile is the one their parts show.
        QList<CoachResource> fewer = fixtures::library();
        fewer.removeLast();
        // This arrives before the figures exist. The total checked below is that of the shortened
        // list, so a stage must not work from the list given to the constructor.
        page.setResources(fewer);
        // A filter chosen before the filters are made has them made at once.
        page.selectExam(u"KPSS"_s);
        QCOMPARE(page.findChild<QComboBox *>(u"examFilter"_s)->currentText(), u"KPSS"_s);
        StagedBuild::finishAll(&page);
        // The two counts differ on purpose: the metric covers every resource handed in, while the
        // subtitle and the rows cover only those left by the KPSS filter.
        QCOMPARE(page.metric(u"totalMetric"_s)->value(), QString::number(fewer.size()));
        QCOMPARE(page.listCard()->subtitle(), QString::number(page.visibleResources().size()) + u" kaynak gösteriliyor"_s);
        QCOMPARE(page.rows().size(), page.visibleResources().size());
    }

    // Under a widget with a style sheet of its own, as the panel is, a combo box made elsewhere and
    // moved into its place takes its look again and makes its drop-down list with it: the filters
    // are made in place and have no list until the coach opens one.
    void theFiltersMakeNoDropDownListBeforeOpened()
    {
        QWidget panel;
        panel.setStyleSheet(u"QWidget#panel { background: #F1F5F9; }"_s);
        panel.setObjectName(u"panel"_s);
        // The panel is the parent and deletes the page, hence the plain pointer.
        auto *page = new ResourceLibraryPage(fixtures::library(), {}, &panel);
        panel.resize(1366, 768);
        page->resize(panel.size());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        StagedBuild::finishAll(page);
        const QList<QComboBox *> filters = page->findChildren<QComboBox *>();
        QCOMPARE(filters.size(), 2);
        // Looking for the view as a child does not create it, whereas asking the combo box for its
        // view would. This check therefore has to come before the call to view() below.
        for (QComboBox *filter : filters)
            QVERIFY2(!filter->findChild<QAbstractItemView *>(), qPrintable(filter->objectName()));
        // Opened, it lists every choice.
        QComboBox *exam = page->findChild<QComboBox *>(u"examFilter"_s);
        // Calling view() creates the list on demand, which stands in for opening the box.
        QCOMPARE(exam->view()->model()->rowCount(), exam->count());
    }

    void archivingAPersonalTrialSetAsksFirst()
    {
        Driver d;
        // Three questions follow, answered in this order: choice 0, dismissed without a choice,
        // choice 1. Only the last one archives.
        ChoiceDialog::scriptAnswers({0, std::nullopt, 1});
        ResourceLibraryRow *row = d.page->row(u"personal-deneme"_s);
        QTest::mouseClick(row->findChild<QToolButton *>(u"archiveResourceButton"_s), Qt::LeftButton);
        QTRY_COMPARE(ChoiceDialog::askedTitles().size(), 1);
        QCOMPARE(ChoiceDialog::askedTitles().first(), u"Kaynağı arşivle"_s);
        QCOMPARE(ChoiceDialog::askedTexts().first(),
                 u"TYT Genel Deneme Seti kişisel kütüphaneden arşivlensin mi?"_s);
        d.page->archive(row->resource());
        QTRY_COMPARE(ChoiceDialog::askedTitles().size(), 2);
        // Something that must not happen cannot be waited for, so the event loop gets a short time
        // in which an unwanted hand-over would arrive.
        QTest::qWait(20);
        QVERIFY(d.handed.isEmpty());
        // The row pointer is still usable, because the two refusals left the list and so the rows
        // unchanged.
        d.page->archive(row->resource());
        QTRY_COMPARE(d.handed.size(), 1);
        const QList<CoachResource> list = d.handed.last();
        QCOMPARE(list.size(), fixtures::library().size());
        // Compares entry by entry with a fresh fixture: archiving sets one flag and neither
        // removes the resource, nor moves it, nor touches another.
        for (qsizetype i = 0; i < list.size(); ++i) {
            CoachResource expected = fixtures::library()[i];
            if (expected.id == u"personal-deneme"_s)
                expected.archived = true;
            QCOMPARE(list[i], expected);
        }
        // One personal trial set has gone from view, so three figures drop by one: total 21 to 20,
        // personal 6 to 5, trial sets 2 to 1. The built-in count stays at 15.
        QCOMPARE(d.figures(), (QStringList{u"20"_s, u"15"_s, u"5"_s, u"1"_s}));
        QCOMPARE(d.page->listCard()->subtitle(), u"20 kaynak gösteriliyor"_s);
        QVERIFY(!d.page->row(u"personal-deneme"_s));
    }

    // Goes from a refused save to an accepted one in the same editor, so the errors of the first
    // attempt must not block the second.
    void aNewResourceIsValidatedAndAppended()
    {
        Driver d;
        QTest::mouseClick(d.page->findChild<QPushButton *>(u"newResourceButton"_s), Qt::LeftButton);
        ResourceEditorDialog *editor = d.editor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), u"Yeni Kaynak"_s);
        QCOMPARE(editor->width(), ResourceEditorDialog::kWidth);
        // Required fields are still empty here, but no error may show before the first save.
        QCOMPARE(errorOf(editor, "nameError"), u"<none>"_s);
        fill(editor, "totalField", u"abc"_s);
        fill(editor, "editionField", u"-3"_s);
        // One save reports all five problems together, three for empty required fields and two for
        // values that are not positive numbers.
        save(editor);
        QCOMPARE(errorOf(editor, "nameError"), u"Bu alan zorunludur."_s);
        QCOMPARE(errorOf(editor, "publisherError"), u"Bu alan zorunludur."_s);
        QCOMPARE(errorOf(editor, "lessonError"), u"Bu alan zorunludur."_s);
        QCOMPARE(errorOf(editor, "totalError"), u"Pozitif sayı yazın."_s);
        QCOMPARE(errorOf(editor, "editionError"), u"Pozitif sayı yazın."_s);
        ui_testing::saveScreenshot(editor, u"resource_editor_errors"_s);
        QVERIFY(editor->isVisible());

        fill(editor, "nameField", u"Çözümlü Geometri"_s);
        fill(editor, "publisherField", u"Karekök"_s);
        fill(editor, "lessonField", u"Geometri"_s);
        // Total and edition are optional. Emptying them removes the bad values and makes the input
        // acceptable, and the total is then saved as absent rather than as zero.
        fill(editor, "totalField", QString());
        fill(editor, "editionField", QString());
        auto *type = editor->findChild<QComboBox *>(u"typeField"_s);
        type->setCurrentIndex(type->findText(u"Deneme Seti"_s));
        save(editor);
        QTRY_COMPARE(d.handed.size(), 1);
        // A new resource goes to the end of the list, so the last entry of the last hand-over is
        // the one just made.
        const CoachResource added = d.handed.last().last();
        QVERIFY(added.id.startsWith(u"personal-"_s));
        bool digits = false;
        // The prefix "personal-" is nine characters long, so everything from index 9 on has to
        // read as a number.
        added.id.mid(9).toLongLong(&digits);
        QVERIFY(digits);
        QVERIFY(!added.isSystem);
        QCOMPARE(added.type, CoachResourceType::trialSet);
        QVERIFY(!added.totalUnits);
        QCOMPARE(d.page->row(added.id)->findChild<ResourceMetaTag *>(u"totalTag"_s)->text(),
                 u"Toplam belirtilmedi"_s);
        // The new entry is personal and a trial set, so total, personal and trial sets each rise
        // by one, to 22, 7 and 3.
        QCOMPARE(d.figures(), (QStringList{u"22"_s, u"15"_s, u"7"_s, u"3"_s}));
    }

    void aDuplicateKeepsTheEditorOpenWithItsInput()
    {
        Driver d;
        auto task = d.page->openEditor();
        ResourceEditorDialog *editor = d.editor();
        QVERIFY(editor);
        const CoachResource builtIn = builtInResources().first();
        // The copy differs in leading spaces and capitals, and the publisher below in case and a
        // trailing space. It must still count as a duplicate. QString::toUpper ignores the locale
        // and turns i into I, not into the Turkish İ, so the comparison has to cope with that too.
        fill(editor, "nameField", u"  "_s + builtIn.name.toUpper());
        fill(editor, "publisherField", u"millî eğitim bakanlığı "_s);
        fill(editor, "lessonField", u"Biyoloji"_s);
        save(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(errorOf(editor, "duplicateError"), u"Bu kaynak ve baskı yılı kütüphanede zaten var."_s);
        // The refused save must leave the coach's input in place, so that one field can be
        // corrected without typing the rest again.
        QCOMPARE(editor->findChild<QLineEdit *>(u"lessonField"_s)->text(), u"Biyoloji"_s);
        ui_testing::saveScreenshot(editor, u"resource_editor_duplicate"_s);
        QTest::qWait(20);
        QVERIFY(d.handed.isEmpty());
        // The same with an edition year the built-in resource lacks is accepted.
        fill(editor, "editionField", u"2026"_s);
        save(editor);
        QTRY_COMPARE(d.handed.size(), 1);
        // Only the edition year changed since the refused save, so the year alone decides that
        // this is a different resource.
        QCOMPARE(d.handed.last().last().editionYear, std::optional<int>(2026));
    }

    void editingUnchangedKeepsTheResourceAndAnUnknownExam()
    {
        QList<CoachResource> resources = fixtures::library();
        // Index 16 is the resource with the id personal-deneme, whose edit button is clicked
        // below. The two have to go together if the fixture's order changes.
        resources[16].examType = u"YDS"_s;
        Driver d(resources);
        QTest::mouseClick(
            d.page->row(u"personal-deneme"_s)->findChild<QToolButton *>(u"editResourceButton"_s),
            Qt::LeftButton);
        ResourceEditorDialog *editor = d.editor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), u"Kaynağı Düzenle"_s);
        auto *exam = editor->findChild<QComboBox *>(u"examField"_s);
        // The resource's own exam is among the six choices although it is not a usual one. Without
        // it the box would show another exam, and saving would silently change the resource.
        QCOMPARE(exam->count(), 6);
        QCOMPARE(exam->currentText(), u"YDS"_s);
        QCOMPARE(editor->findChild<QLineEdit *>(u"totalField"_s)->text(), u"12"_s);
        save(editor);
        QTRY_COMPARE(d.handed.size(), 1);
        // Saving without an edit still hands over a list, and it must equal the original in every
        // resource and in order.
        QCOMPARE(d.handed.last(), resources);
    }

    void narrowFiltersStack()
    {
        Driver d(fixtures::library(), QSize(700, 700));
        QTRY_VERIFY(!d.page->filtersInOneRow());
        auto *search = d.page->findChild<QLineEdit *>(u"librarySearch"_s);
        auto *exam = d.page->findChild<QComboBox *>(u"examFilter"_s);
        // The two widgets may have different parents, so both positions are converted to page
        // coordinates. The exam filter has to start below the bottom edge of the search field, not
        // just lower than its top.
        QVERIFY(exam->mapTo(d.page.get(), QPoint()).y() >
                search->mapTo(d.page.get(), QPoint()).y() + search->height());
        ui_testing::saveScreenshot(d.page.get(), u"resource_library_700"_s);
    }

    // Uses markup in both name and publisher, since either one reaches a label.
    void namesAreShownAsPlainText()
    {
        QList<CoachResource> resources = fixtures::library();
        resources.append(fixtures::personal(u"personal-html"_s, u"<b>Kalın</b> & Co"_s, u"<i>Yayın</i>"_s,
                                            u"TYT"_s, u"Türkçe"_s, CoachResourceType::other,
                                            CoachResourceUnit::test, 5));
        Driver d(resources);
        ResourceLibraryRow *row = d.page->row(u"personal-html"_s);
        QCOMPARE(row->findChild<ElidedLabel *>(u"resourceName"_s)->text(), u"<b>Kalın</b> & Co"_s);
        // By default a QLabel guesses from its text whether to render it as rich text, so a name
        // with tags would lose them and appear bold. Each label with text must therefore be set to
        // plain text explicitly; empty ones have nothing to misread.
        for (QLabel *label : row->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Makes no comparison of its own; it saves a picture of the page at a large window size for
    // viewing by eye.
    void widePicture()
    {
        Driver d(fixtures::library(), QSize(1920, 1080));
        ui_testing::saveScreenshot(d.page.get(), u"resource_library_1920"_s);
    }
};

// This macro defines main(), so the file has to be built as a test program of its own and cannot
// be linked with another that uses it.
QTEST_MAIN(ResourceLibraryPageTest)
#include "resource_library_page_test.moc"
