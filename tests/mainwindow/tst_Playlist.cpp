/*
 * Checks that Playlist tells an answer's format from its bytes and turns ASX, M3U and PLS
 * playlists into an ordered list of playable addresses. Relative refs resolve against the
 * playlist's own address, and a bare media file plays as that address itself. Each row of the
 * first table runs detect and then entries on the same bytes. The second table feeds malformed
 * ASX, which must throw Error instead of returning entries.
 */
#include "mainwindow/Playlist.h"
#include "platform/Error.h"

#include <QTest>

// Lets the Format enum serve as a QTest data column and be compared by QCOMPARE.
Q_DECLARE_METATYPE(Playlist::Format)

class PlaylistTest : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void brokenAsxIsAnError_data();
    void brokenAsxIsAnError();
};

void PlaylistTest::entries_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Playlist::Format>("format");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("asx, mixed case, an entry's alternative refs count once")
        << QByteArray("\xEF\xBB\xBF<ASX version=\"3.0\">\r\n<Title>Channel</Title>\r\n"
                      "<Entry><REF HREF=\"http://media.test/a.webm\"/><ref href=\"http://backup.test/a.webm\"/></Entry>\r\n"
                      "<entry><title>b</title><ref href=\"clips/b.webm\"/></entry>\r\n</ASX>")
        << Playlist::Format::Asx
        << QStringList{"http://media.test/a.webm", "http://host.test/tv/clips/b.webm"};
    QTest::newRow("asx, a ref outside an entry is no entry")
        << QByteArray("<asx><ref href=\"http://media.test/x.webm\"/><entry><ref href=\"y.webm\"/></entry></asx>")
        << Playlist::Format::Asx << QStringList{"http://host.test/tv/y.webm"};
    QTest::newRow("m3u, extended, relative and absolute")
        << QByteArray("#EXTM3U\n#EXTINF:3,first\nclips/a.webm\r\n\n  #EXTINF:3,second\nhttps://media.test/b.webm  \n")
        << Playlist::Format::M3u << QStringList{"http://host.test/tv/clips/a.webm", "https://media.test/b.webm"};
    QTest::newRow("m3u, plain list without header")
        << QByteArray("/root/a.webm\nb.webm\n") << Playlist::Format::M3u
        << QStringList{"http://host.test/root/a.webm", "http://host.test/tv/b.webm"};
    // Entries sort by their number as an integer, so File10 follows File2. The key also matches
    // regardless of case and of spaces around the '='.
    QTest::newRow("pls, played in the order of the numbers, not of the lines")
        << QByteArray("[playlist]\r\nFile2=http://media.test/2.webm\r\nTitle2=two\r\nfile1 = http://media.test/1.webm\r\n"
                      "File10=http://media.test/10.webm\r\nNumberOfEntries=3\r\nVersion=2\r\n")
        << Playlist::Format::Pls
        << QStringList{"http://media.test/1.webm", "http://media.test/2.webm", "http://media.test/10.webm"};
    // Only http and https entries survive, whatever other scheme a line names.
    QTest::newRow("local files and other schemes are not played")
        << QByteArray("#EXTM3U\nfile:///etc/passwd\nsmb://share/x.webm\njavascript:alert(1)\nhttp://media.test/ok.webm\n")
        << Playlist::Format::M3u << QStringList{"http://media.test/ok.webm"};
    QTest::newRow("empty answer") << QByteArray() << Playlist::Format::M3u << QStringList{};
    QTest::newRow("empty asx") << QByteArray("<asx version=\"3.0\"><title>none</title></asx>")
                               << Playlist::Format::Asx << QStringList{};
    QTest::newRow("empty pls") << QByteArray("[playlist]\nNumberOfEntries=0\n") << Playlist::Format::Pls
                               << QStringList{};
    // Bytes with no playlist shape count as media, so the single entry is the requested address
    // itself.
    QTest::newRow("a media file is played as it is")
        << QByteArray("\x1A\x45\xDF\xA3\x01\x00\x00\x00\x00\x00\x00\x1F\x42\x86\x81\x01", 16)
        << Playlist::Format::Media << QStringList{"http://host.test/tv/playlist.php?type=dycj"};
}

void PlaylistTest::entries()
{
    QFETCH(QByteArray, data);
    QFETCH(Playlist::Format, format);
    QFETCH(QStringList, expected);

    // Relative refs resolve against this address, dropping its query, and it is also the only
    // entry of a media answer.
    const QUrl address(QStringLiteral("http://host.test/tv/playlist.php?type=dycj"));
    QCOMPARE(Playlist::detect(data), format);
    QStringList entries;
    // Entries are compared as strings, so a mismatch prints readable addresses.
    for (const QUrl &entry : Playlist::entries(data, address))
        entries << entry.toString();
    QCOMPARE(entries, expected);
}

void PlaylistTest::brokenAsxIsAnError_data()
{
    QTest::addColumn<QByteArray>("data");
    // Truncated input throws even though a complete entry comes before the cut.
    QTest::newRow("cut off") << QByteArray("<asx version=\"3.0\"><entry><ref href=\"http://media.test/a.webm\"/></entry><entry><ref hr");
    QTest::newRow("unclosed entry") << QByteArray("<asx><entry><ref href=\"a.webm\"/></asx>");
}

void PlaylistTest::brokenAsxIsAnError()
{
    QFETCH(QByteArray, data);
    QVERIFY_THROWS_EXCEPTION(Error, Playlist::entries(data, QUrl(QStringLiteral("http://host.test/p.asx"))));
}

QTEST_APPLESS_MAIN(PlaylistTest)
#include "tst_Playlist.moc"
