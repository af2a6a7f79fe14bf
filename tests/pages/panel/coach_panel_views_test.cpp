/*
 * Shows the empty-students view at two content sizes and checks that its card gives the wrapped
 * subtitle and the title their full height. The subtitle is checked twice, by its geometry and by
 * the lines really painted, because a tall enough label alone does not prove that its text can be
 * read.
 */
#include "pages/panel/coach_panel_views.h"
#include "widgets/panel_card.h"

#include "support/ui_test_support.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;


class CoachPanelViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void theEmptyStateCardShowsItsWholeSubtitle_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the content beside the sidebar at 1366 x 768") << QSize(1080, 694);
        QTest::newRow("the content at 1920 x 1080") << QSize(1634, 1006);
    }
    void theEmptyStateCardShowsItsWholeSubtitle()
    {
        QFETCH(QSize, size);
        EmptyStudents empty({});
        empty.resize(size);
        empty.show();
        QVERIFY(QTest::qWaitForWindowExposed(&empty));
        auto *card = empty.findChild<PanelCard *>(u"emptyStudentsCard"_s);
        auto *subtitle = card->findChild<QLabel *>(u"panelCardSubtitle"_s);
        auto *title = card->findChild<QLabel *>(u"panelCardTitle"_s);
        ui_testing::saveScreenshot(&empty, u"empty_students_%1"_s.arg(size.width()));
        QTRY_VERIFY(subtitle->height() >= subtitle->heightForWidth(subtitle->width()));
        const QFontMetrics metrics(subtitle->font());
        // The wrapped height over the line spacing gives the line count: 40 pixels at a spacing of
        // 20 make 2 lines, so two separate bands of ink must be painted. A cut or overlapping line
        // would change that count.
        const int lines = metrics.boundingRect(QRect(0, 0, subtitle->width(), 10'000), Qt::TextWordWrap, subtitle->text())
                              .height() / metrics.lineSpacing();
        QCOMPARE(ui_testing::inkBands(ui_testing::paintedOnWhite(*subtitle)), lines);
        QVERIFY(title->height() >= title->heightForWidth(title->width()));
    }
};

QTEST_MAIN(CoachPanelViewsTest)
#include "coach_panel_views_test.moc"
