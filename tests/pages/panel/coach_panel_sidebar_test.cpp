#include "pages/panel/coach_panel_sidebar.h"
#include "widgets/attention_badge.h"

#include "support/panel_fixtures.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QRect inSidebar(const QWidget *widget, const QWidget *sidebar)
{
    return QRect(widget->mapTo(sidebar, QPoint(0, 0)), widget->size());
}

// `students` students, each shown and with `attention` items waiting, the first one selected.
StudentSidebarInputs listOf(int students, int attention)
{
    StudentSidebarInputs inputs;
    for (int i = 0; i < students; ++i) {
        inputs.students.append(panel_fixtures::student(u"s%1"_s.arg(i), u"Öğrenci %1"_s.arg(i)));
        inputs.attentionCounts.append(attention);
        inputs.shown.append(true);
    }
    inputs.totalCount = students;
    inputs.selectedStudentId = u"s0"_s;
    return inputs;
}

} // namespace

class CoachPanelSidebarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void theTilesLineUpWithTheButtonAndKeepTheirBadgesInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shortWindow");
        QTest::addColumn<int>("students");
        QTest::newRow("three students in a tall window") << QSize(286, 1000) << false << 3;
        QTest::newRow("three students in a short window") << QSize(252, 700) << true << 3;
        QTest::newRow("a list long enough to scroll") << QSize(286, 800) << false << 20;
    }
    void theTilesLineUpWithTheButtonAndKeepTheirBadgesInView()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shortWindow);
        QFETCH(int, students);

        StudentSidebar sidebar({});
        StudentSidebarInputs inputs = listOf(students, 12);
        inputs.shortWindow = shortWindow;
        sidebar.setInputs(inputs);
        sidebar.resize(size);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        QTRY_VERIFY(!sidebar.isFillingList());
        QTRY_COMPARE(sidebar.tiles().size(), students);
        ui_testing::saveScreenshot(&sidebar, u"sidebar_%1_%2"_s.arg(size.height()).arg(students));

        const QRect button = inSidebar(sidebar.findChild<QPushButton *>(u"addStudentButton"_s), &sidebar);
        const QRect search = inSidebar(sidebar.searchField(), &sidebar);
        QCOMPARE(search.right(), button.right());
        auto *scroll = sidebar.findChild<QScrollArea *>(u"studentList"_s);
        const QRect viewport = inSidebar(scroll->viewport(), &sidebar);
        const bool scrolls = scroll->verticalScrollBar()->isVisible();
        QCOMPARE(scrolls, students > 10);

        for (StudentTile *tile : sidebar.tiles()) {
            const QRect box = inSidebar(tile->findChild<QFrame *>(u"studentTileBox"_s), &sidebar);
            QCOMPARE(box.left(), button.left());
            if (scrolls)
                QVERIFY(box.right() < button.right());
            else
                QCOMPARE(box.right(), button.right());
            // Nothing of a tile lies under the scroll bar or outside the list's view.
            QVERIFY(inSidebar(tile, &sidebar).right() <= viewport.right());
        }
        const QRect badge = inSidebar(sidebar.tiles().first()->badge(), &sidebar);
        QVERIFY(sidebar.tiles().first()->badge()->isVisible());
        QVERIFY2(viewport.contains(badge), qPrintable(u"badge %1,%2 %3x%4"_s.arg(badge.x()).arg(badge.y())
                                                          .arg(badge.width()).arg(badge.height())));
        QVERIFY(badge.right() < sidebar.width() - 1);

        // The search keeps its size and place when it takes the focus and when it gives it back:
        // the focused border is thicker and its padding thinner by as much.
        QApplication::setActiveWindow(&sidebar);
        sidebar.searchField()->setFocus();
        QTRY_VERIFY(sidebar.searchField()->hasFocus());
        QCOMPARE(sidebar.searchField()->sizeHint().height(), search.height());
        QApplication::processEvents();
        QCOMPARE(inSidebar(sidebar.searchField(), &sidebar), search);
        sidebar.searchField()->clearFocus();
        QApplication::processEvents();
        QCOMPARE(inSidebar(sidebar.searchField(), &sidebar), search);
    }

    // A redraw that comes while the background turns are still making the tiles of a long list
    // makes none itself (it would add a turn's work to its own frame), yet brings the tiles made
    // so far in line with it; the turns then make the rest as the redraw wants them.
    void aRedrawDuringTheFillLeavesTheNewTilesToTheTurns()
    {
        StudentSidebar sidebar({});
        constexpr int kStudents = 200;
        StudentSidebarInputs inputs = listOf(kStudents, 0);
        inputs.selectedStudentId = u"s1"_s;
        sidebar.resize(286, 800);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        sidebar.setInputs(inputs);
        QVERIFY(sidebar.isFillingList());
        const qsizetype made = sidebar.findChildren<StudentTile *>().size();
        QVERIFY(made > 0 && made < kStudents);

        // The selection moves to the first student, whose tile is always among those made, however
        // few the first turn made.
        inputs.selectedStudentId = u"s0"_s;
        inputs.attentionCounts[0] = 3;
        sidebar.setInputs(inputs);
        QCOMPARE(sidebar.findChildren<StudentTile *>().size(), made);
        QVERIFY(sidebar.isFillingList());
        for (StudentTile *tile : sidebar.findChildren<StudentTile *>())
            QCOMPARE(tile->isSelected(), tile->studentId() == u"s0"_s);

        QTRY_VERIFY(!sidebar.isFillingList());
        QCOMPARE(sidebar.tiles().size(), kStudents);
        QCOMPARE(sidebar.tiles().at(0)->studentId(), u"s0"_s);
        QVERIFY(sidebar.tiles().at(0)->isSelected());
        QVERIFY(!sidebar.tiles().at(1)->isSelected());
    }

    // The list grows a few tiles a turn, and the tiles already shown are not all painted again at
    // every growth (a few are: when the list gets its scroll bar and they a narrower width, when a
    // tile comes under them), so all the growths together paint them fewer times than there are
    // tiles; what the window shows at the end is what a fresh paint of it shows.
    void aFillingListPaintsOnlyTheNewTiles()
    {
        StudentSidebar sidebar({});
        constexpr int kStudents = 120;
        sidebar.resize(286, 800);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        sidebar.setInputs(listOf(kStudents, 1));
        QVERIFY(sidebar.isFillingList());
        // The first tiles' own first paint.
        QTest::qWait(20);
        const QList<StudentTile *> first = sidebar.findChildren<StudentTile *>();
        QVERIFY(!first.isEmpty());
        ui_testing::PaintCounter paints(first);
        QTRY_VERIFY(!sidebar.isFillingList());
        QCOMPARE(sidebar.tiles().size(), kStudents);
        QCoreApplication::processEvents();
        QVERIFY2(paints.count() < kStudents, qPrintable(u"%1 paints of %2 tiles"_s.arg(paints.count()).arg(first.size())));
        QCOMPARE(ui_testing::stalePixels(sidebar), QString());
    }

    // The list draws what each tile's box and badge would draw on their own: the badge a red pill,
    // the box a soft shadow just under it.
    void aTileShowsARedBadgeAndItsBoxCastsAShadow()
    {
        StudentSidebar sidebar({});
        StudentSidebarInputs inputs;
        for (int i = 0; i < 3; ++i) {
            inputs.students.append(panel_fixtures::student(u"s%1"_s.arg(i), u"Öğrenci %1"_s.arg(i)));
            inputs.attentionCounts.append(i == 2 ? 3 : 0);
            inputs.shown.append(true);
        }
        inputs.totalCount = 3;
        sidebar.setInputs(inputs);
        sidebar.resize(286, 900);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        QTRY_COMPARE(sidebar.tiles().size(), 3);
        const QImage shown = sidebar.grab().toImage();

        StudentTile *last = sidebar.tiles().last();
        const QRect badge = inSidebar(last->badge(), &sidebar);
        const QColor pill = shown.pixelColor(badge.left() + 4, badge.center().y());
        QVERIFY2(pill.red() > 180 && pill.green() < 80 && pill.blue() < 80, qPrintable(pill.name()));

        const QRect box = inSidebar(last->findChild<QFrame *>(u"studentTileBox"_s), &sidebar);
        const QColor underBox = shown.pixelColor(box.center().x(), box.bottom() + 2);
        const QColor belowShadow = shown.pixelColor(box.center().x(), box.bottom() + 16);
        QVERIFY2(underBox.lightness() < belowShadow.lightness(),
                 qPrintable(underBox.name() + u" under the box, "_s + belowShadow.name() + u" below"_s));
    }
};

QTEST_MAIN(CoachPanelSidebarTest)
#include "coach_panel_sidebar_test.moc"
