#include "widgets/staged_build.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

StagedBuild::StagedBuild(QWidget *owner) : QObject(owner), m_owner(owner)
{
    // Armed again at the end of each turn rather than repeating: a repeating timer falls due at
    // once and would run the next turn ahead of every other timer that waited during this one.
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &StagedBuild::runTurn);
}

void StagedBuild::add(std::function<void()> build, std::function<void()> refresh)
{
    m_stages.append({std::move(build), std::move(refresh)});
    if (!m_running && !m_timer.isActive())
        m_timer.start();
}

void StagedBuild::refreshBuilt() const
{
    for (qsizetype i = 0; i < m_next; ++i)
        if (m_stages.at(i).refresh)
            m_stages.at(i).refresh();
}

void StagedBuild::runNext()
{
    // Copied out: a stage may add stages, which moves the list.
    const Stage stage = m_stages.at(m_next);
    ++m_next;
    if (stage.build)
        stage.build();
    if (stage.refresh)
        stage.refresh();
}

void StagedBuild::finish()
{
    if (m_running)
        return;
    m_running = true;
    m_timer.stop();
    const bool built = isBuilding();
    while (isBuilding())
        runNext();
    settleNewWidgets();
    m_running = false;
    if (built)
        emit finished();
}

void StagedBuild::finishAll(QWidget *widget)
{
    // Parts made by one stage may build in stages of their own.
    for (bool building = true; building;) {
        building = false;
        for (StagedBuild *build : widget->findChildren<StagedBuild *>()) {
            if (build->isBuilding()) {
                build->finish();
                building = true;
            }
        }
    }
}

void StagedBuild::runTurn()
{
    if (m_owner->isHidden() && m_owner->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        m_owner->installEventFilter(this);
        return;
    }
    m_running = true;
    QElapsedTimer spent;
    spent.start();
    do {
        runNext();
        settleNewWidgets();
    } while (isBuilding() && spent.elapsed() < m_budgetMs);
    m_running = false;
    if (isBuilding())
        m_timer.start();
    else
        emit finished();
}

bool StagedBuild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Show) {
        m_owner->removeEventFilter(this);
        if (isBuilding())
            m_timer.start();
    }
    return QObject::eventFilter(watched, event);
}

void StagedBuild::settleNewWidgets()
{
    // Parents come before their children in the list, so a widget shown here shows its children
    // with it.
    for (QWidget *widget : m_owner->findChildren<QWidget *>()) {
        widget->ensurePolished();
        const QWidget *parent = widget->parentWidget();
        if (widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            widget->testAttribute(Qt::WA_LaidOut) && !widget->isWindow() && parent && parent->isVisible())
            widget->show();
    }
}
