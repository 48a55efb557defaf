#pragma once

class QThread;

// Waits on the main thread for a worker thread to end while the main thread's events keep
// flowing (a nested event loop). The wait gives up only when idleMs pass with neither the
// thread's end nor any event handled by the main thread: every event, whatever its kind,
// starts a new period. A wait that starts inside another one (an event handler that waits in
// turn) finishes before the outer one can end or give up.
//
// Starts the thread (which must not have been started yet, so its end cannot be missed) and
// returns true when it ended, false when the wait gave up or the event loops were told to
// exit (application shut-down); the thread may still be running then.
bool WaitForThreadWhileEventsFlow(QThread &thread, int idleMs);
