#include "widgets/gradual_delete.h"
#include "widgets/layout_support.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"

#include "support/ui_test_support.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A page in the way the module pages build: a label at once, then three parts, each a label that
// shows the page's current text ("text" changes through setText as setStudent changes a page).
class StagedPage : public QWidget {
public:
    explicit StagedPage(QWidget *parent = nullptr) : QWidget(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->addWidget(new QLabel(u"first"_s, this));
        build = new StagedBuild(this);
        for (int i = 0; i < 3; ++i) {
            build->add(
                [this, i] {
                    auto *part = new QLabel(this);
                    part->setObjectName(u"part%1"_s.arg(i));
                    m_layout->addWidget(part);
                    parts.append(part);
                    made.append(i);
                    if (onMade)
                        onMade(i);
                },
                [this, i] {
                    parts.at(i)->setText(text);
                    ++refreshes;
                });
        }
    }
    void setText(const QString &value)
    {
        text = value;
        build->refreshBuilt();
    }

    StagedBuild *build = nullptr;
    std::function<void(int)> onMade;
    QString text = u"a"_s;
    QList<QLabel *> parts;
    QList<int> made;
    int refreshes = 0;

private:
    QVBoxLayout *m_layout = nullptr;
};

// A bordered card with rounded corners, as the pages' cards are, that counts its paints.
class CountingCard : public QFrame {
public:
    CountingCard(const QString &text, QWidget *parent) : QFrame(parent)
    {
        setObjectName(u"card"_s);
        setStyleSheet(u"#card { background: #FFFFFF; border: 1px solid #94A3B8; border-radius: 12px; }"_s);
        auto *layout = new QVBoxLayout(this);
        // Room under the lines: a border left where the card used to end would show there.
        layout->setContentsMargins(12, 8, 12, 24);
        layout->addWidget(new QLabel(text, this));
    }
    int paints = 0;
    // Of the paints since the card last was painted whole, the largest share of it one covered.
    double largestPart = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        double area = 0;
        for (const QRect &part : event->region())
            area += double(part.width()) * part.height();
        largestPart = std::max(largestPart, area / (double(width()) * height()));
        QFrame::paintEvent(event);
    }
};

// A page under a scrolling surface, taller than the window shows, that grows a line at a time in a
// sideways scrolling area inside one of its cards.
struct GrowingPage {
    QWidget window;
    CountingCard *top = nullptr;
    CountingCard *growing = nullptr;
    CountingCard *sidewaysTop = nullptr;
    StagedBuild *build = nullptr;

    GrowingPage()
    {
        // The theme's rules for scroll areas: a styled, transparent ground.
        window.setStyleSheet(u"QScrollArea { background: transparent; border: none; }"
                             " QScrollArea > QWidget > QWidget { background: transparent; }"_s);
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        auto *surface = new ScrollSurface(body, &window);
        outer->addWidget(surface);
        top = new CountingCard(u"unchanged"_s, body);
        column->addWidget(top);
        growing = new CountingCard(u"growing"_s, body);
        repaintOnlyGrowthWithinEdge(growing, 14);
        auto *sideways = new HorizontalScrollArea(QMargins(0, 0, 0, 4), growing);
        auto *lines = new QWidget(sideways->content());
        auto *lineColumn = new QVBoxLayout(lines);
        lineColumn->setContentsMargins(0, 0, 0, 0);
        sidewaysTop = new CountingCard(u"unchanged, sideways"_s, lines);
        lineColumn->addWidget(sidewaysTop);
        sideways->setChild(lines);
        growing->layout()->addWidget(sideways);
        column->addWidget(growing);
        // Built as the weekly grid builds its week: its own build, under the page.
        build = new StagedBuild(lines);
        build->setOneStageATurn(true);
        for (int i = 0; i < 6; ++i)
            build->add([lines, lineColumn, i] { lineColumn->addWidget(new QLabel(u"line %1"_s.arg(i), lines)); });
        window.resize(420, 240);
    }
};

// A part of a page that a layout may squeeze (no minimum of its own), counting its changes of size.
class SqueezablePart : public QWidget {
public:
    SqueezablePart(int height, QWidget *parent) : QWidget(parent), m_height(height) {}
    QSize sizeHint() const override { return {200, m_height}; }
    // As wrapped text is: the height follows the width, which has the scroll surface size the page
    // by its height at the width it has.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return m_height; }
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *) override { ++resizes; }

private:
    int m_height;
};

} // namespace

