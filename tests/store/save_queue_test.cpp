/*
 * Runs a SaveQueue on a real event loop and checks the order in which its writes start, its
 * retries, its signals and the bool that each caller gets back. scriptedWrite builds writes that
 * sleep, then fail or finish, and note each step in a Log shared with the test, which reads it
 * once the awaited tasks are done. Every test makes its own queue and log, so no state passes
 * between tests. The retry waits pass in real time: a write that uses up its three attempts takes
 * about a second.
 */
#include "store/save_queue.h"

#include "support/async_support.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// What the writes of one test did, in order: "<label> start", "<label> end" or "<label> failed".
struct Log {
    QStringList events;
    // Milliseconds on `clock`, one entry per attempt here and one per failed attempt in failTimes.
    // With a single write in the log, startTimes[i + 1] - failTimes[i] is therefore the wait after
    // failed attempt i.
    QList<qint64> startTimes;
    QList<qint64> failTimes;
    QElapsedTimer clock;
    Log() { clock.start(); }
};

// A write labelled `label` that takes a moment, as a request does, and fails its first `failures`
// attempts.
SaveQueue::Write scriptedWrite(std::shared_ptr<Log> log, QString label, int failures = 0)
{
    // The count is shared by every call of the returned write, so it carries over from one attempt
    // to the next and into a later retryUnsaved(). A plain captured int would need a mutable
    // lambda and would start afresh in each copy.
    auto remaining = std::make_shared<int>(failures);
    return [log, label, remaining]() -> QCoro::Task<> {
        // The coroutine is a lambda without captures that takes its state as parameters.
        // Parameters are copied into the coroutine frame, while captures stay in the lambda object
        // and would dangle if that object went away during the sleep.
        return [](std::shared_ptr<Log> log, QString label, std::shared_ptr<int> remaining) -> QCoro::Task<> {
            log->events.append(label + u" start"_s);
            log->startTimes.append(log->clock.elapsed());
            // Suspends the write, so control returns to the test and more writes can be enqueued
            // while this one is still running.
            co_await QCoro::sleepFor(20ms);
            if (*remaining > 0) {
                --*remaining;
                log->events.append(label + u" failed"_s);
                log->failTimes.append(log->clock.elapsed());
                // The task keeps the exception and rethrows it to whoever awaits it, which is how
                // a failure leaves the write.
                throw std::runtime_error("write refused");
            }
            log->events.append(label + u" end"_s);
        }(log, label, remaining);
    };
}

QStringList starts(const Log &log)
{
    QStringList out;
    for (const QString &event : log.events)
        if (event.endsWith(u" start"_s))
            out.append(event.chopped(6));
    return out;
}

} // namespace

