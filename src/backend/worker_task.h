#pragma once

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Runs `work` on a thread of the global pool and completes, on the thread that awaits it, with the
// work's result; a failure of the work is rethrown there as it was thrown. Large answers are
// decoded and records read this way, so that the window keeps drawing meanwhile. The work must
// touch nothing that the awaiting thread may change while it runs.
template <class Work> QCoro::Task<std::invoke_result_t<Work &>> onWorkerThread(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    struct Outcome {
        std::shared_ptr<Result> value;
        std::exception_ptr error;
    };
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome out;
        try {
            out.value = std::make_shared<Result>(work());
        } catch (...) {
            out.error = std::current_exception();
        }
        return out;
    });
    const Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

// Hands pieces of data, given one after another on one thread, to a consumer on threads of the
// global pool, piece by piece in the order given, while more are still coming: an answer of many
// megabytes is read as it arrives, and never held whole. The consumer has `append(const
// QByteArray &)` and a `finish()` whose result finish() below completes with, on the thread that
// awaits it, after every piece; the first failure of either is rethrown there instead, and the
// pieces after it are dropped. No pool thread waits for a piece: a run of work starts when pieces
// come and ends when none is left.
template <class Consumer> class WorkerFeed {
public:
    using Result = decltype(std::declval<Consumer &>().finish());

    explicit WorkerFeed(Consumer consumer) : m_shared(std::make_shared<Shared>(std::move(consumer))) {}

    // The next piece; never after finish().
    void push(QByteArray piece)
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->pieces.push_back(std::move(piece));
        startLocked(m_shared);
    }

    // The pieces have ended: completes once the consumer has taken them all and finished.
    QCoro::Task<Result> finish()
    {
        const std::shared_ptr<Shared> shared = m_shared;
        QFuture<void> done = shared->done.future();
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->ended = true;
            startLocked(shared);
        }
        co_await done;
        if (shared->error)
            std::rethrow_exception(shared->error);
        co_return std::move(*shared->result);
    }

private:
    struct Shared {
        explicit Shared(Consumer made) : consumer(std::move(made)) { done.start(); }
        std::mutex mutex;
        std::vector<QByteArray> pieces;
        bool running = false;
        bool ended = false;
        // Touched only by the run of work under way.
        Consumer consumer;
        std::exception_ptr error;
        std::optional<Result> result;
        QPromise<void> done;
    };

    static void startLocked(const std::shared_ptr<Shared> &shared)
    {
        if (shared->running)
            return;
        shared->running = true;
        QThreadPool::globalInstance()->start([shared] { run(shared); });
    }

    static void run(const std::shared_ptr<Shared> &shared)
    {
        while (true) {
            std::vector<QByteArray> pieces;
            bool ended = false;
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                pieces.swap(shared->pieces);
                ended = shared->ended;
                if (pieces.empty() && !ended) {
                    shared->running = false;
                    return;
                }
            }
            for (QByteArray &piece : pieces) {
                if (shared->error)
                    break;
                try {
                    shared->consumer.append(std::move(piece));
                } catch (...) {
                    shared->error = std::current_exception();
                }
            }
            pieces.clear();
            if (!ended)
                continue;
            if (!shared->error) {
                try {
                    shared->result.emplace(shared->consumer.finish());
                } catch (...) {
                    shared->error = std::current_exception();
                }
            }
            // Stays running: nothing comes after the end.
            shared->done.finish();
            return;
        }
    }

    std::shared_ptr<Shared> m_shared;
};
