/*
 * Scans /proc/self/status for VmHWM and scales its kilobyte figure, so "VmHWM: 2048 kB" gives
 * 2,097,152 bytes.
 */
#include "PeakMemory.h"

#include <QByteArray>
#include <QFile>

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
