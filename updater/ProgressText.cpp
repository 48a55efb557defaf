#include "ProgressText.h"

#include <cmath>

QString progressText(qint64 receivedBytes, qint64 announcedBytes)
{
    if (announcedBytes <= 0)
        return QStringLiteral("已完成: %1 字节").arg(receivedBytes);
    // One decimal, halves rounded up, as the format "0.0" does.
    const auto tenths = static_cast<qint64>(std::floor(double(receivedBytes) * 1000.0 / double(announcedBytes) + 0.5));
    return QStringLiteral("已完成: %1.%2%").arg(tenths / 10).arg(tenths % 10);
}
