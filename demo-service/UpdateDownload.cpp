// The update download: the new client executable.

#include "DemoRegistry.h"
#include "DemoSettings.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// By default the demo hands out the client built beside it, so the update path can be tried
// end to end; --update-file names another file.
QString servedFile()
{
    const QString chosen = DemoSettings::instance().updateFile;
#if defined(Q_OS_WIN)
    const QString builtClient = QStringLiteral("/Tessival.exe");
#else
    const QString builtClient = QStringLiteral("/Tessival");
#endif
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + builtClient : chosen;
}

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(QStringLiteral("/update/download.php"), [](const PageRequest &request) {
        if (request.query.queryItemValue(QStringLiteral("type")) != QLatin1String("pro"))
            return PageAnswer::notFound();
        QFile file(servedFile());
        if (!file.open(QIODevice::ReadOnly))
            return PageAnswer::notFound();
        PageAnswer answer{200, "application/octet-stream", file.readAll(), {}};
        // The new client is in place now; announcing it again would update for ever.
        DemoSettings::instance().version = QString::fromLatin1(DemoSettings::InstalledVersion);
        return answer;
    });
});

} // namespace
