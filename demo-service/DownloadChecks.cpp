// Pages for checks of the client's downloads: a file that is empty, and a redirect to any
// address (GET /demo/redirect?to=ADDRESS).

#include "DemoRegistry.h"

namespace {

const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(QStringLiteral("/demo/emptyfile"), [](const PageRequest &) {
        return PageAnswer{200, "application/pdf", {}, {}};
    });
    registry.addPage(QStringLiteral("/demo/redirect"), [](const PageRequest &request) {
        const QString target = request.query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        return PageAnswer{302, "text/plain", "moved", {{QByteArray("Location"), target.toUtf8()}}};
    });
});

} // namespace
