#pragma once

#include <QByteArray>
#include <QString>

// Code page 936 (GBK) is the client's text on disk and inside packed replies; this is the one
// place that converts between it and QString.
namespace Gbk {

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

// Length of the text in code page 936 bytes (a Chinese character counts two).
qsizetype byteLength(const QString &text);

// True when every character of the text has a code page 936 form, so that the text comes back
// whole from its bytes.
bool canEncode(const QString &text);

// The longest prefix of the text whose code page 936 form has at most maxBytes bytes; never
// cuts a character in half.
QString leftBytes(const QString &text, qsizetype maxBytes);

} // namespace Gbk
