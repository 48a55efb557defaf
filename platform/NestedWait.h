#pragma once

#include <functional>

// Waits on the main thread for a piece of work (running elsewhere) to end while the main
// thread's events keep flowing (a nested event loop). The wait gives up only when idleMs pass
// with neither the end of the work nor any event handled by the main thread: every event,
// whatever its kind, starts a new period. A wait that starts inside another one (an event
// handler that waits in turn, or opens a modal dialog or a menu with a loop of its own)
// finishes before the outer one can end or give up.
//
// start is called once the wait is ready, with the routine that reports the end: call it
// exactly once, from any thread, when the work has ended (also after a give-up; it then does
// nothing). Returns true when the work ended, false when the wait gave up or the event loops
// were told to exit (application shut-down); the work may still be running then.
using WorkEnded = std::function<void()>;
bool WaitWhileEventsFlow(const std::function<void(const WorkEnded &ended)> &start, int idleMs);
