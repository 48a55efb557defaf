#pragma once

// Asks the system to give back as much of the process's unused memory as it can
// (malloc_trim on Linux; nothing elsewhere).
void trimWorkingSet();
