// The video channels' playlists (ASX, M3U, PLS) as the service answers them.

#include "FuzzCheck.h"
#include "mainwindow/Playlist.h"
#include "platform/Error.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QUrl address(QStringLiteral("http://127.0.0.1:8080/tv/channel1.asx"));
    const QByteArray bytes = fuzzBytes(data, size);
    const Playlist::Format format = Playlist::detect(bytes);
    QList<QUrl> entries;
    try {
        entries = Playlist::entries(bytes, address);
    } catch (const Error &) {
        // Only a broken ASX is refused.
        FUZZ_CHECK(format == Playlist::Format::Asx);
        return 0;
    }
    // Only web addresses come out: a playlist never makes the player open a local file.
    for (const QUrl &entry : entries) {
        FUZZ_CHECK(entry.isValid());
        FUZZ_CHECK(entry.scheme() == QLatin1String("http") || entry.scheme() == QLatin1String("https"));
        FUZZ_CHECK(!entry.isLocalFile());
    }
    // A media file is played as it is.
    if (format == Playlist::Format::Media)
        FUZZ_CHECK(entries == QList<QUrl>{address});
    return 0;
}
