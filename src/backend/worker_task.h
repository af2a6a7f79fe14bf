#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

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
