#pragma once

#include "rest_service.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Table requests answered side by side, as the hosted service answers them from a pool of
// database connections: a few worker threads, each with a RestService (and so a connection) of its
// own, take the requests in the order they came. A client that sends several requests together
// (the store's child-table reads and writes) then waits for the slowest, not for their sum.
class RestPool {
public:
    RestPool(std::string conninfo, int threads);
    ~RestPool();
    RestPool(const RestPool &) = delete;
    RestPool &operator=(const RestPool &) = delete;

    // Answers the request on a worker and hands the answer to `done` on `context`'s thread.
    // `context` must outlive the pool. A failure the service lets through is answered 500.
    void submit(HttpCall call, QString table, RequestRole role, QObject *context, std::function<void(HttpAnswer)> done);

private:
    struct Job {
        HttpCall call;
        QString table;
        RequestRole role;
        QObject *context = nullptr;
        std::function<void(HttpAnswer)> done;
    };

    void work();

    std::string m_conninfo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
