#pragma once

class TSoapThread;

// Request threads that are idle between requests. Each request runs on a thread of its own;
// a thread whose request has ended waits here for the next one, keeping its HTTP client and
// its open connections. Main thread only.
namespace SoapThreadPool {

// An idle thread, or a new one when none is idle.
TSoapThread *acquire();
// Takes back a thread whose request has ended.
void release(TSoapThread *thread);
// Ends every idle thread; also done when the application object goes away.
void shutDown();

inline constexpr int MaxIdleThreads = 4;

} // namespace SoapThreadPool
