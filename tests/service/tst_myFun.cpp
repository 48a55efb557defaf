/*
 * Exercises the TFun helpers and the memory-clearing worker. The areas covered are program-folder
 * paths, a repeating-key XOR scrambler with its configured fallback key, INI files written and
 * read both as text and as raw bytes, integer and float recognition with sign, hex-prefix and
 * range rules, file modification times, and a thread that ends and deletes itself. Tests that
 * touch files or settings first create a TempProgramFolder, whose path is where GetAppFile
 * resolves names for as long as it lives, as the first test asserts. Scrambler rows pair bytes
 * with the XOR of text and key bytes, so each expected value can be checked by hand.
 */
#include "platform/AppPath.h"
#include "platform/Error.h"
#include "service/ClearMemoryUnit.h"
#include "service/myFun.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

class TestMyFun : public QObject
{
    Q_OBJECT
private slots:
    void getAppFileIsTheProgramFolder();
    void scrambleKnownBytes_data();
    void scrambleKnownBytes();
    void scrambleRoundTrips_data();
    void scrambleRoundTrips();
    void emptyKeyUsesConfiguredKey();
    void rememberedPasswordStoredAsRawBytes();
    void readIniOfMissingFileGivesDefault();
    void isInteger_data();
    void isInteger();
    void isFloat_data();
    void isFloat();
    void getFileDateIsLocalLastWriteTime();
    void clearMemoryWorkerEndsAndFreesItself();
};

void TestMyFun::getAppFileIsTheProgramFolder()
{
    TempProgramFolder folder;
    // An empty name gives the program folder itself, which AppPath holds with a trailing slash, so
    // names are joined to it without adding a separator.
    QCOMPARE(TFun::GetAppFile(QString()), AppPath);
    QVERIFY(AppPath.endsWith(u'/'));
    QCOMPARE(TFun::GetAppFile(QStringLiteral("marvosk.ini")), folder.path() + QStringLiteral("marvosk.ini"));
}

void TestMyFun::scrambleKnownBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    // 'a'^'w' = 0x16, 'b'^'u' = 0x17, 'c'^'m' = 0x0e, 'd'^'p' = 0x14, then the key repeats.
    QTest::newRow("key wump") << QByteArray("abcde") << QByteArray("wump") << QByteArray("\x16\x17\x0e\x14\x12");
    // An empty key falls back to the configured key, and with none configured to "wump", so this
    // row expects the same bytes as the row above.
    QTest::newRow("empty key is wump") << QByteArray("abcde") << QByteArray() << QByteArray("\x16\x17\x0e\x14\x12");
    // A text byte equal to its key byte scrambles to zero, so the expected bytes need an explicit
    // length, since a literal would stop at the first NUL. The others are 'X'^'u' = 0x2d and
    // 'Y'^'p' = 0x29.
    QTest::newRow("byte equal to key byte") << QByteArray("wXmY") << QByteArray("wump")
                                            << QByteArray("\x00\x2d\x00\x29", 4);
    QTest::newRow("empty text") << QByteArray() << QByteArray("key") << QByteArray();
    QTest::newRow("empty text, empty key") << QByteArray() << QByteArray() << QByteArray();
    // Bytes above 0x7f are combined as whole bytes: 0xd6^0xff = 0x29 and 0xd0^0xff = 0x2f.
    QTest::newRow("high bytes") << QByteArray("\xd6\xd0") << QByteArray("\xff") << QByteArray("\x29\x2f");
}

void TestMyFun::scrambleKnownBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    TempProgramFolder folder;   // no scrambler key configured: the default applies
    QCOMPARE(TFun::EncryptStr(text, key), expected);
    // XOR with the same key is its own inverse, so decrypting the expected bytes must give back
    // the original text.
    QCOMPARE(TFun::DecryptStr(expected, key), text);
}

void TestMyFun::scrambleRoundTrips_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("key longer than text") << QByteArray("pw") << QByteArray("a much longer key");
    QTest::newRow("text many times the key") << QByteArray("secret password 123 secret password 456")
                                             << QByteArray("k1");
    QTest::newRow("one-byte key") << QByteArray("abcdef") << QByteArray("z");
    // All 256 byte values in order, so the round trip covers zero and high bytes alike.
    QTest::newRow("every byte value") << [] {
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        return all;
    }() << QByteArray("wump");
}

void TestMyFun::scrambleRoundTrips()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    TempProgramFolder folder;
    const QByteArray scrambled = TFun::EncryptStr(text, key);
    // The scrambler maps each byte to one byte, so the length never changes.
    QCOMPARE(scrambled.size(), text.size());
    // Every key in these rows has only nonzero bytes, and XOR with a nonzero byte changes every
    // input byte, so the output cannot equal the input.
    QVERIFY(scrambled != text);
    QCOMPARE(TFun::DecryptStr(scrambled, key), text);
}

