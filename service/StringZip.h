#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

// Packs and unpacks the service's packed replies: Base64 text of a zlib stream whose content
// is code page 936 text. Throws Error on malformed Base64, bad or truncated zlib data, or an
// unpacked size beyond the limit the caller gives.

// A packed stream refused because it unpacks beyond the caller's limit (it may be valid
// otherwise): callers that treat such a reply as no reply tell it from malformed data.
class UnpackLimitError : public Error
{
public:
    using Error::Error;
};

// The limit where the caller knows no better: no reply of the service comes near it.
constexpr qsizetype MaxUnpackedSize = qsizetype(256) * 1024 * 1024;

// compress false: inflates a zlib stream, refusing it once it unpacks beyond maxUnpacked
// bytes. compress true: deflates.
QByteArray ZipStream(const QByteArray &source, bool compress, qsizetype maxUnpacked = MaxUnpackedSize);
// compress false: packed reply -> plain code page 936 bytes. compress true: the reverse.
QByteArray ZipString(const QByteArray &s, bool compress, qsizetype maxUnpacked = MaxUnpackedSize);
// The packed reply (as CallSoap returns it) unpacked and decoded into text. A caller that
// knows how much its reply can hold passes that as maxUnpacked, so that a stream packed to
// unpack far beyond it is refused before it takes the memory.
QString UnpackReply(const QString &reply, qsizetype maxUnpacked = MaxUnpackedSize);
// The same, left as the code page 936 bytes: for a reply to be counted and bounded before it
// is decoded.
QByteArray UnpackReplyBytes(const QString &reply, qsizetype maxUnpacked = MaxUnpackedSize);
