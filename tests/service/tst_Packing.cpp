/*
 * Tests EncodeBase64 and DecodeBase64, the zlib packing in ZipString (working on Base64 text) and
 * ZipStream (working on raw bytes), and UnpackReply, which turns a packed reply string into
 * GBK-decoded text. Failures are thrown as Error, and errorOf turns them into a message to
 * compare. The cases cover known vectors, agreement with QByteArray::toBase64, exact error
 * messages, round trips, streams written by plain zlib, and the size limit that stops an oversized
 * unpack.
 */
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "service/Base64.h"
#include "service/StringZip.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

namespace {

// Returns the message of an Error thrown by call, or an empty string when call returns normally;
// exceptions of other types propagate.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

// Uses zlib's compress() at its default level, apart from ZipStream, and produces a zlib-format
// stream with header and Adler-32 trailer; the buffer is sized by compressBound and then trimmed
// to what was written.
QByteArray rawDeflate(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef *>(packed.data()), &size,
             reinterpret_cast<const Bytef *>(plain.constData()), uLong(plain.size()));
    packed.truncate(qsizetype(size));
    return packed;
}

} // namespace

class TestPacking : public QObject
{
    Q_OBJECT
private slots:
    void encodeKnownValues_data();
    void encodeKnownValues();
    void decodeUndoesEncode();
    void decodeFailures_data();
    void decodeFailures();
    void fillerCutsFromFirstEqualsSign();
    void zipRoundTrips_data();
    void zipRoundTrips();
    void zipReadsForeignStreams();
    void zipFailures_data();
    void zipFailures();
    void zipBombIsRefused();
    void callerLimitIsExact();
    void unpackReplyDecodesText();
    void unpackReplyNamesNonAsciiCharacters();
};

void TestPacking::encodeKnownValues_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("encoded");
    // Padding "=" fills out the last group of four when one or two bytes are left over.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("YWJj");
    QTest::newRow("two bytes") << QByteArray("ab") << QByteArray("YWI=");
    QTest::newRow("one byte") << QByteArray("a") << QByteArray("YQ==");
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd\xfc", 4) << QByteArray("//79/A==");
    QTest::newRow("zeros") << QByteArray(3, '\0') << QByteArray("AAAA");
}

void TestPacking::encodeKnownValues()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, encoded);
    QCOMPARE(EncodeBase64(plain), encoded);
    QCOMPARE(DecodeBase64(encoded), plain);
}

void TestPacking::decodeUndoesEncode()
{
    // The fixed seed keeps the inputs the same on every run, and lengths 0 to 199 cover every
    // remainder modulo 3.
    QRandomGenerator random(7);
    for (int length = 0; length < 200; ++length) {
        QByteArray plain(length, Qt::Uninitialized);
        for (char &c : plain)
            c = char(random.bounded(256));
        const QByteArray encoded = EncodeBase64(plain);
        QCOMPARE(encoded, plain.toBase64());
        QCOMPARE(DecodeBase64(encoded), plain);
    }
}

void TestPacking::decodeFailures_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("message");
    // The length must be a multiple of four, and it is checked before the characters: "YW Jj"
    // reports its length, while "YW J" reports the blank as #32. Bad bytes are named by their
    // unsigned decimal value, so 0xd6 reads #214. Line breaks and the URL-safe alphabet are
    // rejected, not skipped.
    QTest::newRow("five characters") << QByteArray("YWJjZ") << QStringLiteral("Invalid Base64 length");
    QTest::newRow("line feed") << QByteArray("YWJj\nYWJ") << QStringLiteral("#10: Invalid char in Base64");
    QTest::newRow("carriage return") << QByteArray("YWJ\rYWJj") << QStringLiteral("#13: Invalid char in Base64");
    QTest::newRow("blank") << QByteArray("YW Jj") << QStringLiteral("Invalid Base64 length");
    QTest::newRow("blank, length of four") << QByteArray("YW J") << QStringLiteral("#32: Invalid char in Base64");
    QTest::newRow("url-safe minus") << QByteArray("-_==") << QStringLiteral("#45: Invalid char in Base64");
    QTest::newRow("double-byte character") << QByteArray("\xd6\xd0YW") << QStringLiteral("#214: Invalid char in Base64");
}

void TestPacking::decodeFailures()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, message);
    QCOMPARE(errorOf([&] { DecodeBase64(source); }), message);
}

void TestPacking::fillerCutsFromFirstEqualsSign()
{
    // Everything from the first "=" on counts as filler, wherever it stands.
    QCOMPARE(DecodeBase64("YQ=="), QByteArray("a"));
    // The first group alone would decode to "a", yet with six characters from the first "=" on, no
    // output is left.
    QCOMPARE(DecodeBase64("YQ==YWJj"), QByteArray());
    QCOMPARE(DecodeBase64("YWJjYQ=="), QByteArray("abca"));
    QCOMPARE(DecodeBase64("YW=j"), QByteArray("a"));
    QCOMPARE(DecodeBase64("===="), QByteArray());
}

void TestPacking::zipRoundTrips_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("ascii") << QByteArray("OK\rSH|SH600000|600000|PFYH|");
    QTest::newRow("chinese, trail byte of a pipe")
        << Gbk::encode(QStringLiteral("SH|SH600000|600000|PFYH|浦发银行\r東亞銀行|億"));
    // About 20000 rows of some twenty bytes each, so that unpacking has to run through many
    // inflate blocks.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "SZ|SZ" + QByteArray::number(i).rightJustified(6, '0') + "|row^";
    QTest::newRow("many inflate blocks") << big;
    // Random bytes from seed 11 hardly compress, which tests output that is larger than its input.
    QByteArray noise(100000, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("incompressible") << noise;
}

