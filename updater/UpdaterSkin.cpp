/*
 * Qt style sheet for the updater window: the TMainForm background, label colours, a bold Label1,
 * and the frame and fill of the progress bar.
 */
#include "UpdaterSkin.h"

QString updaterStyleSheet()
{
    return QStringLiteral(
        "TMainForm { background-color: #eef2f8; }"
        "QLabel { color: #1f2d3d; font-size: 12px; }"
        "QLabel#Label1 { font-weight: bold; }"
        "QProgressBar { border: 1px solid #8aa2c4; border-radius: 2px; background: #ffffff; }"
        "QProgressBar::chunk { background-color: #3d7bc8; }");
}
