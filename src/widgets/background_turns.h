#pragma once

#include <QObject>

#include <functional>

// The work the window does on its own between a coach's actions (pages built in parts, the student
// list filled a few tiles at a time, a replaced page deleted in parts, the panel's frame taking its
// look) shares one budget per turn of the event loop. Each piece of such work is a job that runs in
// turns: in a turn the jobs run one after the other, those that waited longest first, until the
// turn's budget is spent (the first always runs), and the window draws before the next turn. So
// several of them falling due together still hand the window back within a frame.
namespace background_turns {

// The time the jobs of one turn spend together.
inline constexpr int kTurnBudgetMs = 4;

// A job's turn: does what hasTime() allows and says whether work remains, in which case the job
// runs again in a later turn, after the jobs that waited meanwhile.
using Turn = std::function<bool()>;

// Runs `turn` from the next turn of the event loop on; the job ends with `owner`.
void post(QObject *owner, Turn turn);

// Whether the current turn has time left; true outside a turn.
bool hasTime();
// Whether it has time left for work that takes about `nanoseconds` more (what the last piece of
// the same work took): a turn that stops before a piece would run over is shorter.
bool hasTimeFor(qint64 nanoseconds);

// Whether the current pass of the event loop has spent less than a turn's budget so far and ran
// no turn, nor did the pass just before: work that fills a frame on its own (a redraw of the
// panel) waits for the next pass otherwise. What was posted during a turn runs before anything
// else the window waits for, the heartbeat of its timers included, so that even a short turn and
// such work would make one stretch.
bool passHasRoom();
// Whether the current pass of the event loop still has room within a frame for work that takes
// about `nanoseconds` and for the paint that follows it (a turn's budget).
bool passHasRoomFor(qint64 nanoseconds);

// For the window about to draw much of itself anew (a page shown, the view switched): the turn
// under way ends with its current job and the next pass of the event loop, which draws, runs no
// turn, so that a large drawing never shares a pass with a turn.
void yieldToRedraw();

} // namespace background_turns
