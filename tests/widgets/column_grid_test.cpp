/*
 * Checks two layouts by pure arithmetic on boxes of known size hints: a grid whose column count is
 * a function of the width, and a row that wraps its items. Each test compares heightForWidth with
 * a height worked out by hand, then applies setGeometry and reads the boxes' places. Nothing is
 * shown on screen, and the contents margins are set to zero so that the numbers hold.
 */
#include "widgets/column_grid.h"

#include <QTest>
#include <QWidget>

namespace {

// A box of fixed hint that lays nothing out itself.
class Box : public QWidget {
public:
    explicit Box(QSize hint, QWidget *parent) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Both limits belong to the wider layout: 900 gives three columns and 899 two, 600 gives two and
// 599 one.
int threeTwoOne(int width) { return width >= 900 ? 3 : (width >= 600 ? 2 : 1); }

} // namespace

class ColumnGridTest : public QObject {
    Q_OBJECT

private slots:
    // Five of the six boxes are shown, each 50 high with gaps of 10. Three columns need two rows,
    // 110 px; two columns need three, 170 px; one column needs five, 290 px.
    void cellsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("height");
        QTest::newRow("three columns, two rows") << 910 << 3 << 2 * 50 + 10;
        QTest::newRow("two columns, three rows") << 899 << 2 << 3 * 50 + 2 * 10;
        QTest::newRow("one column, one row per box") << 599 << 1 << 5 * 50 + 4 * 10;
    }
    void cellsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QWidget host;
        auto *layout = new ColumnGridLayout(threeTwoOne, 10, 900, &host);
        layout->setContentsMargins(0, 0, 0, 0);
        QList<Box *> boxes;
        for (int i = 0; i < 6; ++i) {
            boxes.append(new Box(QSize(100, 50), &host));
            layout->addWidget(boxes.last());
        }
        boxes.at(2)->hide(); // a hidden box takes no place
        QCOMPARE(layout->columnsAt(width), columns);
        QTEST(layout->heightForWidth(width), "height");
        layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width)));
        // At 910 a cell is (910 - 20) / 3 = 296.67 px, so a box in whole pixels may differ from it
        // by up to one.
        const double cell = (width - 10.0 * (columns - 1)) / columns;
        QVERIFY(qAbs(boxes.at(0)->width() - cell) <= 1);
        const QWidget *lastShown = boxes.at(5);
        // QRect::bottom() is the last row inside the rectangle, hence the - 1.
        QCOMPARE(lastShown->geometry().bottom(), layout->heightForWidth(width) - 1);
    }

    void flowRowsWrapAtTheirOwnWidth()
    {
        QWidget host;
        auto *layout = new FlowRowLayout(8, &host);
        layout->setContentsMargins(0, 0, 0, 0);
        QList<Box *> chips;
        for (int width : {80, 140, 90}) {
            chips.append(new Box(QSize(width, 30), &host));
            layout->addWidget(chips.last());
        }
        QCOMPARE(layout->heightForWidth(80 + 8 + 140 + 8 + 90), 30);
        // 80 + 8 + 140 = 228 fits into 300, but the third chip would end at 326, so it starts a
        // second row at 30 + 8 = 38.
        QCOMPARE(layout->heightForWidth(300), 30 + 8 + 30);
        layout->setGeometry(QRect(0, 0, 300, 68));
        QCOMPARE(chips.at(1)->geometry(), QRect(88, 0, 140, 30));
        QCOMPARE(chips.at(2)->geometry(), QRect(0, 38, 90, 30));
        QCOMPARE(layout->heightForWidth(100), 3 * 30 + 2 * 8); // a chip wider than the row gets the row
    }
};

QTEST_MAIN(ColumnGridTest)
#include "column_grid_test.moc"
