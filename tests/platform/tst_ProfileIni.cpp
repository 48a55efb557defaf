/*
 * Tests ProfileIni's reading and writing of sectioned key=value files, each case working in a
 * fresh TempProgramFolder. read returns its default when the file, section or key is missing. It
 * matches section and key without regard to case, trims blanks and drops one matching pair of
 * quotes. write adds sections and keys or replaces a value where it stands, writeBytes and
 * readBytes carry arbitrary bytes, and a write into a folder that does not exist throws Error.
 */
#include "platform/Error.h"
#include "platform/ProfileIni.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTest>

class TestProfileIni : public QObject
{
    Q_OBJECT
private slots:
    void missingFileSectionOrKeyGivesDefault();
    void readRules_data();
    void readRules();
    void writeCreatesAndReplaces();
    void rawBytesRoundTrip();
    void refusedWriteThrows();
};

void TestProfileIni::missingFileSectionOrKeyGivesDefault()
{
    TempProgramFolder folder;
    const QString file = folder.file(QStringLiteral("a.ini"));
    QCOMPARE(ProfileIni::read(file, "ver", "ver", "1.0"), QStringLiteral("1.0"));
    // Only the right end of the default is trimmed: " 1.0  " comes back as " 1.0", with its
    // leading blank kept.
    QCOMPARE(ProfileIni::read(file, "ver", "ver", " 1.0  "), QStringLiteral(" 1.0"));   // as the system trims it
    // The key now exists only under another section, and the [ver] section lacks it, so neither
    // match counts and the default still comes back.
    folder.writeFile("a.ini", "[other]\r\nver=2\r\n[ver]\r\nx=1\r\n");
    QCOMPARE(ProfileIni::read(file, "ver", "ver", "1.0"), QStringLiteral("1.0"));
    QCOMPARE(ProfileIni::read(file, "other", "ver", "1.0"), QStringLiteral("2"));
}

// Each row gives the file's bytes and what read(file, "ver", "ver", "1.0") must return.
void TestProfileIni::readRules_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("[Ver]\nver=1.2\n") << QStringLiteral("1.2");
    QTest::newRow("case-insensitive section and key") << QByteArray("[VER]\r\nVER=3\r\n") << QStringLiteral("3");
    QTest::newRow("blanks trimmed") << QByteArray("[ver]\n  ver  =  1.5  \n") << QStringLiteral("1.5");
    // Only the outer pair of quotes goes, so the blanks inside them survive trimming.
    QTest::newRow("double quotes dropped") << QByteArray("[ver]\nver=\" 1.6 \"\n") << QStringLiteral(" 1.6 ");
    QTest::newRow("single quotes dropped") << QByteArray("[ver]\nver='x'\n") << QStringLiteral("x");
    // A lone opening quote is not a pair, so it stays in the value.
    QTest::newRow("unmatched quote kept") << QByteArray("[ver]\nver=\"x\n") << QStringLiteral("\"x");
    QTest::newRow("gbk value") << QByteArray("[ver]\nver=\xd6\xd0\xce\xc4\n") << QStringLiteral("中文");
    // When a key repeats in a section, the first occurrence wins.
    QTest::newRow("first of two keys") << QByteArray("[ver]\nver=a\nver=b\n") << QStringLiteral("a");
    // An over-long value is cut to 2047 characters rather than rejected: 3000 characters in, 2047
    // out.
    QTest::newRow("long value cut at 2047") << (QByteArray("[ver]\nver=") + QByteArray(3000, 'x') + "\n")
                                            << QString(2047, u'x');
}

void TestProfileIni::readRules()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    folder.writeFile("v.ini", content);
    QCOMPARE(ProfileIni::read(folder.file("v.ini"), "ver", "ver", "1.0"), expected);
}

void TestProfileIni::writeCreatesAndReplaces()
{
    TempProgramFolder folder;
    const QString file = folder.file("m.ini");
    ProfileIni::write(file, "application", "username", "张三");
    ProfileIni::write(file, "application", "saveuser", "True");
    ProfileIni::write(file, "application", "username", "李四");
    ProfileIni::write(file, "other", "k", "v");
    // The rewritten username keeps its first place and the new value replaces the old one in
    // place. The added key goes to the end of its section, the new section is appended at the end,
    // lines end in CRLF, and the non-ASCII value is stored as the byte sequence shown rather than
    // as UTF-8.
    QCOMPARE(folder.readFile("m.ini"),
             QByteArray("[application]\r\nusername=\xc0\xee\xcb\xc4\r\nsaveuser=True\r\n[other]\r\nk=v\r\n"));
    // Section and key spelt in a different case still find the value written above.
    QCOMPARE(ProfileIni::read(file, "Application", "UserName", ""), QStringLiteral("李四"));
}

void TestProfileIni::rawBytesRoundTrip()
{
    TempProgramFolder folder;
    const QString file = folder.file("m.ini");
    // The length is given explicitly so the literal is taken byte for byte. Control bytes, bytes
    // above 0x7F and the '=' that would split a key=value line must all come back unchanged.
    const QByteArray raw("\x01\x02\xff\x80|=x", 7);
    ProfileIni::writeBytes(file, "application", "password", raw);
    QCOMPARE(ProfileIni::readBytes(file, "application", "password", ""), raw);
}

void TestProfileIni::refusedWriteThrows()
{
    TempProgramFolder folder;
    // The parent folders are never created, so write cannot open the file and must throw rather
    // than fail silently.
    const QString file = folder.file("no/such/folder/m.ini");
    QVERIFY_THROWS_EXCEPTION(Error, ProfileIni::write(file, "a", "b", "c"));
}

QTEST_GUILESS_MAIN(TestProfileIni)
#include "tst_ProfileIni.moc"
