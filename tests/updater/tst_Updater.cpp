#include "support/DemoService.h"
#include "support/FreePort.h"
// The updater shares no code with the client: its warning is its own box, really shown, so
// ModalAnswerer closes it.
#include "support/ModalAnswerer.h"
#include "support/TempProgramFolder.h"
#include "updater/MainUnit.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString Warning = QStringLiteral("升级失败,请重新运行程序");

QByteArray standInClient()
{
    QFile file(QStringLiteral(STAND_IN_CLIENT));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder (hidden ones too), by relative path, with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

// An HTTP server answered by hand, for what the demo service does not do: a transfer that
// breaks off, an answer without a length, noting when the request arrives.
class HandServer : public QObject
{
public:
    std::function<void(QTcpSocket *)> answer;
    QTcpSocket *socket = nullptr;   // the last connection, owned by the server
    int requests = 0;

    HandServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *next = m_server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                connect(next, &QTcpSocket::readyRead, this, [this, next, request] {
                    *request += next->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket = next;
                    if (answer)
                        answer(next);
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// Writes the body to the socket a piece every intervalMs, then closes the connection; stops
// when the client hangs up.
void writeInPieces(QTcpSocket *socket, const QByteArray &body, qsizetype pieceSize, int intervalMs)
{
    auto *timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, pieceSize, sent = qsizetype(0)]() mutable {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
        } else if (sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        } else {
            socket->write(body.mid(sent, pieceSize));
            sent += pieceSize;
        }
    });
    timer->start(intervalMs);
}

// A body that begins with `head` and goes on with zeros as fast as the client takes it; should
// the client never stop, it ends the connection after `cap` bytes.
void writeEndless(QTcpSocket *socket, const QByteArray &head, qint64 cap)
{
    const QByteArray zeros(64 * 1024, '\0');
    auto sent = std::make_shared<qint64>(0);
    const auto pump = [socket, head, zeros, sent, cap] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 20)) {
            if (*sent >= cap) {
                socket->disconnectFromHost();
                return;
            }
            const QByteArray &piece = *sent == 0 ? head : zeros;
            socket->write(piece);
            *sent += piece.size();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    pump();
}

QByteArray okHead(qint64 announcedBytes = -1)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (announcedBytes >= 0)
        head += "Content-Length: " + QByteArray::number(announcedBytes) + "\r\n";
    return head + "\r\n";
}

QLabel *progressLabel(const TMainForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("Label2"));
}

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void downloadStartsOneSecondAfterShowing();
    void completedUpdateInstallsAndStartsClient();
    void unannouncedLengthShowsBytes();
    void failureKeepsInstalledClient_data();
    void failureKeepsInstalledClient();
    void slowLineGetsClientAtTheBound();
    void shippedBoundsRefuseAnOversizedAnnouncement();
    void demoServesBuiltClient();

private:
    // Bounds of the download small enough for a test to pass quickly: the stand-in client and
    // 64 KB more; a second without 8 KB is a stalled transfer.
    ClientDownload::Limits testLimits() const { return {m_client.size() + 64 * 1024, 1000, 8 * 1024}; }
    // The stand-in client, padded with zeros to `size` bytes.
    QByteArray paddedClient(qint64 size) const { return m_client + QByteArray(size - m_client.size(), '\0'); }

    QByteArray m_client;
};

void TestUpdater::initTestCase()
{
    m_client = standInClient();
    QVERIFY(m_client.size() > 2000);
}

void TestUpdater::downloadStartsOneSecondAfterShowing()
{
    HandServer server;
    QElapsedTimer clock;
    qint64 requestedAt = -1;
    server.answer = [&](QTcpSocket *socket) {
        requestedAt = clock.elapsed();
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    };
    TempProgramFolder folder(server.baseUrl());
    ModalAnswerer answerer({QMessageBox::Ok});

    // Nothing happens before the window shows: the request comes a second after showing, not
    // after the window was made.
    clock.start();
    TMainForm form(folder.path());
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(requestedAt >= 0, 5000);
    QVERIFY2(requestedAt >= 1000, qPrintable(QStringLiteral("requested after %1 ms").arg(requestedAt)));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{Warning}, 5000);
    QCOMPARE(server.requests, 1);
}

void TestUpdater::completedUpdateInstallsAndStartsClient()
{
    DemoService demo({QStringLiteral("--update-file"), QStringLiteral(STAND_IN_CLIENT)});
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    folder.writeRecorder(QStringLiteral("Tessival"));  // the installed, older client
    ModalAnswerer answerer;

    TMainForm form(folder.path());
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);

    QCOMPARE(folder.readFile(QStringLiteral("Tessival")), m_client);
    QVERIFY(QFileInfo(folder.file(QStringLiteral("Tessival"))).isExecutable());
    QCOMPARE(folder.recorded(QStringLiteral("Tessival")), QStringList{QStringLiteral("ran")});
    QCOMPARE(progressLabel(form)->text(), QStringLiteral("已完成: 100.0%"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("settings.ini"), QStringLiteral("Tessival"), QStringLiteral("Tessival.ran")}));
    QVERIFY(answerer.texts().isEmpty());
}

