/*
 * Table-driven test of HomeLinks::actionsFor: each data row pairs an address with the exact list
 * of actions it must yield, and actionsFor() compares the returned list against it. The rows cover
 * links matched on the whole address with fixed arguments, links found anywhere inside the
 * address, case sensitivity and an ordinary page yielding nothing.
 */
#include "mainwindow/HomeLinks.h"

#include <QTest>

using Action = HomeLinks::Action;
using Kind = HomeLinks::Action::Kind;

class HomeLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void actionsFor_data();
    void actionsFor();
};

void HomeLinksTest::actionsFor_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QList<Action>>("expected");

    QTest::newRow("index forecast") << "opendp:///" << QList<Action>{{Kind::ShowIndexReport, {}}};
    QTest::newRow("new stocks") << "openxg:///" << QList<Action>{{Kind::NewStock, {}}};
    QTest::newRow("all papers") << "openbao:///" << QList<Action>{{Kind::FourPaper, "0"}};
    QTest::newRow("strong stocks") << "openniugu:///" << QList<Action>{{Kind::WhatBuy, "Buy"}};
    QTest::newRow("pursuit") << "openzanji:///" << QList<Action>{{Kind::WhatBuy, "Buy"}};
    QTest::newRow("one paper digest") << "openbz://15/" << QList<Action>{{Kind::FourPaper, "15"}};
    QTest::newRow("diagnosis") << "openzd://SH600036/" << QList<Action>{{Kind::Diagnose, "SH600036"}};
    QTest::newRow("openzd in a query, every slash dropped")
        << "http://host.test/a/b.php?go=openzd://SZ000001/"
        << QList<Action>{{Kind::Diagnose, "http:host.testab.php?go=SZ000001"}};
    // Each matching link removes only its own prefix, so the other link's text stays in its
    // argument.
    QTest::newRow("both containment tests meet, in table order")
        << "http://h/?openbz://7/&openzd://SH600000/"
        << QList<Action>{{Kind::FourPaper, "http:h?7&openzd:SH600000"}, {Kind::Diagnose, "http:h?openbz:7&SH600000"}};
    QTest::newRow("capital letters are not the link") << "OPENDP:///" << QList<Action>{};
    QTest::newRow("equality is the whole address") << "opendp:///x" << QList<Action>{};
    QTest::newRow("an ordinary page") << "http://host.test/member/modules/stock/pro/news/action/index.php?type=2"
                                      << QList<Action>{};
}

void HomeLinksTest::actionsFor()
{
    QFETCH(QString, address);
    QFETCH(QList<Action>, expected);
    // The list comparison checks count and order, so an extra, missing or reordered action fails
    // the row.
    QCOMPARE(HomeLinks::actionsFor(address), expected);
}

QTEST_APPLESS_MAIN(HomeLinksTest)
#include "tst_HomeLinks.moc"
