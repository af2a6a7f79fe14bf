#include "store/save_queue.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <coroutine>
#include <deque>
#include <utility>
#include <vector>

namespace {

// The end of one queued write (or of the queue's busy spell) that any number of coroutines await.
// Waiters resume in the order they began to wait.
struct Completion {
    bool done = false;
    bool ok = false;
    std::vector<std::coroutine_handle<>> waiters;

    void finish(bool result)
    {
        if (done)
            return;
        done = true;
        ok = result;
        const auto resumed = std::exchange(waiters, {});
        for (std::coroutine_handle<> waiter : resumed)
            waiter.resume();
    }
};

struct CompletionAwaiter {
    std::shared_ptr<Completion> completion;

    bool await_ready() const noexcept { return completion->done; }
    void await_suspend(std::coroutine_handle<> waiter) { completion->waiters.push_back(waiter); }
    bool await_resume() const noexcept { return completion->ok; }
};

struct Entry {
    QString collection;
    SaveQueue::Write write;
    std::shared_ptr<Completion> completion;
    bool background = false;
};

struct UnsavedWrite {
    QString collection;
    SaveQueue::Write write;
};

} // namespace

// What the running chain needs; it outlives the queue object while a write is still on its way.
struct SaveQueue::Shared {
    QPointer<SaveQueue> owner;
    std::deque<Entry> pending;
    std::vector<UnsavedWrite> unsaved;
    std::function<bool()> sessionCheck;
    std::shared_ptr<Completion> idle = std::make_shared<Completion>();
    bool running = false;
    bool retrying = false;
    bool closed = false;

    bool busy() const { return running || !pending.empty(); }

    UnsavedWrite *unsavedOf(const QString &collection)
    {
        for (UnsavedWrite &item : unsaved)
            if (item.collection == collection)
                return &item;
        return nullptr;
    }

    void setUnsaved(const QString &collection, const SaveQueue::Write *write)
    {
        const bool before = !unsaved.empty();
        if (write) {
            if (UnsavedWrite *item = unsavedOf(collection))
                item->write = *write;
            else
                unsaved.push_back({collection, *write});
        } else {
            std::erase_if(unsaved, [&](const UnsavedWrite &item) { return item.collection == collection; });
        }
        const bool after = !unsaved.empty();
        if (before != after && owner)
            emit owner->unsavedChanged(after);
    }

    void setRetrying(bool value)
    {
        if (retrying == value)
            return;
        retrying = value;
        if (owner)
            emit owner->retryingChanged(value);
    }

    void setRunning(bool value)
    {
        const bool before = busy();
        running = value;
        notifyBusy(before);
    }

    void notifyBusy(bool before)
    {
        const bool after = busy();
        if (before == after)
            return;
        if (owner)
            emit owner->busyChanged(after);
        if (!after)
            std::exchange(idle, std::make_shared<Completion>())->finish(true);
    }
};

