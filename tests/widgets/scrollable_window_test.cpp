/*
 * Turns the mouse wheel over a scrolling window that sits inside a longer scrolling page, and
 * checks which of the two moves. Each test builds a fresh Page, sends synthetic wheel or mouse
 * events to a chosen viewport or scroll bar, and reads the vertical scroll bar offsets afterwards.
 * The page has room to scroll in these tests, so a page offset of 0 means the turn was kept from
 * it, not that it had nowhere to go.
 */
#include "widgets/scroll_surface.h"
#include "widgets/scrollable_window.h"

#include "support/ui_test_support.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A page body taller than its view holding one window of `rows` rows of 40 pixels.
struct Page {
    QWidget host;
    ScrollSurface *surface = nullptr;
    ScrollableWindow *window = nullptr;

    explicit Page(int rows)
    {
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        for (int i = 0; i < rows; ++i) {
            auto *row = new QWidget;
            row->setFixedHeight(40);
            column->addWidget(row);
        }
        auto *body = new QWidget;
        auto *bodyColumn = new QVBoxLayout(body);
        auto *above = new QWidget;
        above->setFixedHeight(200);
        bodyColumn->addWidget(above);
        window = new ScrollableWindow(300, list);
        bodyColumn->addWidget(window);
        auto *below = new QWidget;
        // With the 200 above, the body is at least 1100 high in a host of 500, so the page can
        // scroll however small the window is.
        below->setFixedHeight(900);
        bodyColumn->addWidget(below);
        surface = new ScrollSurface(body);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(surface);
        host.resize(600, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    int pageOffset() const { return surface->verticalScrollBar()->value(); }
    int windowOffset() const { return window->verticalScrollBar()->value(); }

    // One wheel notch (down when `notches` is negative, as a wheel turned towards the user).
    static void wheel(QWidget *target, int notches)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so offsets can be compared without waiting. QApplication
        // hands an ignored wheel event on to the parent widgets, which is how a turn the window
        // lets go would reach the page.
        QApplication::sendEvent(target, &event);
    }
};

} // namespace

class ScrollableWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void wheelMovesOnlyTheWindowAndStopsAtItsEnd()
    {
        Page page(30);
        QWidget *viewport = page.window->viewport();
        Page::wheel(viewport, -1);
        QCOMPARE(page.windowOffset(), ScrollableWindow::kWheelStep);
        QCOMPARE(page.pageOffset(), 0);

        // A step larger than what is left stops exactly at the end; further turns move nothing.
        Page::wheel(viewport, -100);
        QCOMPARE(page.windowOffset(), page.window->verticalScrollBar()->maximum());
        Page::wheel(viewport, -1);
        // The scroll bar is a separate target from the viewport, so a turn over it at the end has
        // to be held as well.
        Page::wheel(page.window->verticalScrollBar(), -1);
        QCOMPARE(page.windowOffset(), page.window->verticalScrollBar()->maximum());
        QCOMPARE(page.pageOffset(), 0);
    }

    void wheelOverFittingContentMovesNothing()
    {
        // Three rows need 120 pixels plus spacing, which fits in 300; the turn must still not pass
        // to the page.
        Page page(3);
        Page::wheel(page.window->viewport(), -1);
        QCOMPARE(page.windowOffset(), 0);
        QCOMPARE(page.pageOffset(), 0);
    }

    void wheelOutsideTheWindowScrollsThePage()
    {
        Page page(30);
        Page::wheel(page.surface->viewport(), -1);
        QVERIFY(page.pageOffset() > 0);
        QCOMPARE(page.windowOffset(), 0);
    }

    void draggingTheContentDoesNotMoveIt()
    {
        Page page(30);
        QWidget *viewport = page.window->viewport();
        // A drag 230 pixels upwards, which would show as an offset if the content followed the
        // pointer.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(50, 250));
        QTest::mouseMove(viewport, QPoint(50, 20));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, 20));
        QCOMPARE(page.windowOffset(), 0);
        QCOMPARE(page.window->height(), 300);
        QVERIFY(page.window->verticalScrollBar()->isVisible());
    }
};

QTEST_MAIN(ScrollableWindowTest)
#include "scrollable_window_test.moc"