void TestMyFun::emptyKeyUsesConfiguredKey()
{
    TempProgramFolder folder;
    // A configured key replaces the default for an empty key argument: 'k'^'k' is zero, so "kk"
    // scrambles to two NUL bytes.
    folder.setSetting(QStringLiteral("scramblerkey"), QStringLiteral("k"));
    QCOMPARE(TFun::EncryptStr("kk", QByteArray()), QByteArray("\x00\x00", 2));
    // An empty setting must not turn the scrambler off.
    folder.setSetting(QStringLiteral("scramblerkey"), QString());
    // An empty setting acts as no setting, so the default key returns and gives the bytes of the
    // first known-bytes row.
    QCOMPARE(TFun::EncryptStr("abcde", QByteArray()), QByteArray("\x16\x17\x0e\x14\x12"));
}

void TestMyFun::rememberedPasswordStoredAsRawBytes()
{
    TempProgramFolder folder;
    const QString file = TFun::GetAppFile(QStringLiteral("marvosk.ini"));
    // The scrambled password can contain any byte value, which is why it is written with
    // WriteIniBytes rather than as a string.
    const QByteArray scrambled = TFun::EncryptStr("stock888", "wump");
    TFun::WriteIni(file, QStringLiteral("application"), QStringLiteral("username"), QStringLiteral("demo"));
    TFun::WriteIniBytes(file, QStringLiteral("application"), QStringLiteral("password"), scrambled);
    // The file must hold the scrambled bytes exactly as given, unescaped, with CR LF line ends and
    // a single section header shared by both keys.
    QCOMPARE(folder.readFile(QStringLiteral("marvosk.ini")),
             QByteArray("[application]\r\nusername=demo\r\npassword=") + scrambled + "\r\n");
    // Reading the raw bytes back and unscrambling them with the same key must restore the
    // password, so storage loses no byte.
    const QByteArray stored = TFun::ReadIniBytes(file, QStringLiteral("application"), QStringLiteral("password"), {});
    QCOMPARE(TFun::DecryptStr(stored, "wump"), QByteArray("stock888"));
}

void TestMyFun::readIniOfMissingFileGivesDefault()
{
    TempProgramFolder folder;
    // Reading a file that does not exist returns the given default instead of failing.
    QCOMPARE(TFun::ReadIni(TFun::GetAppFile(QStringLiteral("ver.dll")), QStringLiteral("ver"),
                           QStringLiteral("ver"), QStringLiteral("1.0")),
             QStringLiteral("1.0"));
    // Writing into a folder that does not exist throws Error.
    QVERIFY_THROWS_EXCEPTION(Error, TFun::WriteIni(TFun::GetAppFile(QStringLiteral("none/x.ini")),
                                                   QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
}

void TestMyFun::isInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("decimal") << QStringLiteral("8080") << true;
    QTest::newRow("zero") << QStringLiteral("0") << true;
    QTest::newRow("leading blanks") << QStringLiteral("   42") << true;
    QTest::newRow("minus") << QStringLiteral("-42") << true;
    QTest::newRow("plus") << QStringLiteral("+42") << true;
    QTest::newRow("blanks then sign") << QStringLiteral("  -7") << true;
    QTest::newRow("leading zeros") << QStringLiteral("000123") << true;
    // The accepted decimal range is that of a signed 32-bit integer; one past either end is
    // rejected.
    QTest::newRow("max") << QStringLiteral("2147483647") << true;
    QTest::newRow("min") << QStringLiteral("-2147483648") << true;
    QTest::newRow("max + 1") << QStringLiteral("2147483648") << false;
    QTest::newRow("min - 1") << QStringLiteral("-2147483649") << false;
    QTest::newRow("far beyond") << QStringLiteral("99999999999999999999") << false;
    // Hex takes a $, x, X, 0x or 0X prefix, and bare hex digits count as bad decimal, so "1F" is
    // rejected.
    QTest::newRow("dollar hex") << QStringLiteral("$1F") << true;
    QTest::newRow("x hex") << QStringLiteral("x1f") << true;
    QTest::newRow("X hex") << QStringLiteral("XfF") << true;
    QTest::newRow("0x hex") << QStringLiteral("0x10") << true;
    QTest::newRow("0X hex") << QStringLiteral("0X10") << true;
    QTest::newRow("signed hex") << QStringLiteral("-$10") << true;
    // Hex accepts any 32-bit pattern, including those above the signed maximum such as $80000000,
    // but nothing that needs 33 bits.
    QTest::newRow("hex 32-bit pattern") << QStringLiteral("$FFFFFFFF") << true;
    QTest::newRow("hex 80000000") << QStringLiteral("$80000000") << true;
    QTest::newRow("hex beyond 32 bits") << QStringLiteral("$100000000") << false;
    QTest::newRow("hex prefix alone") << QStringLiteral("$") << false;
    QTest::newRow("0x alone") << QStringLiteral("0x") << false;
    QTest::newRow("hex digit without prefix") << QStringLiteral("1F") << false;
    QTest::newRow("bad hex digit") << QStringLiteral("$1G") << false;
    QTest::newRow("empty") << QString() << false;
    // Blanks alone, a lone sign, two signs or a blank after the sign leave no digits in the right
    // place and fail.
    QTest::newRow("blanks only") << QStringLiteral("   ") << false;
    QTest::newRow("sign only") << QStringLiteral("-") << false;
    QTest::newRow("two signs") << QStringLiteral("--1") << false;
    QTest::newRow("blank after sign") << QStringLiteral("- 1") << false;
    QTest::newRow("trailing letter") << QStringLiteral("12a") << false;
    // Only leading spaces are allowed: a trailing blank or a tab in front of the number fails.
    QTest::newRow("trailing blank") << QStringLiteral("12 ") << false;
    QTest::newRow("decimal point") << QStringLiteral("1.0") << false;
    QTest::newRow("tab before") << QStringLiteral("\t1") << false;
    // Only ASCII digits count, so full-width digits are rejected.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << false;
}

void TestMyFun::isInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(TFun::IsInteger(text), expected);
}

