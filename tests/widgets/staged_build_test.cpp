#include "widgets/staged_build.h"

#include <QLabel>
#include <QPointer>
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
