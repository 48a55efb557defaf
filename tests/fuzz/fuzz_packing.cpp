// Base64 and the packed replies (Base64 of a zlib stream of code page 936 text).

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "service/Base64.h"
#include "service/StringZip.h"

#include <QString>

namespace {

// A caller's limit far below the general one, as the quote loaders give.
constexpr qsizetype CallerLimit = 1000;

bool isBase64Text(const QByteArray &text)
{
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

void checkBase64(const QByteArray &bytes)
{
    const QByteArray encoded = EncodeBase64(bytes);
    FUZZ_CHECK(encoded.size() == 4 * ((bytes.size() + 2) / 3));
    FUZZ_CHECK(isBase64Text(encoded));
    FUZZ_CHECK(DecodeBase64(encoded) == bytes);

    // Any text either is refused with Error or decodes; text without filler is exactly the
    // encoding of what it decodes to.
    try {
        const QByteArray decoded = DecodeBase64(bytes);
        FUZZ_CHECK(bytes.size() % 4 == 0 && isBase64Text(bytes));
        if (!bytes.contains('='))
            FUZZ_CHECK(EncodeBase64(decoded) == bytes);
    } catch (const Error &) {
    }
}

void checkPacking(const QByteArray &bytes)
{
    // A packed text unpacks to what was packed.
    if (!bytes.isEmpty()) {
        const QByteArray packed = ZipString(bytes, true);
        FUZZ_CHECK(isBase64Text(packed));
        FUZZ_CHECK(ZipString(packed, false) == bytes);
    }

    // Hostile zlib streams and packed replies: Error or a bounded result, nothing else.
    try {
        const QByteArray unpacked = ZipStream(bytes, false);
        FUZZ_CHECK(unpacked.size() <= MaxUnpackedSize);
        FUZZ_CHECK(ZipStream(ZipStream(unpacked, true), false) == unpacked);
        // Within a caller's limit the same text comes back; beyond it the stream is refused.
        try {
            const QByteArray limited = ZipStream(bytes, false, CallerLimit);
            FUZZ_CHECK(unpacked.size() <= CallerLimit && limited == unpacked);
        } catch (const Error &) {
            FUZZ_CHECK(unpacked.size() > CallerLimit);
        }
    } catch (const Error &) {
    }
    try {
        const QByteArray unpacked = ZipString(bytes, false);
        FUZZ_CHECK(unpacked.size() <= MaxUnpackedSize);
    } catch (const Error &) {
    }
    try {
        UnpackReply(QString::fromUtf8(bytes));
    } catch (const Error &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkBase64(bytes);
    checkPacking(bytes);
    return 0;
}
