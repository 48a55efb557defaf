#pragma once

#include <QtGlobal>

// The peak resident memory of this process so far (VmHWM), in bytes; -1 when it cannot be read.
qint64 peakResidentBytes();
