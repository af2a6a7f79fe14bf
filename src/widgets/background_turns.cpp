#include "widgets/background_turns.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>

namespace {

constexpr qint64 kTurnBudgetNs = qint64(background_turns::kTurnBudgetMs) * 1'000'000;
constexpr qint64 kFrameNs = 16'000'000;

class Scheduler final : public QObject {
public:
    Scheduler() : QObject(QCoreApplication::instance())
    {
        // Armed again after each turn rather than repeating: a repeating timer falls due at once and
        // would run the next turn ahead of every other timer that waited during this one.
        // Named for traces of what the UI thread spent its time on.
        m_timer.setObjectName(QStringLiteral("backgroundTurns"));
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Scheduler::runTurn);
        // A pass of the event loop starts when the loop wakes: what an action or a redraw did in
        // the pass before the turn counts against the turn's budget.
        if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
                m_pass.start();
                ++m_passCount;
            });
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_pass.start(); });
        }
    }

    static Scheduler &instance()
    {
        // Made with the application and gone with it.
        static QPointer<Scheduler> scheduler;
        if (!scheduler)
            scheduler = new Scheduler;
        return *scheduler;
    }

    void post(QObject *owner, background_turns::Turn turn)
    {
        m_jobs.push_back({owner, std::move(turn)});
        if (!m_inTurn && !m_timer.isActive())
            m_timer.start();
    }

    bool hasTime() const { return hasTimeFor(0); }
    bool hasTimeFor(qint64 nanoseconds) const
    {
        return !m_inTurn || (!yielding() && m_pass.nsecsElapsed() + nanoseconds < kTurnBudgetNs);
    }

    bool passHasRoom() const
    {
        const bool turnJustRan = m_turnsRun > 0 && m_passCount - m_turnPass <= 1;
        return !m_pass.isValid() || (!turnJustRan && spentInPass() < kTurnBudgetNs);
    }
    bool passHasRoomFor(qint64 nanoseconds) const
    {
        return !m_pass.isValid() || spentInPass() + nanoseconds + kTurnBudgetNs < kFrameNs;
    }

    void yieldToRedraw()
    {
        // This pass (asked outside a turn, its turn may still be due) and the next, which draws
        // what was changed before: the drawing lands in one of them.
        m_noTurnBefore = m_passCount + 2;
    }

private:
    struct Job {
        QPointer<QObject> owner;
        background_turns::Turn turn;
    };

    bool yielding() const { return m_passCount < m_noTurnBefore; }

    // What the pass spent so far, and a turn that ended the pass before: the loop delivers the
    // events posted meanwhile (a redraw) before the timers that fell due during the turn, so
    // nothing else came between the two.
    qint64 spentInPass() const
    {
        const qint64 carried = m_turnPass + 1 == m_passCount ? m_turnNs : 0;
        return m_pass.nsecsElapsed() + carried;
    }

    void runTurn()
    {
        if (yielding()) {
            m_timer.start();
            return;
        }
        // A pass whose budget went on other work (the coach's action, a redraw) has no turn; the
        // next pass has, however busy it is, so that the work always goes on.
        if (m_pass.isValid() && m_pass.nsecsElapsed() >= kTurnBudgetNs && !m_skipped) {
            m_skipped = true;
            m_timer.start();
            return;
        }
        m_skipped = false;
        // Before the loop first woke, the pass starts with the turn.
        if (!m_pass.isValid())
            m_pass.start();
        m_inTurn = true;
        const qint64 turnStarted = m_pass.nsecsElapsed();
        // The jobs posted during the turn wait for the next one.
        const std::size_t due = m_jobs.size();
        bool ranOne = false;
        // A turn is taken to cost what the one before it cost: a pass starts no turn it would
        // likely end over its budget, since the redraw of what the turns changed still follows.
        qint64 lastTurnNs = 0;
        for (std::size_t i = 0; i < due && !m_jobs.empty(); ++i) {
            if (ranOne && m_pass.nsecsElapsed() + lastTurnNs >= kTurnBudgetNs)
                break;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            if (!job.owner)
                continue;
            ranOne = true;
            const qint64 started = m_pass.nsecsElapsed();
            const bool again = job.turn();
            lastTurnNs = m_pass.nsecsElapsed() - started;
            if (again)
                m_jobs.push_back(std::move(job));
        }
        m_inTurn = false;
        ++m_turnsRun;
        m_turnPass = m_passCount;
        m_turnNs = m_pass.nsecsElapsed() - turnStarted;
        if (!m_jobs.empty())
            m_timer.start();
    }

    std::deque<Job> m_jobs;
    QTimer m_timer;
    QElapsedTimer m_pass;
    bool m_inTurn = false;
    bool m_skipped = false;
    // Passes of the event loop so far, and the first that may run a turn after a yield.
    quint64 m_passCount = 0;
    quint64 m_noTurnBefore = 0;
    // The turns run so far, the pass of the last one and what it took.
    quint64 m_turnsRun = 0;
    quint64 m_turnPass = 0;
    qint64 m_turnNs = 0;
};

} // namespace

void background_turns::post(QObject *owner, Turn turn)
{
    Scheduler::instance().post(owner, std::move(turn));
}

bool background_turns::hasTime()
{
    return Scheduler::instance().hasTime();
}

bool background_turns::hasTimeFor(qint64 nanoseconds)
{
    return Scheduler::instance().hasTimeFor(nanoseconds);
}

bool background_turns::passHasRoom()
{
    return Scheduler::instance().passHasRoom();
}

bool background_turns::passHasRoomFor(qint64 nanoseconds)
{
    return Scheduler::instance().passHasRoomFor(nanoseconds);
}

void background_turns::yieldToRedraw()
{
    Scheduler::instance().yieldToRedraw();
}
