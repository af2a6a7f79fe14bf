#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Builds a large widget in parts, so that making it never holds the window for more than a frame.
// The widget makes its first part at once and hands the rest here as stages, in the order they
// appear. The stages run in the window's background turns (background_turns.h): a turn runs
// stages while the turn's budget lasts (always at least one) and gives what they made its look and
// shows it, so that the window draws between two turns; a page appears in steps within a few
// frames.
//
// A stage may bring a refresh of its part: it runs right after the part is made and again at each
// refreshBuilt, which is what the widget's own refresh calls. So data handed in while the widget is
// still being built reaches the parts made so far at once and the later parts when they are made.
//
// Deleting the widget ends the building, and a widget hidden on purpose, or inside one that is (a
// page the panel is replacing and deletes a part at a time), waits until it is shown again.
class StagedBuild final : public QObject {
    Q_OBJECT

public:
    explicit StagedBuild(QWidget *owner);

    // One stage a turn, however little time they take: for a widget whose every turn also repaints
    // what it grew so far, and for tests that watch the parts come.
    void setOneStageATurn(bool one) { m_oneStageATurn = one; }

    // `build` makes a part; `refresh` (optional) fills it from the widget's current data.
    void add(std::function<void()> build, std::function<void()> refresh = {});
    // The refreshes of the parts made so far, in their order.
    void refreshBuilt() const;
    bool isBuilding() const { return m_next < m_stages.size(); }
    // Makes every part still to come at once.
    void finish();

    // Makes at once what is still to come of `widget` and of every widget inside it that is built
    // in stages, and lays it out (tests look at a page as the coach sees it a few frames after it
    // came).
    static void finishAll(QWidget *widget);

signals:
    // The last part is made.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Stage {
        std::function<void()> build;
        std::function<void()> refresh;
    };

    void schedule();
    // Says whether stages remain for a later turn.
    bool runTurn();
    void runNext();
    // Gives the new widgets their look and shows those their layouts would show in a later turn,
    // so that the turn that made them also pays for them.
    void settleNewWidgets();
    // Lays out the parents that got new children, each once at its new size.
    void layOutGrown();

    QWidget *m_owner;
    QList<Stage> m_stages;
    qsizetype m_next = 0;
    bool m_oneStageATurn = false;
    bool m_running = false;
    bool m_scheduled = false;
    QList<QPointer<QWidget>> m_grown;
};
