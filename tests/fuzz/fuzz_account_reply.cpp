// The account lines of a "login" or "userinfo" reply.

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "platform/ShortDate.h"
#include "service/AccountReply.h"
#include "service/ReplyText.h"

#include <cmath>

// Feeds any bytes, decoded as code page 936 and split into lines, to ReadAccountReply and checks
// its rules. A reply is read only when it has exactly seven lines. An Error comes only after the
// grade was taken from the fourth line. A refused reply leaves the preset values untouched.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The date format is set on every run so that parsing the expiry never depends on an earlier
    // input.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));
    const QStringList lines = SplitLines(Gbk::decode(fuzzBytes(data, size)));

    TUserInfo info;
    info.UserName = QStringLiteral("demo");
    info.Grade = QStringLiteral("before");
    // These preset values show whether a refused reply left the grade, the days and the money
    // unchanged.
    info.EndDays = -7;
    bool read = false;
    try {
        read = ReadAccountReply(lines, info);
    } catch (const Error &) {
        // Only an expiry that is no date-time is refused, after the grade was taken.
        FUZZ_CHECK(lines.size() == 7);
        FUZZ_CHECK(info.Grade == lines.at(3));
        return 0;
    }
    FUZZ_CHECK(read == (lines.size() == 7));
    if (!read) {
        FUZZ_CHECK(info.Grade == QLatin1String("before") && info.EndDays == -7 && info.Money == 0);
        return 0;
    }
    FUZZ_CHECK(info.UserName == QLatin1String("demo"));
    FUZZ_CHECK(info.Grade == lines.at(3));
    FUZZ_CHECK(info.EndTime.isValid());
    // The days come from the sixth line, and are 0 when that line is not a 32-bit integer.
    FUZZ_CHECK(info.EndDays == NumberText::toInt32(lines.at(5)).value_or(0));
    FUZZ_CHECK(std::isfinite(info.Money));
    return 0;
}
