#pragma once

#include <QList>

#include <algorithm>

// The median of a benchmark's measurements (the upper one of an even count).
inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}
