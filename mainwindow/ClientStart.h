#pragma once

class QApplication;

// The client's start, shared by its program entry and by the programs that run the client
// under a script: what must happen before the application object exists, then the windows in
// their start-up order, the login and the event loop.
namespace ClientStart {

// Before the application object exists; also maps the windows' font names to installed fonts.
void prepare();
// Creates the windows, runs the login (a cancelled login ends here) and then the event loop;
// returns the program's exit code.
int run(QApplication &app);

} // namespace ClientStart
