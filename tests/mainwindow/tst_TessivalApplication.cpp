// The application object drops exceptions that escape event handlers: the program goes on and
// the handler's timer stays armed.

#include "mainwindow/TessivalApplication.h"
#include "platform/Error.h"

#include <QTest>
#include <QTimer>

class TestTessivalApplication : public QObject
{
    Q_OBJECT

private slots:
    void exceptionFromTimerHandlerIsDropped();
};

void TestTessivalApplication::exceptionFromTimerHandlerIsDropped()
{
    QTimer timer;
    timer.setInterval(10);
    int ticks = 0;
    connect(&timer, &QTimer::timeout, this, [&ticks] {
        ++ticks;
        throw Error(QStringLiteral("handler failed"));
    });
    timer.start();
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(timer.isActive());

    // Other events are still delivered afterwards.
    bool delivered = false;
    QTimer::singleShot(0, this, [&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

int main(int argc, char *argv[])
{
    TessivalApplication app(argc, argv);
    TestTessivalApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TessivalApplication.moc"
