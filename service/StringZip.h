#pragma once

#include <QByteArray>
#include <QString>

// Packs and unpacks the service's packed replies: Base64 text of a zlib stream whose content
// is code page 936 text. Throws Error on malformed Base64, bad or truncated zlib data, or an
// unpacked size beyond the safety limit.
QByteArray ZipStream(const QByteArray &source, bool compress);
// compress false: packed reply -> plain code page 936 bytes. compress true: the reverse.
QByteArray ZipString(const QByteArray &s, bool compress);
// The packed reply (as CallSoap returns it) unpacked and decoded into text.
QString UnpackReply(const QString &reply);