void TestUpdater::unannouncedLengthShowsBytes()
{
    HandServer server;
    const QByteArray client = m_client;
    server.answer = [client](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n\r\n");
        socket->write(client);
        socket->disconnectFromHost();
    };
    TempProgramFolder folder(server.baseUrl());
    folder.writeRecorder(QStringLiteral("Tessival"));
    ModalAnswerer answerer;

    TMainForm form(folder.path());
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
    QCOMPARE(progressLabel(form)->text(), QStringLiteral("已完成: %1 字节").arg(client.size()));
    QCOMPARE(folder.readFile(QStringLiteral("Tessival")), client);
    QCOMPARE(folder.recorded(QStringLiteral("Tessival")), QStringList{QStringLiteral("ran")});
    QVERIFY(answerer.texts().isEmpty());
}

enum class Failure {
    Unreachable,
    CutOff,
    NotExecutable,
    NotFound,
    TargetIsFolder,
    RedirectToFile,
    Endless,
    AnnouncedPastBound,
    Trickle,
    NoAnswer,
};

void TestUpdater::failureKeepsInstalledClient_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("host unreachable") << Failure::Unreachable;
    QTest::newRow("transfer cut off midway") << Failure::CutOff;
    QTest::newRow("body is no executable") << Failure::NotExecutable;
    QTest::newRow("HTTP 404") << Failure::NotFound;
    QTest::newRow("target cannot be replaced") << Failure::TargetIsFolder;
    // The file is a real client: only a fetch outside the web would put it in place.
    QTest::newRow("redirect to a local file") << Failure::RedirectToFile;
    // Each of these begins as a real client.
    QTest::newRow("endless body") << Failure::Endless;
    QTest::newRow("one byte past the bound, announced") << Failure::AnnouncedPastBound;
    QTest::newRow("a byte every 100 ms") << Failure::Trickle;
    QTest::newRow("no answer at all") << Failure::NoAnswer;
}

void TestUpdater::failureKeepsInstalledClient()
{
    QFETCH(Failure, failure);

    QTemporaryDir files;
    const QString textFile = files.filePath(QStringLiteral("notes.txt"));
    QFile text(textFile);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("This is no program.\n").repeated(200));
    text.close();

    QString servedFile = QStringLiteral(STAND_IN_CLIENT);
    if (failure == Failure::NotExecutable)
        servedFile = textFile;
    if (failure == Failure::NotFound)
        servedFile = files.filePath(QStringLiteral("missing"));
    DemoService demo({QStringLiteral("--update-file"), servedFile});
    QVERIFY(demo.isRunning());

    HandServer server;
    const QByteArray firstHalf = m_client.left(1000);
    server.answer = [firstHalf](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2000\r\nContent-Type: application/octet-stream\r\n\r\n");
        socket->write(firstHalf);
    };

    const ClientDownload::Limits limits = testLimits();
    const QByteArray client = m_client;
    switch (failure) {
    case Failure::RedirectToFile: {
        const QByteArray location = QUrl::fromLocalFile(QStringLiteral(STAND_IN_CLIENT)).toEncoded();
        server.answer = [location](QTcpSocket *socket) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
        };
        break;
    }
    case Failure::Endless:
        server.answer = [client](QTcpSocket *socket) {
            socket->write(okHead());
            writeEndless(socket, client, qint64(64) << 20);
        };
        break;
    case Failure::AnnouncedPastBound: {
        const QByteArray body = paddedClient(limits.maxBytes + 1);
        server.answer = [body](QTcpSocket *socket) {
            socket->write(okHead(body.size()) + body);
            socket->disconnectFromHost();
        };
        break;
    }
    case Failure::Trickle:
        server.answer = [client](QTcpSocket *socket) {
            socket->write(okHead(client.size()));
            writeInPieces(socket, client, 1, 100);
        };
        break;
    case Failure::NoAnswer:
        server.answer = [](QTcpSocket *) {};
        break;
    default:
        break;
    }

    QString host = demo.baseUrl();
    if (failure == Failure::Unreachable)
        host = QStringLiteral("http://127.0.0.1:%1").arg(freeLocalPort());
    const QList<Failure> answeredByHand{Failure::CutOff,  Failure::RedirectToFile, Failure::Endless,
                                        Failure::AnnouncedPastBound, Failure::Trickle, Failure::NoAnswer};
    if (answeredByHand.contains(failure))
        host = server.baseUrl();
    TempProgramFolder folder(host);
    if (failure == Failure::TargetIsFolder)
        folder.writeFile(QStringLiteral("Tessival/inside.txt"), "kept");
    else
        folder.writeFile(QStringLiteral("Tessival"), "installed client");
    const QMap<QString, QByteArray> before = snapshot(folder.path());
    // The updater shares no code with the client: its warning is a box of its own, really shown.
    ModalAnswerer answerer({QMessageBox::Ok});

    TMainForm form(folder.path());
    QStringList started;
    form.setClientStarter([&started](const QString &program) {
        started.append(program);
        return true;
    });
    form.setDownloadLimits(limits);
    form.show();
    if (failure == Failure::CutOff) {
        QTRY_COMPARE_WITH_TIMEOUT(progressLabel(form)->text(), QStringLiteral("已完成: 50.0%"), 5000);
        server.socket->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{Warning}, 10000);
    // A warning in the client's words: its title and its one OK button.
    QCOMPARE(answerer.titles(), QStringList{QStringLiteral("警告")});
    QCOMPARE(answerer.buttonTexts(), QList<QStringList>{{QStringLiteral("确定")}});
    // Nothing of the transfer is kept, and the gauge does not say otherwise.
    QCOMPARE(progressLabel(form)->text(), QStringLiteral("已完成: 0%"));
    QCOMPARE(form.findChild<QProgressBar *>(QStringLiteral("Pb"))->value(), 0);

    // The warning's answer has been taken, and what follows it ran in the same step: a client
    // started or a window closed would show by now.
    QVERIFY(form.isVisible());
    QCOMPARE(started, QStringList{});
    QCOMPARE(snapshot(folder.path()), before);  // byte for byte, and no temporary file left
}

