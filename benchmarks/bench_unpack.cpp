// Unpacking a 5 MB packed reply with ZipString, beside plain zlib uncompress plus
// QByteArray::fromBase64 on the same bytes. Goal: at most 1.2 times the baseline.

#include "platform/Gbk.h"
#include "service/StringZip.h"
#include "support/BenchGoal.h"
#include "support/Median.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

// The target is the size of the packed Base64 reply, not of the plain text; main scales the row
// count until the packed form comes out near it.
constexpr qsizetype PackedTarget = 5 * 1024 * 1024;
constexpr int Runs = 11;

// Day-quote rows much like the service's: date, prices, volume, separated by "^".
QByteArray quoteRows(qsizetype rows)
{
    QByteArray text;
    // A fixed seed with its own local state means every call builds the same rows in the same
    // order, so the text that ZipString's output is checked against is exactly reproducible.
    quint32 state = 20061124;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const QByteArray name = Gbk::encode(QStringLiteral("浦发银行"));
    for (qsizetype i = 0; i < rows; ++i) {
        const quint32 price = 1000 + next() % 2000;
        // The date field cycles through 10,000 consecutive numbers, and each row ends in "^\r".
        text += "SH600000|" + name + '|' + QByteArray::number(20000101 + i % 10000) + '|'
            + QByteArray::number(price / 100.0, 'f', 2) + '|' + QByteArray::number((price + next() % 50) / 100.0, 'f', 2)
            + '|' + QByteArray::number((price - next() % 50) / 100.0, 'f', 2) + '|'
            + QByteArray::number(next() % 100000000) + "^\r";
    }
    return text;
}

QByteArray deflated(const QByteArray &plain)
{
    // compressBound gives the worst-case output size, so compress always has room; it writes the
    // real length back into size, and the buffer is then cut to that length.
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
             uLong(plain.size()));
    packed.truncate(qsizetype(size));
    return packed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    // Size the plain text so that its packed form is about 5 MB of Base64.
    const QByteArray sample = quoteRows(10000);
    // Traced: if the 10,000 sample rows pack to 1,000,000 Base64 bytes, packedPerRow is 100, and
    // plain gets 5,242,880 / 100 = 52,428 rows.
    const double packedPerRow = double(deflated(sample).toBase64().size()) / 10000;
    const QByteArray plain = quoteRows(qsizetype(PackedTarget / packedPerRow));
    const QByteArray packed = deflated(plain).toBase64();

    QList<double> ours;
    QList<double> baseline;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray unpacked = ZipString(packed, false);
        ours.append(timer.nsecsElapsed() / 1e6);
        // The comparison comes after the time is taken, so it does not count toward ZipString's
        // figure.
        if (unpacked != plain) {
            std::fprintf(stderr, "ZipString gave a different text\n");
            return 1;
        }

        timer.restart();
        const QByteArray stream = QByteArray::fromBase64(packed);
        // The output buffer is sized to the known plain length inside the timed part, so the
        // baseline pays for its allocation just as ZipString does.
        QByteArray out(plain.size(), Qt::Uninitialized);
        uLongf outSize = uLongf(out.size());
        const int code = uncompress(reinterpret_cast<Bytef *>(out.data()), &outSize,
                                    reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size()));
        baseline.append(timer.nsecsElapsed() / 1e6);
        // uncompress fails if the buffer is too small, and outSize must match the plain length
        // exactly.
        if (code != Z_OK || outSize != uLongf(plain.size())) {
            std::fprintf(stderr, "baseline failed\n");
            return 1;
        }
    }

    const double oursMedian = median(ours);
    const double baselineMedian = median(baseline);
    std::printf("packed reply: %.2f MB Base64, %.2f MB unpacked\n", packed.size() / 1048576.0,
                plain.size() / 1048576.0);
    std::printf("ZipString median:                 %8.2f ms\n", oursMedian);
    std::printf("uncompress + fromBase64 median:   %8.2f ms\n", baselineMedian);
    const double ratio = oursMedian / baselineMedian;
    return reportGoal("bench_unpack", ratio <= 1.20, QStringLiteral("ZipString <= 1.20 x uncompress + fromBase64"),
                      QStringLiteral("%1 x").arg(ratio, 0, 'f', 2));
}
