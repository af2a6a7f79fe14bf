#include "widgets/staged_build.h"

#include "widgets/background_turns.h"
#include "widgets/layout_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

// Counts the layout requests delivered while it watches the application.
class LayoutRequestCounter final : public QObject {
public:
    LayoutRequestCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutRequestCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int delivered = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++delivered;
        return QObject::eventFilter(watched, event);
    }
};

// Lays out what is waiting to be laid out, to the top: a widget laid out asks its parent in a new
// request, which one pass over the posted requests leaves for the next pass.
void layOutPending()
{
    LayoutRequestCounter counter;
    for (int pass = 0; pass < 64; ++pass) {
        const int before = counter.delivered;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.delivered == before)
            break;
    }
}

// Whether the widget or one of the widgets around it was hidden on purpose (a page being replaced
// and deleted a part at a time, a view the panel switched away from): its parts would be made for
// nothing, or for parts already gone. Showing that widget again shows this one with it.
bool hiddenOnPurpose(const QWidget *widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return true;
    return false;
}

} // namespace

StagedBuild::StagedBuild(QWidget *owner) : QObject(owner), m_owner(owner)
{
}

void StagedBuild::add(std::function<void()> build, std::function<void()> refresh)
{
    m_stages.append({std::move(build), std::move(refresh)});
    if (!m_running)
        schedule();
}

void StagedBuild::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    background_turns::post(this, [this] { return runTurn(); });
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
    const bool built = isBuilding();
    while (isBuilding())
        runNext();
    settleNewWidgets();
    layOutGrown();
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
    // Laid out as the next turn would lay them out.
    layOutPending();
}

bool StagedBuild::runTurn()
{
    // Built meanwhile by finish().
    if (!isBuilding()) {
        m_scheduled = false;
        return false;
    }
    if (hiddenOnPurpose(m_owner)) {
        m_scheduled = false;
        m_owner->installEventFilter(this);
        return false;
    }
    m_running = true;
    // A further stage only when one more like the last still fits the turn.
    QElapsedTimer stage;
    qint64 lastStageNs = 0;
    do {
        stage.start();
        runNext();
        settleNewWidgets();
        lastStageNs = stage.nsecsElapsed();
    } while (isBuilding() && !m_oneStageATurn && background_turns::hasTimeFor(lastStageNs));
    // Laid out before the turn ends: a layout left for later would show the new parts squeezed
    // into the room of the old ones until then.
    layOutGrown();
    m_running = false;
    if (isBuilding())
        return true;
    m_scheduled = false;
    emit finished();
    return false;
}

bool StagedBuild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Show) {
        m_owner->removeEventFilter(this);
        if (isBuilding())
            schedule();
    }
    return QObject::eventFilter(watched, event);
}

void StagedBuild::settleNewWidgets()
{
    // The widgets their layouts would show in a later turn: those whose parent is shown (parents
    // come before their children in the list; a widget shown shows its children with it).
    QList<QWidget *> toShow;
    for (QWidget *widget : m_owner->findChildren<QWidget *>()) {
        widget->ensurePolished();
        // Polished first: the style sheet decides whether it paints a background.
        repaintOnlyGrowthIfPlain(widget);
        const QWidget *parent = widget->parentWidget();
        if (widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            widget->testAttribute(Qt::WA_LaidOut) && !widget->isWindow() && parent && parent->isVisible())
            toShow.append(widget);
    }
    // Showing a widget lays out its parent at once; with the parent's layout held, the parent is
    // laid out once for all its new children (by the turn's layout pass) instead of once for each.
    QList<QLayout *> held;
    for (QWidget *widget : std::as_const(toShow)) {
        QLayout *layout = widget->parentWidget()->layout();
        if (layout && layout->isEnabled() && !held.contains(layout)) {
            layout->setEnabled(false);
            held.append(layout);
        }
    }
    // A new widget shows where it was made, at its parent's top left, until the layout places it:
    // shown there, it would have that corner of the page repainted for nothing. Out of its
    // parent's sight until then, it costs only the paint of its own place.
    for (QWidget *widget : std::as_const(toShow)) {
        if (held.contains(widget->parentWidget()->layout()))
            widget->move(-widget->width(), -widget->height());
        widget->show();
    }
    for (QLayout *layout : std::as_const(held)) {
        layout->setEnabled(true);
        layout->invalidate();
        // The parent first takes the size its new children need, from its own parent's layout,
        // and is laid out only then: laid out at its old size first, it would squeeze every child
        // it had into the room they had before and hand them their sizes back a moment later.
        QWidget *parent = layout->parentWidget();
        QCoreApplication::removePostedEvents(parent, QEvent::LayoutRequest);
        parent->updateGeometry();
        m_grown.append(parent);
    }
}

void StagedBuild::layOutGrown()
{
    layOutPending();
    for (const QPointer<QWidget> &parent : std::as_const(m_grown))
        if (parent && parent->layout())
            parent->layout()->activate();
    m_grown.clear();
    layOutPending();
}
