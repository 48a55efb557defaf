/*
 * Turns home-page link addresses into client commands: actionsFor runs each test in turn and
 * appends one Action for each match, and schemes lists the schemes those tests recognise.
 */
#include "HomeLinks.h"

namespace {

// The address with every prefix and then every "/" removed: "openbz://15/" gives "15".
QString linkArgument(const QString &address, const QString &prefix)
{
    QString argument = address;
    argument.remove(prefix);
    argument.remove(u'/');
    return argument;
}

} // namespace

QList<HomeLinks::Action> HomeLinks::actionsFor(const QString &address)
{
    using Kind = Action::Kind;
    QList<Action> actions;
    if (address == QLatin1String("opendp:///"))
        actions.append({Kind::ShowIndexReport, {}});
    if (address == QLatin1String("openxg:///"))
        actions.append({Kind::NewStock, {}});
    if (address == QLatin1String("openbao:///"))
        actions.append({Kind::FourPaper, QStringLiteral("0")});
    // "openniugu" and "openzanji" ask for the same command with the same mode.
    if (address == QLatin1String("openniugu:///"))
        actions.append({Kind::WhatBuy, QStringLiteral("Buy")});
    if (address == QLatin1String("openzanji:///"))
        actions.append({Kind::WhatBuy, QStringLiteral("Buy")});
    if (address.contains(QLatin1String("openbz:")))
        actions.append({Kind::FourPaper, linkArgument(address, QStringLiteral("openbz://"))});
    if (address.contains(QLatin1String("openzd:")))
        actions.append({Kind::Diagnose, linkArgument(address, QStringLiteral("openzd://"))});
    return actions;
}

QStringList HomeLinks::schemes()
{
    return {QStringLiteral("opendp"), QStringLiteral("openxg"), QStringLiteral("openbao"),
            QStringLiteral("openniugu"), QStringLiteral("openzanji"), QStringLiteral("openbz"),
            QStringLiteral("openzd")};
}
