#pragma once

#include <functional>

// Runs the event loop until the condition holds or the time is up; true when it holds.
// QTest::qWaitFor and the QTRY_ macros sleep between their rounds, which starves the browser
// engine and the media player of their messages: a page load then takes seconds instead of
// milliseconds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

// Handles the events posted so far: posts a marker behind them and runs the event loop until it
// comes through. A handler that one of them starts has run to its end by then. False when the
// marker did not come through in time.
bool handlePostedEvents(int timeoutMs = 10000);
