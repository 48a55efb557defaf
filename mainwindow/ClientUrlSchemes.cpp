/*
 * Registers each listed scheme with path syntax.
 */
#include "ClientUrlSchemes.h"

#include <QWebEngineUrlScheme>

void registerClientUrlSchemes()
{
    static bool registered = false;
    if (registered)
        return;
    // The static flag is set before the loop, so any later call returns at once.
    registered = true;
    const char *const schemes[] = {"plindor", "opendp", "openxg", "openbao", "openniugu", "openzanji", "openbz", "openzd"};
    for (const char *name : schemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}
