#include "widgets/background_turns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>

namespace {

class Scheduler final : public QObject {
public:
    Scheduler() : QObject(QCoreApplication::instance())
    {
        // Armed again after each turn rather than repeating: a repeating timer falls due at once and
        // would run the next turn ahead of every other timer that waited during this one.
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Scheduler::runTurn);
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

    bool hasTime() const
    {
        return !m_inTurn || m_clock.nsecsElapsed() < qint64(background_turns::kTurnBudgetMs) * 1'000'000;
    }

private:
    struct Job {
        QPointer<QObject> owner;
        background_turns::Turn turn;
    };

    void runTurn()
    {
        m_inTurn = true;
        m_clock.start();
        // The jobs posted during the turn wait for the next one.
        const std::size_t due = m_jobs.size();
        bool ranOne = false;
        for (std::size_t i = 0; i < due && !m_jobs.empty(); ++i) {
            if (ranOne && !hasTime())
                break;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            if (!job.owner)
                continue;
            ranOne = true;
            if (job.turn())
                m_jobs.push_back(std::move(job));
        }
        m_inTurn = false;
        if (!m_jobs.empty())
            m_timer.start();
    }

    std::deque<Job> m_jobs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_inTurn = false;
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
