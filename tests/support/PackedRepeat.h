#pragma once

#include <QByteArray>

// Packed replies as the service sends them, made for tests without holding the unpacked text:
// the Base64 text of one zlib stream of `head` followed by `unit` repeated up to `total` bytes
// (the last repetition cut there).
QByteArray packedRepeat(const QByteArray &head, const QByteArray &unit, qint64 total);
// The packed reply of the text.
QByteArray packed(const QByteArray &text);
