#pragma once

#include <QString>

// The progress line under the updater's gauge: "已完成: 45.3%" while the length of the download
// is known, the bytes received so far when the server announces none (announcedBytes 0).
QString progressText(qint64 receivedBytes, qint64 announcedBytes);
