#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// The one chain of cloud writes of a signed-in coach. Each write carries one whole collection
// ("students", "appointments" ...) as it stood when the change was made, so a later write of a
// collection holds every earlier change of it.
//
// - Writes run one at a time, in the order they were queued. A write is tried up to three times,
//   with waits of 300 ms and 700 ms between the tries.
// - A queued write that has not started yet is replaced by a later write of the same collection,
//   in its place in the queue: the order between collections stays, and a burst of edits of one
//   collection costs one rewrite, not one per edit.
// - A write that still fails leaves its collection unsaved; the next write of that collection, or
//   retryUnsaved(), writes it again.
// - Once closed, nothing that has not started runs any more (a queue belongs to one coach's
//   session); a running write is not retried.
class SaveQueue : public QObject {
    Q_OBJECT

public:
    using Write = std::function<QCoro::Task<>()>;

    static constexpr std::chrono::milliseconds kFirstRetryWait{300};
    static constexpr std::chrono::milliseconds kSecondRetryWait{700};
    static constexpr int kAttempts = 3;

    explicit SaveQueue(QObject *parent = nullptr);
    // Closes the queue.
    ~SaveQueue() override;

    // Queues a write of `collection` and completes when that collection's write (this one, or the
    // later one that replaced it) has ended: true when the cloud holds it, false when it still
    // failed or was dropped. Never throws.
    QCoro::Task<bool> enqueue(QString collection, Write write);
    // The same, for callers that do not wait: failures are reported through writeFailed only.
    void post(QString collection, Write write);

    // Queues once more the last failed write of every unsaved collection that has no write
    // waiting. Failures of these writes are reported with `background` set.
    void retryUnsaved();

    // Checked before every attempt; a write whose check fails is dropped without running. The
    // owner passes "the coach of this queue is still the signed-in one".
    void setSessionCheck(std::function<bool()> check);

    // Drops every write that has not started (their callers learn false), refuses new ones and
    // stops retrying the running one. Unsaved marks stay readable.
    void close();
    bool isClosed() const;

    // A write runs or waits.
    bool isBusy() const;
    // A try of the running write failed and the write is not over yet: its change is not in the
    // cloud, though a later try may still write it.
    bool isRetrying() const;
    bool hasUnsaved() const;
    // In the order they first failed.
    QStringList unsavedCollections() const;
    // Completes when nothing runs or waits (at once when idle or closed).
    QCoro::Task<> whenIdle();

    struct Shared;

signals:
    void busyChanged(bool busy);
    void unsavedChanged(bool unsaved);
    void retryingChanged(bool retrying);
    // A write ended failed after its last attempt. `background`: it was a retry of an unsaved
    // collection that nobody asked for just now.
    void writeFailed(const QString &collection, bool background);

private:
    std::shared_ptr<Shared> m_shared;
};
