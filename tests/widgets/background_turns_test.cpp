#include "widgets/background_turns.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTest>

#include <QMap>

#include <algorithm>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Counts the passes of the event loop, to tell which job ran in which turn.
struct PassCounter {
    int passes = 0;
    QMetaObject::Connection connection;
    PassCounter()
    {
        connection = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                      [this] { ++passes; });
    }
    ~PassCounter() { QObject::disconnect(connection); }
};

// A job of `steps` steps of `stepMs` each, doing steps while the turn has time; notes the pass of
// every step.
struct Job {
    QString name;
    int steps;
    int stepMs;
    QList<int> passes;
};

void post(QObject *owner, Job &job, const PassCounter &counter, QStringList &order)
{
    background_turns::post(owner, [&job, &counter, &order] {
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(job.stepMs));
            job.passes.append(counter.passes);
            order.append(job.name);
        } while (job.passes.size() < job.steps && background_turns::hasTime());
        return job.passes.size() < job.steps;
    });
}

} // namespace

class BackgroundTurnsTest : public QObject {
    Q_OBJECT

private slots:
    void jobsFallingDueTogetherShareOneTurnsBudget()
    {
        PassCounter counter;
        QObject owner;
        QStringList order;
        // Each step takes more than the turn's budget: one step of one job a turn.
        Job a{u"a"_s, 3, background_turns::kTurnBudgetMs + 1, {}};
        Job b{u"b"_s, 3, background_turns::kTurnBudgetMs + 1, {}};
        post(&owner, a, counter, order);
        post(&owner, b, counter, order);
        QTRY_COMPARE(a.passes.size() + b.passes.size(), 6);
        // Taking turns, the one that waited longest first.
        QCOMPARE(order, (QStringList{u"a"_s, u"b"_s, u"a"_s, u"b"_s, u"a"_s, u"b"_s}));
        QList<int> all = a.passes + b.passes;
        std::sort(all.begin(), all.end());
        QVERIFY2(std::adjacent_find(all.begin(), all.end()) == all.end(), "two steps ran in one turn");
    }

