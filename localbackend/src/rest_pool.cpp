/*
 * Runs table requests on a fixed set of threads fed from one queue. submit appends a job under the
 * mutex and wakes a worker; the worker answers it outside the lock and posts the result to the
 * context's thread. The destructor raises the stop flag, wakes the workers and joins them.
 */
#include "rest_pool.h"

#include <QMetaObject>

#include <exception>
#include <utility>

RestPool::RestPool(std::string conninfo, int threads) : m_conninfo(std::move(conninfo))
{
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

RestPool::~RestPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void RestPool::submit(HttpCall call, QString table, RequestRole role, QObject *context,
                      std::function<void(HttpAnswer)> done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{std::move(call), std::move(table), std::move(role), context, std::move(done)});
    }
    m_wake.notify_one();
}

void RestPool::work()
{
    // The connection is made at the first request, on this thread, and kept.
    std::unique_ptr<RestService> service;
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // Stopping is tested before the queue, so jobs still waiting at shutdown are dropped
            // without a call to done.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        HttpAnswer answer;
        try {
            if (!service)
                service = std::make_unique<RestService>(m_conninfo);
            answer = service->handle(job.call, job.table, job.role);
        } catch (const PgError &error) {
            // The service is kept after a failure; its db() replaces a broken connection at the
            // next job.
            answer = answerForDatabaseError(error, job.role.role == "anon");
        } catch (const std::exception &error) {
            qWarning("request failed: %s", error.what());
            answer = HttpAnswer::restError(500, "XX000", "Internal server error");
        }
        // Queued, so done runs in the context's event loop and not on this worker.
        QMetaObject::invokeMethod(
            job.context, [done = std::move(job.done), answer = std::move(answer)] { done(answer); },
            Qt::QueuedConnection);
    }
}