void TestPacking::zipRoundTrips()
{
    QFETCH(QByteArray, plain);
    const QByteArray packed = ZipString(plain, true);
    QVERIFY(!packed.isEmpty());
    // The packed Base64 text is a single line.
    QVERIFY(!packed.contains('\n'));
    QCOMPARE(ZipString(packed, false), plain);
    // ZipStream takes raw bytes with no Base64 step, so it round trips the same plain text on its
    // own.
    QCOMPARE(ZipStream(ZipStream(plain, true), false), plain);
}

void TestPacking::zipReadsForeignStreams()
{
    // What another zlib writer produced (any level) unpacks too.
    const QByteArray plain = Gbk::encode(QStringLiteral("HK|HKHK0001|0001|CJSY|长江实业\r").repeated(500));
    QCOMPARE(ZipString(rawDeflate(plain).toBase64(), false), plain);
    // Empty input returns empty output in both directions instead of throwing.
    QCOMPARE(ZipString(QByteArray(), false), QByteArray());
    QCOMPARE(ZipString(QByteArray(), true), QByteArray());
}

void TestPacking::zipFailures_data()
{
    const QByteArray stream = rawDeflate(QByteArray("some reply text, long enough to be a few bytes").repeated(50));
    QTest::addColumn<QByteArray>("packed");
    QTest::newRow("not zlib") << QByteArray("plain text, not packed").toBase64();
    QTest::newRow("cut short") << stream.left(stream.size() / 2).toBase64();
    // Only the two header bytes of the zlib stream remain.
    QTest::newRow("header only") << stream.left(2).toBase64();
    QByteArray badCheck = stream;
    // XOR with 0x55 changes the last byte, which lies in the Adler-32 trailer, so only the
    // checksum check can catch it.
    badCheck[badCheck.size() - 1] = char(badCheck.at(badCheck.size() - 1) ^ 0x55);
    QTest::newRow("bad checksum") << badCheck.toBase64();
    // CR LF is not valid for DecodeBase64, so this case fails before any inflating.
    QTest::newRow("bad base64") << QByteArray("eJzz\r\nSM3J");
}

void TestPacking::zipFailures()
{
    QFETCH(QByteArray, packed);
    QVERIFY(!errorOf([&] { ZipString(packed, false); }).isEmpty());
}

void TestPacking::zipBombIsRefused()
{
    // 300 MiB of zeros deflate into about 300 KB; unpacking must stop, not exhaust memory.
    z_stream stream{};
    QVERIFY(deflateInit(&stream, Z_BEST_COMPRESSION) == Z_OK);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (int megabyte = 0; megabyte < 300; ++megabyte) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        const int flush = megabyte == 299 ? Z_FINISH : Z_NO_FLUSH;
        // Output goes out in 64 KiB chunks. A chunk that comes back completely full means deflate
        // may still hold pending output, so the loop keeps draining until it does not.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            packed.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QVERIFY(packed.size() < 1024 * 1024);
    // The default limit refuses this output, and the message contains "beyond".
    QVERIFY(errorOf([&] { ZipString(packed.toBase64(), false); }).contains(QLatin1String("beyond")));
}

void TestPacking::callerLimitIsExact()
{
    // A text that unpacks to exactly the caller's limit is taken; one byte more is refused,
    // through every entry point (the inflate works in 16 KiB blocks; the limit is not one).
    const QByteArray text = QByteArray("600000|10.25|").repeated(7693).left(100001);
    const QByteArray packed = ZipString(text, true);
    QCOMPARE(ZipString(packed, false, text.size()), text);
    QCOMPARE(UnpackReply(QString::fromLatin1(packed), text.size()), QString::fromLatin1(text));
    QVERIFY(errorOf([&] { ZipString(packed, false, text.size() - 1); }).contains(QLatin1String("beyond")));
    // ZipStream takes the raw stream, hence fromBase64.
    QVERIFY(errorOf([&] { ZipStream(QByteArray::fromBase64(packed), false, text.size() - 1); }).contains(QLatin1String("beyond")));
    QVERIFY(errorOf([&] { UnpackReply(QString::fromLatin1(packed), text.size() - 1); }).contains(QLatin1String("beyond")));
}

void TestPacking::unpackReplyDecodesText()
{
    const QString text = QStringLiteral("SH|SH600000|600000|PFYH|浦发银行\rHK|HKHK0023|0023|DYYH|東亞銀行");
    const QString reply = QString::fromLatin1(ZipString(Gbk::encode(text), true));
    QCOMPARE(UnpackReply(reply), text);
    // An empty reply unpacks to an empty string.
    QCOMPARE(UnpackReply(QString()), QString());
}

void TestPacking::unpackReplyNamesNonAsciiCharacters()
{
    // UnpackReply names a non-ASCII character by its Unicode code point, 20013 for 中 and 233 for
    // é, not by a byte. As in DecodeBase64, length is checked first, so the three-character "YW中"
    // reports its length.
    QCOMPARE(errorOf([] { UnpackReply(QStringLiteral("YW中J")); }), QStringLiteral("#20013: Invalid char in Base64"));
    QCOMPARE(errorOf([] { UnpackReply(QStringLiteral("YWé=")); }), QStringLiteral("#233: Invalid char in Base64"));
    QCOMPARE(errorOf([] { UnpackReply(QStringLiteral("YW中")); }), QStringLiteral("Invalid Base64 length"));
}

QTEST_GUILESS_MAIN(TestPacking)
#include "tst_Packing.moc"