    // A turn that took more than half the budget leaves the next job to the next pass: the two
    // together would end the pass over its budget, before the redraw of what they changed.
    void aJobAfterOneThatTookHalfTheBudgetWaitsForTheNextPass()
    {
        PassCounter counter;
        QObject owner;
        QStringList order;
        const int stepMs = background_turns::kTurnBudgetMs / 2 + 1;
        Job a{u"a"_s, 1, stepMs, {}};
        Job b{u"b"_s, 1, stepMs, {}};
        Job c{u"c"_s, 1, stepMs, {}};
        post(&owner, a, counter, order);
        post(&owner, b, counter, order);
        post(&owner, c, counter, order);
        QTRY_COMPARE(order.size(), 3);
        QCOMPARE(order, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QVERIFY(a.passes[0] < b.passes[0]);
        QVERIFY(b.passes[0] < c.passes[0]);
    }

    void shortStepsFillATurnAndTheTurnEndsWithinItsBudget()
    {
        PassCounter counter;
        QObject owner;
        QStringList order;
        Job small{u"s"_s, 40, 1, {}};
        post(&owner, small, counter, order);
        QTRY_COMPARE(small.passes.size(), 40);
        // Several steps a turn, never much more than the budget's worth.
        QMap<int, int> perTurn;
        for (int pass : std::as_const(small.passes))
            ++perTurn[pass];
        int most = 0;
        for (int steps : std::as_const(perTurn))
            most = std::max(most, steps);
        QVERIFY2(most >= 2, "one step a turn");
        QVERIFY2(most <= background_turns::kTurnBudgetMs + 1, qPrintable(u"%1 steps in a turn"_s.arg(most)));
        QVERIFY(perTurn.size() >= 40 / (background_turns::kTurnBudgetMs + 1));
    }

    // The window about to draw much anew: the pass asked in and the next run no turn, and a turn
    // under way stops after the job that asked.
    void aYieldLeavesThePassesOfTheRedrawWithoutTurns()
    {
        PassCounter counter;
        QObject owner;
        QList<int> ran;
        int yieldedIn = -1;
        background_turns::post(&owner, [&] {
            ran.append(counter.passes);
            if (ran.size() == 2) {
                yieldedIn = counter.passes;
                background_turns::yieldToRedraw();
                // The turn under way has no more time for anyone.
                if (background_turns::hasTime())
                    ran.append(-1);
            }
            return ran.size() < 4;
        });
        QTRY_COMPARE(ran.size(), 4);
        QVERIFY(!ran.contains(-1));
        QCOMPARE(ran.at(1), yieldedIn);
        QVERIFY2(ran.at(2) >= yieldedIn + 2, qPrintable(u"a turn in pass %1 after a yield in %2"_s.arg(ran.at(2)).arg(yieldedIn)));
        QCOMPARE(ran.at(3), ran.at(2) + 1);
    }

    // A piece of work that took a while is taken to take as long again: a turn runs it again only
    // when that still fits its budget; outside a turn everything fits.
    void aTurnHasNoTimeForAPieceThatWouldRunOverItsBudget()
    {
        QObject owner;
        const qint64 budgetNs = qint64(background_turns::kTurnBudgetMs) * 1'000'000;
        QVERIFY(background_turns::hasTimeFor(budgetNs * 10));
        QList<bool> fits;
        background_turns::post(&owner, [&] {
            fits.append(background_turns::hasTimeFor(0) == background_turns::hasTime());
            fits.append(!background_turns::hasTimeFor(budgetNs));
            return false;
        });
        QTRY_COMPARE(fits.size(), 2);
        QCOMPARE(fits, (QList<bool>{true, true}));
    }

    // A pass has room for a piece of work when the piece and the paint after it (a turn's budget)
    // still fit a frame beside what the pass spent already.
    void aPassHasRoomForWorkThatFitsAFrameWithItsPaint()
    {
        QObject owner;
        const qint64 budgetNs = qint64(background_turns::kTurnBudgetMs) * 1'000'000;
        const qint64 frameNs = 16'000'000;
        QList<bool> room;
        background_turns::post(&owner, [&] {
            room.append(background_turns::passHasRoomFor(budgetNs));
            room.append(!background_turns::passHasRoomFor(frameNs - budgetNs));
            QElapsedTimer spent;
            spent.start();
            while (spent.nsecsElapsed() < budgetNs / 2)
                std::this_thread::yield();
            room.append(!background_turns::passHasRoomFor(frameNs - budgetNs - budgetNs / 2));
            return false;
        });
        QTRY_COMPARE(room.size(), 3);
        QCOMPARE(room, (QList<bool>{true, true, true}));
    }

    // What a turn posts runs in the next pass, before the timers that fell due during the turn: a
    // redraw posted meanwhile waits for a pass of its own instead of making one long stretch with
    // the turn, however short the turn was.
    void aTurnInThePassBeforeLeavesThisPassNoRoom_data()
    {
        QTest::addColumn<int>("turnUs");
        QTest::newRow("a short turn") << 300;
        QTest::newRow("a turn over the budget") << (background_turns::kTurnBudgetMs + 1) * 1000;
    }

    void aTurnInThePassBeforeLeavesThisPassNoRoom()
    {
        QFETCH(int, turnUs);
        PassCounter counter;
        QObject owner;
        int turnPass = -1;
        int postedPass = -1;
        bool roomAfterTurn = true;
        bool roomLater = false;
        background_turns::post(&owner, [&] {
            turnPass = counter.passes;
            QMetaObject::invokeMethod(
                &owner,
                [&] {
                    postedPass = counter.passes;
                    roomAfterTurn = background_turns::passHasRoom();
                    QMetaObject::invokeMethod(
                        &owner, [&] { roomLater = background_turns::passHasRoom(); }, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
            QElapsedTimer spent;
            spent.start();
            while (spent.nsecsElapsed() < qint64(turnUs) * 1000)
                std::this_thread::yield();
            return false;
        });
        QTRY_VERIFY(roomLater);
        QCOMPARE(postedPass, turnPass + 1);
        QVERIFY2(!roomAfterTurn, "the pass after a turn had room for a redraw");
    }

    void aJobEndsWithItsOwnerAndPostingOutsideATurnRunsLater()
    {
        auto owner = std::make_unique<QObject>();
        int runs = 0;
        background_turns::post(owner.get(), [&runs] {
            ++runs;
            return true;
        });
        // Outside a turn there is all the time there is; the job waits for the loop.
        QVERIFY(background_turns::hasTime());
        QCOMPARE(runs, 0);
        QTRY_VERIFY(runs >= 2);
        owner.reset();
        const int before = runs;
        QTest::qWait(30);
        QCOMPARE(runs, before);
    }
};

QTEST_MAIN(BackgroundTurnsTest)
#include "background_turns_test.moc"