class StagedBuildTest : public QObject {
    Q_OBJECT

private slots:
    void partsComeInOrderInLaterTurnsAndShowAtOnce()
    {
        StagedPage page;
        page.build->setOneStageATurn(true);
        QSignalSpy finished(page.build, &StagedBuild::finished);
        // What a part posts (a paint, a layout) is handled before the next part is made.
        QStringList order;
        for (int i = 0; i < 3; ++i)
            page.build->add([&order, &page, i] {
                order.append(u"made %1"_s.arg(i));
                QMetaObject::invokeMethod(&page, [&order, i] { order.append(u"posted %1"_s.arg(i)); },
                                          Qt::QueuedConnection);
            });
        page.show();
        QTRY_VERIFY(!page.build->isBuilding());
        QCOMPARE(page.made, (QList<int>{0, 1, 2}));
        QTRY_COMPARE(order, (QStringList{u"made 0"_s, u"posted 0"_s, u"made 1"_s, u"posted 1"_s, u"made 2"_s,
                                         u"posted 2"_s}));
        QCOMPARE(finished.size(), 1);
        // A part is shown by the turn that made it, not left to a later one.
        for (QLabel *part : page.parts)
            QVERIFY(part->isVisible());
    }

    void nothingIsMadeBeforeTheEventLoopTurns()
    {
        StagedPage page;
        QVERIFY(page.made.isEmpty());
        QVERIFY(page.build->isBuilding());
        StagedBuild::finishAll(&page);
        QCOMPARE(page.made, (QList<int>{0, 1, 2}));
        QVERIFY(!page.build->isBuilding());
    }

    void dataHandedInWhileBuildingReachesEveryPart()
    {
        StagedPage page;
        page.show();
        QTRY_VERIFY(!page.made.isEmpty());
        page.setText(u"b"_s);
        StagedBuild::finishAll(&page);
        for (QLabel *part : page.parts)
            QCOMPARE(part->text(), u"b"_s);
        // Each part refreshed once when made and once for every later change, never before it existed.
        const int before = page.refreshes;
        page.setText(u"c"_s);
        QCOMPARE(page.refreshes, before + 3);
    }

    void aPageDeletedWhileBuildingStops()
    {
        // Deleted the way the panel deletes a page it replaced: later, from the event loop.
        auto *page = new StagedPage;
        page->build->setOneStageATurn(true);
        QList<int> made;
        page->onMade = [page, &made](int i) {
            made.append(i);
            page->deleteLater();
        };
        const QPointer<StagedPage> alive(page);
        page->show();
        QTRY_VERIFY(!alive);
        QTest::qWait(50);
        QCOMPARE(made, QList<int>{0});
    }