// A slow but steady line gets the whole client, even one as big as a client may be.
void TestUpdater::slowLineGetsClientAtTheBound()
{
    const ClientDownload::Limits limits = testLimits();
    const QByteArray body = paddedClient(limits.maxBytes);
    HandServer server;
    // About twenty-five pieces over two and a half seconds: ten times the least rate, and more
    // than two rate windows long.
    server.answer = [body](QTcpSocket *socket) {
        socket->write(okHead(body.size()));
        writeInPieces(socket, body, qMax<qsizetype>(16 * 1024, body.size() / 24), 100);
    };
    TempProgramFolder folder(server.baseUrl());
    folder.writeFile(QStringLiteral("Tessival"), "installed client");
    ModalAnswerer answerer;

    TMainForm form(folder.path());
    QStringList started;
    form.setClientStarter([&started](const QString &program) {
        started.append(program);
        return true;
    });
    form.setDownloadLimits(limits);
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 20000);
    QVERIFY(answerer.texts().isEmpty());
    QCOMPARE(folder.readFile(QStringLiteral("Tessival")), body);
    QCOMPARE(started, QStringList{form.targetPath()});
    QCOMPARE(progressLabel(form)->text(), QStringLiteral("已完成: 100.0%"));
}

// The updater as shipped, with no bounds set by a test: a body may be 256 MB, and under 32 KB in
// a 30-second window is a stall. A length one byte past the bound, announced in headers that
// no body follows, fails at once, long before the first window ends, and the log names it.
void TestUpdater::shippedBoundsRefuseAnOversizedAnnouncement()
{
    HandServer server;
    const qint64 pastTheBound = qint64(256) * 1024 * 1024 + 1;
    server.answer = [pastTheBound](QTcpSocket *socket) { socket->write(okHead(pastTheBound)); };
    TempProgramFolder folder(server.baseUrl());
    folder.writeFile(QStringLiteral("Tessival"), "installed client");
    const QMap<QString, QByteArray> before = snapshot(folder.path());
    ModalAnswerer answerer({QMessageBox::Ok});

    TMainForm form(folder.path());
    const ClientDownload *download = form.findChild<ClientDownload *>();
    QVERIFY(download);
    QCOMPARE(download->limits().maxBytes, pastTheBound - 1);
    QCOMPARE(download->limits().rateWindowMs, 30000);
    QCOMPARE(download->limits().minBytesPerWindow, qint64(32) * 1024);
    QStringList started;
    form.setClientStarter([&started](const QString &program) {
        started.append(program);
        return true;
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^update: .*\\b268435457 bytes")));
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{Warning}, 5000);
    QCOMPARE(server.requests, 1);
    QCOMPARE(started, QStringList{});
    QCOMPARE(snapshot(folder.path()), before);
}

void TestUpdater::demoServesBuiltClient()
{
    QFile built(QStringLiteral(TESSIVAL_BIN_DIR "/Tessival"));
    if (!built.open(QIODevice::ReadOnly))
        QSKIP("the client is not built");
    DemoService demo;
    QVERIFY(demo.isRunning());
    QCOMPARE(demo.get(QStringLiteral("/update/download.php?type=pro")), built.readAll());
    QVERIFY(demo.get(QStringLiteral("/update/download.php?type=other")).isEmpty());
}

QTEST_MAIN(TestUpdater)
#include "tst_Updater.moc"
