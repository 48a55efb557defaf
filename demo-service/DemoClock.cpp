/*
 * Keeps an optional fixed moment in a function-static QDateTime that starts invalid. now() returns
 * it while it is valid, otherwise real local time.
 */
#include "DemoClock.h"

QDateTime &DemoClock::fixed()
{
    static QDateTime moment;
    return moment;
}

QDateTime DemoClock::now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void DemoClock::fix(const QDateTime &moment)
{
    fixed() = moment;
}

QDateTime DemoClock::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The "T" form needs no quoting on a command line.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd'T'HH:mm")}) {
        // Formats are tried in order and the first valid parse wins. Text with seconds fails the
        // first format and matches the second.
        const QDateTime moment = QDateTime::fromString(trimmed, format);
        if (moment.isValid())
            return moment;
    }
    return {};
}