void TestMyFun::isFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("integer") << QStringLiteral("12") << true;
    QTest::newRow("decimal") << QStringLiteral("12.50") << true;
    QTest::newRow("negative") << QStringLiteral("-0.5") << true;
    QTest::newRow("plus") << QStringLiteral("+3") << true;
    QTest::newRow("no integer digits") << QStringLiteral(".5") << true;
    QTest::newRow("no fraction digits") << QStringLiteral("5.") << true;
    QTest::newRow("exponent") << QStringLiteral("1.5e3") << true;
    QTest::newRow("signed exponent") << QStringLiteral("1E-3") << true;
    // Unlike IsInteger, blanks are allowed at both ends.
    QTest::newRow("blanks both ends") << QStringLiteral("  2.5  ") << true;
    // As the row names put it, the range accepted is wider than a double: 1e400 passes while
    // 1e5000 fails, and a value too small to represent, such as 1e-5000, still counts.
    QTest::newRow("beyond double, within extended") << QStringLiteral("1e400") << true;
    QTest::newRow("beyond extended") << QStringLiteral("1e5000") << false;
    QTest::newRow("tiny") << QStringLiteral("1e-5000") << true;
    // Only the point separates the fraction, so a comma, a thousands separator or a percent sign
    // fails.
    QTest::newRow("comma separator") << QStringLiteral("12,5") << false;
    QTest::newRow("thousands separator") << QStringLiteral("1,234.5") << false;
    QTest::newRow("percent") << QStringLiteral("12%") << false;
    QTest::newRow("point only") << QStringLiteral(".") << false;
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << false;
    QTest::newRow("exponent only") << QStringLiteral("e5") << false;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false;
    QTest::newRow("hex") << QStringLiteral("$10") << false;
    // Named values such as inf and nan are not accepted as numbers.
    QTest::newRow("inf") << QStringLiteral("inf") << false;
    QTest::newRow("nan") << QStringLiteral("nan") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("date") << QStringLiteral("2024-01-05") << false;
    QTest::newRow("chinese") << QStringLiteral("买入") << false;
}

void TestMyFun::isFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(TFun::IsFloat(text), expected);
}

void TestMyFun::getFileDateIsLocalLastWriteTime()
{
    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("codetable.dat"), "x");
    // The time carries milliseconds, so the value read back must keep them to compare equal.
    const QDateTime when(QDate(2023, 7, 14), QTime(9, 30, 15, 250));
    {
        // The file is closed at the end of this block, so nothing writes to it after its
        // modification time is set.
        QFile file(folder.file(QStringLiteral("codetable.dat")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const QDateTime read = TFun::GetFileDate(folder.file(QStringLiteral("codetable.dat")));
    // The date must come back as local time and match the set time to the millisecond.
    QCOMPARE(read.timeSpec(), Qt::LocalTime);
    QCOMPARE(read, when);
}

void TestMyFun::clearMemoryWorkerEndsAndFreesItself()
{
    // QPointer turns null when the object is deleted, which is how the test sees the worker free
    // itself; a raw pointer would dangle instead.
    QPointer<TClearMemory> worker = new TClearMemory;
    // The spy is attached before start, so the finished signal cannot be missed.
    QSignalSpy finished(worker.data(), &QThread::finished);
    worker->start();
    // The QTRY_ macros keep processing events while they wait, so signals and deletions delivered
    // through the event loop can take place before the timeout.
    QTRY_COMPARE(finished.count(), 1);
    QTRY_VERIFY(worker.isNull());
}

QTEST_GUILESS_MAIN(TestMyFun)
#include "tst_myFun.moc"