namespace {

bool sessionAllows(const SaveQueue::Shared &shared)
{
    return !shared.sessionCheck || shared.sessionCheck();
}

// The waits between tries are exact: a coarse timer may end up to 5 % early.
QCoro::Task<> waitExactly(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(duration);
    co_await timer;
}

QCoro::Task<bool> runWithRetries(std::shared_ptr<SaveQueue::Shared> shared, SaveQueue::Write write)
{
    const std::chrono::milliseconds waits[] = {SaveQueue::kFirstRetryWait, SaveQueue::kSecondRetryWait};
    for (int attempt = 0; attempt < SaveQueue::kAttempts; ++attempt) {
        if (attempt > 0) {
            co_await waitExactly(waits[attempt - 1]);
            if (shared->closed)
                co_return false;
        }
        if (!sessionAllows(*shared))
            co_return false;
        try {
            co_await write();
            co_return true;
        } catch (...) {
            // The write is tried again; what failed is not shown to the coach, only that the
            // change is not in the cloud yet.
            shared->setRetrying(true);
        }
    }
    co_return false;
}

// Runs the queued writes one after another until none is left. One chain runs at a time.
QCoro::Task<> pump(std::shared_ptr<SaveQueue::Shared> shared)
{
    shared->setRunning(true);
    while (!shared->pending.empty() && !shared->closed) {
        Entry entry = std::move(shared->pending.front());
        shared->pending.pop_front();
        const bool saved = co_await runWithRetries(shared, entry.write);
        // Writes of one collection run in the order they were made, so the last one to end holds
        // the newest state: it clears the mark, or becomes the write that retryUnsaved repeats.
        shared->setUnsaved(entry.collection, saved ? nullptr : &entry.write);
        shared->setRetrying(false);
        if (!saved && !shared->closed && shared->owner)
            emit shared->owner->writeFailed(entry.collection, entry.background);
        entry.completion->finish(saved);
    }
    shared->setRunning(false);
}

std::shared_ptr<Completion> schedule(const std::shared_ptr<SaveQueue::Shared> &shared, QString collection,
                                     SaveQueue::Write write, bool background)
{
    if (shared->closed) {
        auto refused = std::make_shared<Completion>();
        refused->finish(false);
        return refused;
    }
    for (Entry &entry : shared->pending) {
        if (entry.collection == collection) {
            entry.write = std::move(write);
            entry.background = entry.background && background;
            return entry.completion;
        }
    }
    const bool before = shared->busy();
    shared->pending.push_back({std::move(collection), std::move(write), std::make_shared<Completion>(), background});
    std::shared_ptr<Completion> completion = shared->pending.back().completion;
    shared->notifyBusy(before);
    if (!shared->running) {
        // The chain detaches and lives on its own until the queue runs empty.
        QCoro::Task<> chain = pump(shared);
        Q_UNUSED(chain);
    }
    return completion;
}

} // namespace

SaveQueue::SaveQueue(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

SaveQueue::~SaveQueue()
{
    close();
}

QCoro::Task<bool> SaveQueue::enqueue(QString collection, Write write)
{
    // A named awaiter: GCC 12 destroys a temporary awaiter of a co_await expression twice.
    CompletionAwaiter awaiter{schedule(m_shared, std::move(collection), std::move(write), false)};
    const bool saved = co_await awaiter;
    co_return saved;
}

void SaveQueue::post(QString collection, Write write)
{
    schedule(m_shared, std::move(collection), std::move(write), false);
}

void SaveQueue::retryUnsaved()
{
    const std::vector<UnsavedWrite> unsaved = m_shared->unsaved;
    for (const UnsavedWrite &item : unsaved) {
        const bool waiting = std::any_of(m_shared->pending.begin(), m_shared->pending.end(),
                                         [&](const Entry &entry) { return entry.collection == item.collection; });
        if (!waiting)
            schedule(m_shared, item.collection, item.write, true);
    }
}

void SaveQueue::setSessionCheck(std::function<bool()> check)
{
    m_shared->sessionCheck = std::move(check);
}

void SaveQueue::close()
{
    if (m_shared->closed)
        return;
    const bool before = m_shared->busy();
    m_shared->closed = true;
    std::deque<Entry> dropped = std::exchange(m_shared->pending, {});
    for (Entry &entry : dropped)
        m_shared->setUnsaved(entry.collection, &entry.write);
    m_shared->notifyBusy(before);
    for (Entry &entry : dropped)
        entry.completion->finish(false);
}

bool SaveQueue::isClosed() const
{
    return m_shared->closed;
}

bool SaveQueue::isBusy() const
{
    return m_shared->busy();
}

bool SaveQueue::isRetrying() const
{
    return m_shared->retrying;
}

bool SaveQueue::hasUnsaved() const
{
    return !m_shared->unsaved.empty();
}

QStringList SaveQueue::unsavedCollections() const
{
    QStringList out;
    for (const UnsavedWrite &item : m_shared->unsaved)
        out.append(item.collection);
    return out;
}

QCoro::Task<> SaveQueue::whenIdle()
{
    if (!m_shared->busy() || m_shared->closed)
        co_return;
    CompletionAwaiter awaiter{m_shared->idle};
    co_await awaiter;
}
