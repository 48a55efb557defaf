#include "GetCodeThread.h"

#include "ReplyText.h"
#include "platform/Gbk.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStringEncoder>

#include <array>
#include <atomic>

namespace {

// Keys of this many code page 936 bytes or more are not searched.
constexpr qsizetype KeyByteLimit = 9;
// Once more than this many matches are counted, the first record that does not match ends
// the search.
constexpr int EnoughMatches = 30;

std::atomic<quint64> lastSequence{0};

QMutex matchesLock;
QString matchesText;

// The code page 936 form of one UTF-16 unit.
struct GbkForm
{
    quint8 length = 0;
    std::array<char, 4> bytes{};
};

using GbkForms = std::array<GbkForm, 0x10000>;

GbkForm formOf(const QByteArray &bytes)
{
    GbkForm form;
    form.length = quint8(qMin<qsizetype>(bytes.size(), qsizetype(form.bytes.size())));
    for (int i = 0; i < form.length; ++i)
        form.bytes[size_t(i)] = bytes.at(i);
    return form;
}

// Every character of the basic plane in code page 936, worked out once: the search compares
// the code page 936 forms of the fields byte by byte, and converting each field on every
// search would cost more than the search itself. The converter is stateless for this code
// page, so one pass over all characters (separated by line feeds, a byte no double-byte
// character contains) gives each character's form.
GbkForms buildForms()
{
    const auto converted = [](char32_t c) { return !(c >= 0xD800 && c < 0xE000) && c != u'\n'; };
    QString all;
    all.reserve(0x10000 * 2);
    qsizetype count = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (!converted(c))
            continue;
        all.append(QChar(char16_t(c)));
        all.append(u'\n');
        ++count;
    }
    const QList<QByteArray> parts = Gbk::encode(all).split('\n');
    const bool onePass = parts.size() == count + 1;

    GbkForms forms{};
    forms[0] = formOf(QByteArray(1, '\0'));
    forms[u'\n'] = formOf(QByteArray(1, '\n'));
    QStringEncoder single("GBK");
    qsizetype part = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (!converted(c))
            continue;  // a lone surrogate converts to nothing
        if (onePass) {
            forms[c] = formOf(parts.at(part++));
        } else {
            const QChar one{char16_t(c)};
            forms[c] = formOf(single.encode(QStringView(&one, 1)));
        }
    }
    return forms;
}

const GbkForms &gbkForms()
{
    static const GbkForms forms = buildForms();
    return forms;
}

// Whether the code page 936 form of field begins with the bytes of key. A field shorter
// than the key never matches.
bool startsWithBytes(const QString &field, const QByteArray &key, const GbkForms &forms)
{
    const qsizetype n = key.size();
    qsizetype pos = 0;
    const qsizetype size = field.size();
    for (qsizetype i = 0; i < size && pos < n; ++i) {
        const char16_t c = field.at(i).unicode();
        if (c < 0x80) {
            if (key.at(pos) != char(c))
                return false;
            ++pos;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && field.at(i + 1).isLowSurrogate()) {
            // Nothing beyond the basic plane has a code page 936 form: it converts to "?".
            if (key.at(pos) != '?')
                return false;
            ++pos;
            ++i;
            continue;
        }
        const GbkForm &form = forms[c];
        for (int b = 0; b < form.length && pos < n; ++b, ++pos) {
            if (key.at(pos) != form.bytes[size_t(b)])
                return false;
        }
    }
    return pos >= n;
}

const TarrayRecord &tableOf(const QString &market)
{
    static const TarrayRecord none;
    if (market == QLatin1String("SHSZ"))
        return CodeTable;
    if (market == QLatin1String("HK"))
        return HKCodeTable;
    return none;
}

} // namespace

QString StockMatches()
{
    const QMutexLocker locker(&matchesLock);
    return matchesText;
}

void SetStockMatches(const QString &matches)
{
    const QMutexLocker locker(&matchesLock);
    matchesText = matches;
}

TGetCodeThread::TGetCodeThread(const QString &key, const QString &market)
    : Key(key)
    , Market(market)
    , m_sequence(++lastSequence)
    , Table(tableOf(market))
{
    // Whoever starts a search keeps no reference to it: it frees itself once finished.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

quint64 TGetCodeThread::LatestSequence()
{
    return lastSequence.load();
}

QString TGetCodeThread::Search(const QString &key, const QString &market)
{
    return SearchTable(key, tableOf(market));
}

QString TGetCodeThread::SearchTable(const QString &key, const TarrayRecord &table)
{
    const QByteArray upperKey = Gbk::encode(AsciiUpper(key));
    if (upperKey.size() >= KeyByteLimit)
        return {};

    const GbkForms &forms = gbkForms();
    QString result = QStringLiteral("");
    int matches = 0;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const TCodeRecord &record = table.at(i);
        const bool matched = startsWithBytes(record.code, upperKey, forms)
            || startsWithBytes(record.simcode, upperKey, forms)
            || startsWithBytes(record.name, upperKey, forms);
        if (matched) {
            result += QString::number(i);
            result += u'|';
            ++matches;
        } else if (matches > EnoughMatches) {
            break;
        }
    }
    return result;
}

void TGetCodeThread::run()
{
    try {
        const QString result = SearchTable(Key, Table);
        if (result.isNull())
            return;
        SetStockMatches(result);
        m_result = result;
        // Queued to this object, which lives on the main thread; its deleteLater comes after.
        QMetaObject::invokeMethod(this, &TGetCodeThread::deliverMatches, Qt::QueuedConnection);
    } catch (...) {
        // A failed search posts nothing; the suggestion list simply stays as it was.
    }
}

void TGetCodeThread::deliverMatches()
{
    if (QObject *receiver = stockMatchesReceiver())
        QCoreApplication::postEvent(receiver, new TStockMatchesEvent(Market, m_sequence, m_result));
}

namespace {

QPointer<QObject> &matchesReceiver()
{
    static QPointer<QObject> receiver;
    return receiver;
}

} // namespace

void setStockMatchesReceiver(QObject *receiver)
{
    matchesReceiver() = receiver;
}

QObject *stockMatchesReceiver()
{
    return matchesReceiver();
}
