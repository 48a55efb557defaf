#include "desktop/WholeCells.h"

#include <QTest>
#include <QTreeWidget>

#include <algorithm>

// A column of figures is widened until its widest value shows whole, and a column the window
// laid out wider than that keeps its width.
class TestWholeCells : public QObject
{
    Q_OBJECT
private slots:
    void fitColumnOnlyWidens_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrower than its widest value") << 8;
        QTest::newRow("wider than its widest value") << 400;
    }

    void fitColumnOnlyWidens()
    {
        QFETCH(int, width);
        QTreeWidget view;
        view.setColumnCount(2);
        view.setColumnWidth(0, width);
        int needed = 0;
        for (const QString &date : WholeCells::Dates)
            needed = std::max(needed, WholeCells::cellWidth(&view, date));
        QVERIFY2(needed > 8 && needed < 400, qPrintable(QString::number(needed)));

        WholeCells::fitColumn(&view, 0, WholeCells::Dates);
        QCOMPARE(view.columnWidth(0), std::max(width, needed));
    }
};

QTEST_MAIN(TestWholeCells)
#include "tst_WholeCells.moc"
