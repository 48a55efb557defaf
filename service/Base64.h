#pragma once

#include <QByteArray>

// Standard Base64 (RFC 4648 alphabet, "=" filler, no line breaks). DecodeBase64 throws Error
// with "Invalid Base64 length" or "#%d: Invalid char in Base64".
QByteArray EncodeBase64(const QByteArray &source);
QByteArray DecodeBase64(const QByteArray &source);