class SaveQueueTest : public QObject {
    Q_OBJECT

private slots:
    void writesRunOneAtATimeInCallOrderEvenWhileTheFirstRetries()
    {
        SaveQueue queue;
        auto log = std::make_shared<Log>();
        QCoro::Task<bool> note = queue.enqueue(u"students"_s, scriptedWrite(log, u"note"_s, 1));
        QCoro::Task<bool> appointment = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"appointment"_s));
        QCoro::Task<bool> progress = queue.enqueue(u"resourceProgress"_s, scriptedWrite(log, u"progress"_s));
        // The last write is awaited first. The other two have finished by then, and their tasks
        // still hold their results.
        QVERIFY(testing_support::await(std::move(progress)));
        QVERIFY(testing_support::await(std::move(note)));
        QVERIFY(testing_support::await(std::move(appointment)));
        QCOMPARE(log->events, QStringList({u"note start"_s, u"note failed"_s, u"note start"_s, u"note end"_s,
                                           u"appointment start"_s, u"appointment end"_s, u"progress start"_s,
                                           u"progress end"_s}));
    }

    void aWriteThatFailsTwiceThenSucceedsShowsNothingAndWaited300And700()
    {
        SaveQueue queue;
        QSignalSpy failed(&queue, &SaveQueue::writeFailed);
        auto log = std::make_shared<Log>();
        QVERIFY(testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"w"_s, 2))));
        QCOMPARE(failed.count(), 0);
        QVERIFY(!queue.hasUnsaved());
        QCOMPARE(log->startTimes.size(), 3);
        const qint64 firstWait = log->startTimes[1] - log->failTimes[0];
        const qint64 secondWait = log->startTimes[2] - log->failTimes[1];
        // The 150 ms above each wait leaves room for late timers on a loaded machine.
        QVERIFY2(firstWait >= 300 && firstWait < 450, qPrintable(QString::number(firstWait)));
        QVERIFY2(secondWait >= 700 && secondWait < 850, qPrintable(QString::number(secondWait)));
    }

    void aWriteThatFailsThreeTimesReportsOnceAndStaysUnsaved()
    {
        SaveQueue queue;
        QSignalSpy failed(&queue, &SaveQueue::writeFailed);
        QSignalSpy unsaved(&queue, &SaveQueue::unsavedChanged);
        auto log = std::make_shared<Log>();
        // Five failures are more than the queue's attempts, so it is the queue that stops, not the
        // script that runs out of failures.
        QVERIFY(!testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"w"_s, 5))));
        QCOMPARE(starts(*log).size(), SaveQueue::kAttempts);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), u"students"_s);
        // The second argument is false for a write that a caller enqueued and true for one started
        // by retryUnsaved().
        QCOMPARE(failed.at(0).at(1).toBool(), false);
        QVERIFY(queue.hasUnsaved());
        QCOMPARE(queue.unsavedCollections(), QStringList{u"students"_s});
        QCOMPARE(unsaved.count(), 1);
        QVERIFY(!queue.isBusy());
    }

    void aFailedWriteDoesNotStopTheNextOne()
    {
        SaveQueue queue;
        auto log = std::make_shared<Log>();
        QCoro::Task<bool> first = queue.enqueue(u"students"_s, scriptedWrite(log, u"first"_s, 3));
        QCoro::Task<bool> second = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"second"_s));
        QVERIFY(!testing_support::await(std::move(first)));
        QVERIFY(testing_support::await(std::move(second)));
        QCOMPARE(queue.unsavedCollections(), QStringList{u"students"_s});
    }

    void theNextWriteOfAnUnsavedCollectionClearsTheMark()
    {
        SaveQueue queue;
        auto log = std::make_shared<Log>();
        QVERIFY(!testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"failing"_s, 3))));
        // A second marked collection shows that a successful write clears only its own
        // collection's mark.
        QVERIFY(!testing_support::await(queue.enqueue(u"appointments"_s, scriptedWrite(log, u"other"_s, 3))));
        QVERIFY(testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"later"_s))));
        QCOMPARE(queue.unsavedCollections(), QStringList{u"appointments"_s});
    }

    void retryUnsavedWritesTheFailedCollectionAgainInTheBackground()
    {
        SaveQueue queue;
        QSignalSpy failed(&queue, &SaveQueue::writeFailed);
        auto log = std::make_shared<Log>();
        // Fails its three tries, then its retry fails three more, then it goes through.
        QVERIFY(!testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"w"_s, 6))));
        queue.retryUnsaved();
        QVERIFY(queue.isBusy());
        testing_support::await(queue.whenIdle());
        QCOMPARE(failed.count(), 2);
        QCOMPARE(failed.at(1).at(1).toBool(), true);
        QVERIFY(queue.hasUnsaved());
        // The write is kept after a failed retry too, so it can be run again without being
        // enqueued anew.
        queue.retryUnsaved();
        testing_support::await(queue.whenIdle());
        QVERIFY(!queue.hasUnsaved());
        QCOMPARE(log->events.last(), u"w end"_s);
        QCOMPARE(starts(*log).size(), 7);
    }

    void aWaitingWriteIsReplacedByALaterWriteOfItsCollectionInItsPlace()
    {
        SaveQueue queue;
        auto log = std::make_shared<Log>();
        QCoro::Task<bool> running = queue.enqueue(u"students"_s, scriptedWrite(log, u"students 1"_s));
        QCoro::Task<bool> appointments1 = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"appointments 1"_s));
        // From here the waiting list goes from [appointments 1] to [appointments 1, students 2],
        // then [appointments 1, students 3], then [appointments 2, students 3].
        QCoro::Task<bool> students2 = queue.enqueue(u"students"_s, scriptedWrite(log, u"students 2"_s));
        QCoro::Task<bool> students3 = queue.enqueue(u"students"_s, scriptedWrite(log, u"students 3"_s));
        QCoro::Task<bool> appointments2 = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"appointments 2"_s));
        // The caller of a replaced write gets the result of the write that took its place.
        QVERIFY(testing_support::await(std::move(students2)));
        QVERIFY(testing_support::await(std::move(students3)));
        QVERIFY(testing_support::await(std::move(appointments1)));
        QVERIFY(testing_support::await(std::move(appointments2)));
        QVERIFY(testing_support::await(std::move(running)));
        // The running write is never replaced; the waiting ones keep the order of the collections.
        QCOMPARE(starts(*log), QStringList({u"students 1"_s, u"appointments 2"_s, u"students 3"_s}));
    }

    void callersOfAReplacedWriteLearnWhenTheReplacingWriteFails()
    {
        SaveQueue queue;
        auto log = std::make_shared<Log>();
        QCoro::Task<bool> running = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"a"_s));
        QCoro::Task<bool> replaced = queue.enqueue(u"students"_s, scriptedWrite(log, u"s1"_s));
        QCoro::Task<bool> replacing = queue.enqueue(u"students"_s, scriptedWrite(log, u"s2"_s, 3));
        QVERIFY(!testing_support::await(std::move(replaced)));
        QVERIFY(!testing_support::await(std::move(replacing)));
        QVERIFY(testing_support::await(std::move(running)));
    }

    void closingDropsWaitingWritesAndRunsNothingMore()
    {
        SaveQueue queue;
        QSignalSpy failures(&queue, &SaveQueue::writeFailed);
        auto log = std::make_shared<Log>();
        QCoro::Task<bool> running = queue.enqueue(u"students"_s, scriptedWrite(log, u"running"_s, 1));
        QCoro::Task<bool> waiting = queue.enqueue(u"appointments"_s, scriptedWrite(log, u"waiting"_s));
        // Shorter than the write's 20 ms sleep, so close() arrives in the middle of the first
        // attempt.
        QTest::qWait(5);
        queue.close();
        QVERIFY(!testing_support::await(std::move(waiting)));
        // The running write is not tried again after its failure.
        QVERIFY(!testing_support::await(std::move(running)));
        QVERIFY(!testing_support::await(queue.enqueue(u"resources"_s, scriptedWrite(log, u"late"_s))));
        // Gives a waiting or late write time to log a start, if one were still to run.
        QTest::qWait(50);
        QCOMPARE(starts(*log), QStringList{u"running"_s});
        QVERIFY(queue.hasUnsaved());
        // After sign-out nobody is told that a change was not saved.
        QCOMPARE(failures.count(), 0);
    }

    void aWriteRunsOnlyWhileTheSessionCheckHolds()
    {
        SaveQueue queue;
        bool sameCoach = true;
        // The flag is captured by reference, so changing the local variable changes the answer
        // without setting the check again.
        queue.setSessionCheck([&sameCoach] { return sameCoach; });
        auto log = std::make_shared<Log>();
        QVERIFY(testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"mine"_s))));
        sameCoach = false;
        // The write yields false and logs no start, so the check is asked before the write is
        // called.
        QVERIFY(!testing_support::await(queue.enqueue(u"students"_s, scriptedWrite(log, u"after the switch"_s))));
        QCOMPARE(starts(*log), QStringList{u"mine"_s});
    }

    void destroyingTheQueueWhileAWriteRunsIsSafe()
    {
        auto log = std::make_shared<Log>();
        // Declared outside the block so that the task outlives the queue it came from.
        std::optional<QCoro::Task<bool>> waiting;
        {
            SaveQueue queue;
            QCoro::Task<bool> running = queue.enqueue(u"students"_s, scriptedWrite(log, u"running"_s));
            // Destroying an unfinished QCoro task does not cancel its coroutine, so the running
            // write still reaches its end.
            Q_UNUSED(running);
            waiting.emplace(queue.enqueue(u"appointments"_s, scriptedWrite(log, u"waiting"_s)));
        }
        QVERIFY(!testing_support::await(std::move(*waiting)));
        // Longer than the 20 ms sleep, so the event loop can finish the running write before the
        // log is compared.
        QTest::qWait(60);
        QCOMPARE(log->events, QStringList({u"running start"_s, u"running end"_s}));
    }

    void busyAndIdle()
    {
        SaveQueue queue;
        QSignalSpy busy(&queue, &SaveQueue::busyChanged);
        QVERIFY(!queue.isBusy());
        // An idle queue that has had no write must let this await finish, or the test would hang
        // here.
        testing_support::await(queue.whenIdle());
        auto log = std::make_shared<Log>();
        queue.post(u"students"_s, scriptedWrite(log, u"a"_s));
        queue.post(u"appointments"_s, scriptedWrite(log, u"b"_s));
        QVERIFY(queue.isBusy());
        testing_support::await(queue.whenIdle());
        QVERIFY(!queue.isBusy());
        QCOMPARE(starts(*log), QStringList({u"a"_s, u"b"_s}));
        // One change to busy and one back to idle; going from the first write to the second emits
        // nothing.
        QCOMPARE(busy.count(), 2);
    }
};

// Supplies a QCoreApplication, whose event loop the timers need, without a GUI. The moc include
// below is required because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(SaveQueueTest)
#include "save_queue_test.moc"
