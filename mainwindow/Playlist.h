#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

// The entries of a video channel's playlist. The service answers a channel address with an
// ASX, M3U or PLS playlist; an answer that is none of these is a media file to play as it is.
class Playlist
{
public:
    enum class Format { Asx, M3u, Pls, Media };

    // Which form the data has: ASX by its <asx> root, PLS by its "[playlist]" section, M3U
    // by "#EXTM3U" or by being plain text; anything else (binary data) is a media file.
    static Format detect(const QByteArray &data);

    // The entries in playing order, relative ones resolved against the playlist's own
    // address. Only web addresses (http, https) are kept: a playlist from the service never
    // makes the player open a local file. An empty playlist yields no entries; a broken one
    // (an ASX that is not readable XML) throws Error.
    static QList<QUrl> entries(const QByteArray &data, const QUrl &playlistAddress);

private:
    static QList<QUrl> asxEntries(const QByteArray &data, const QUrl &base);
    static QList<QUrl> m3uEntries(const QByteArray &data, const QUrl &base);
    static QList<QUrl> plsEntries(const QByteArray &data, const QUrl &base);
    static void addEntry(QList<QUrl> &entries, const QString &reference, const QUrl &base);
};