    void aPageHiddenOnPurposeWaitsUntilShown()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *page = new StagedPage(&host);
        layout->addWidget(page);
        page->hide();
        host.show();
        QTest::qWait(50);
        QVERIFY(page->made.isEmpty());
        page->show();
        QTRY_VERIFY(!page->build->isBuilding());
        QCOMPARE(page->made.size(), 3);
    }

    // A part of a page is built by a widget deep inside it (the weekly grid builds the programme
    // page's later parts): hiding the page on purpose holds that build as well.
    void aBuildInsideAPageHiddenOnPurposeWaitsUntilThePageShows_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("a build of a widget the page holds") << 1;
        QTest::newRow("a build of a widget two levels down") << 2;
    }
    void aBuildInsideAPageHiddenOnPurposeWaitsUntilThePageShows()
    {
        QFETCH(int, depth);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *page = new QWidget(&host);
        layout->addWidget(page);
        QWidget *owner = page;
        for (int i = 0; i < depth; ++i) {
            auto *inner = new QWidget(owner);
            (new QVBoxLayout(owner))->addWidget(inner);
            owner = inner;
        }
        auto *build = new StagedBuild(owner);
        QList<int> made;
        for (int i = 0; i < 3; ++i)
            build->add([&made, i] { made.append(i); });
        page->hide();
        host.show();
        QTest::qWait(50);
        QVERIFY(made.isEmpty());
        page->show();
        QTRY_VERIFY(!build->isBuilding());
        QCOMPARE(made, (QList<int>{0, 1, 2}));
    }

    // The panel hides a page it replaced and deletes it a part per turn, the later parts first: a
    // build inside it that went on would reach parts already gone.
    void aPageDeletedAPartAtATimeMakesNoFurtherParts()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *page = new QWidget(&host);
        layout->addWidget(page);
        auto *grid = new QWidget(page);
        auto *below = new QLabel(page);
        auto *column = new QVBoxLayout(page);
        column->addWidget(grid);
        column->addWidget(below);
        auto *build = new StagedBuild(grid);
        build->setOneStageATurn(true);
        const QPointer<QLabel> shownBelow(below);
        int made = 0;
        bool reachedAGonePart = false;
        for (int i = 0; i < 8; ++i)
            build->add([&, i] {
                ++made;
                if (!shownBelow)
                    reachedAGonePart = true;
                else
                    shownBelow->setText(QString::number(i));
            });
        host.show();
        QTRY_VERIFY(made > 0);
        const int madeBefore = made;
        const QPointer<QWidget> alive(page);
        deleteGradually(page);
        QTRY_VERIFY(!alive);
        QVERIFY(!reachedAGonePart);
        QCOMPARE(made, madeBefore);
    }

    // Parts added below grow their containers, each container within the next; what stands above
    // them and did not change is not painted again, and what the window shows is what a fresh paint of it gives (nothing left
    // of an earlier size: the card that grew shows its border where it now ends).
    void partsAddedBelowRepaintOnlyWhatChanged()
    {
        GrowingPage page;
        page.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page.window));
        QTRY_VERIFY(page.top->paints > 0);
        const int topPaints = page.top->paints;
        const int sidewaysTopPaints = page.sidewaysTop->paints;
        const int growingPaints = page.growing->paints;
        page.growing->largestPart = 0;
        QTRY_VERIFY(!page.build->isBuilding());
        QTest::qWait(50);
        QCOMPARE(page.top->paints, topPaints);
        QCOMPARE(page.sidewaysTop->paints, sidewaysTopPaints);
        // The card that grew painted its new room and its moved bottom edge, never all of itself.
        QVERIFY(page.growing->paints > growingPaints);
        QVERIFY2(page.growing->largestPart < 0.6, qPrintable(QString::number(page.growing->largestPart)));

        QCOMPARE(ui_testing::stalePixels(page.window), QString());
    }

    // A part shown in a page's body while the page is on screen lays out every layout around it at
    // once, before the body has grown to take it; a part hidden leaves the body taller than it needs
    // until the body shrinks. The parts above keep their size and place all the while, instead of
    // being squeezed or handed the room and put back a moment later (each time repainting them and
    // all below).
    void aPartShownOrHiddenInAPageBodyMovesNothingAboveIt_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void aPartShownOrHiddenInAPageBodyMovesNothingAboveIt()
    {
        QFETCH(bool, show);
        QWidget window;
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *surface = new ScrollSurface(nullptr, &window);
        outer->addWidget(surface);
        auto *body = new QWidget(surface->content());
        QVBoxLayout *column = pageColumn(body, 10);
        auto *above = new SqueezablePart(150, body);
        column->addWidget(above);
        auto *holder = new QWidget(body);
        auto *inner = new QVBoxLayout(holder);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        auto *changing = new SqueezablePart(120, holder);
        changing->setVisible(!show);
        inner->addWidget(new SqueezablePart(40, holder));
        inner->addWidget(changing);
        column->addWidget(holder);
        surface->setChild(body);
        // The window holds the page before the change, not after.
        window.resize(320, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(20);
        const QRect before = above->geometry();
        const int resizesBefore = above->resizes;

        changing->setVisible(show);
        const int bodyHeight = 150 + 10 + 40 + (show ? 120 : 0);
        QTRY_COMPARE(body->height(), bodyHeight);
        QTest::qWait(20);
        QCOMPARE(above->resizes, resizesBefore);
        QCOMPARE(above->geometry(), before);
        QCOMPARE(holder->geometry(),
                 QRect(before.left(), before.bottom() + 1 + 10, before.width(), bodyHeight - 160));
        // The surface scrolls to all of it.
        QCOMPARE(surface->content()->height(), std::max(surface->viewport()->height(), 22 + bodyHeight + 22));
    }

    void aPartThatBuildsInStagesIsFinishedWithThePage()
    {
        StagedPage page;
        StagedPage *inner = nullptr;
        page.build->add([&] { inner = new StagedPage(&page); });
        StagedBuild::finishAll(&page);
        QVERIFY(inner);
        QCOMPARE(inner->made.size(), 3);
        QVERIFY(!inner->build->isBuilding());
    }
};

QTEST_MAIN(StagedBuildTest)
#include "staged_build_test.moc"
