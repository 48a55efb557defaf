/*
 * Reads and writes INI values as raw bytes; the QString forms wrap the same calls in code page 936
 * conversion. Every call starts from fileLines, which reads the whole file through ProgramFile, so
 * only a regular file is opened. It splits the file at line feeds and drops a carriage return from
 * each line's end. A lookup walks the lines once, tracking whether the latest header names the
 * wanted section. A write finds the section's range, replaces or inserts one entry, then writes
 * every line back through a QSaveFile, which leaves the old file in place until the commit.
 */
#include "ProfileIni.h"

#include "Error.h"
#include "Gbk.h"
#include "ProgramFile.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QScopeGuard>

#include <atomic>

namespace ProfileIni {
namespace {

// Atomic, so that writes and reads of the count on different threads do not race.
std::atomic<quint64> g_writeCount = 0;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QList<QByteArray> fileLines(const QString &file, bool *exists)
{
    QFile in;
    *exists = ProgramFile::openForReading(in, file);
    if (!*exists)
        return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // A final line feed leaves one empty element, dropped so a rewrite does not add a blank line
    // each time: "a\r\nb\r\n" gives "a" and "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null array when the line is no section header.
QByteArray sectionOf(const QByteArray &line)
{
    const QByteArray trimmed = trimBlanks(line);
    if (trimmed.startsWith('[')) {
        // A "[" with no "]" is no header and counts as an ordinary line; text after the "]" is
        // ignored.
        const qsizetype close = trimmed.indexOf(']');
        if (close > 0)
            return trimBlanks(trimmed.mid(1, close - 1));
    }
    return {};
}

bool keyMatches(const QByteArray &line, const QByteArray &key, QByteArray *value)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return false;
    // A line without "=" never matches; only the key part is trimmed here, the value keeps its
    // blanks until unquote.
    if (trimBlanks(line.left(equals)).compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(equals + 1);
    return true;
}

QByteArray unquote(const QByteArray &raw)
{
    QByteArray value = trimBlanks(raw);
    // Quotes go only when both ends, after trimming, carry the same one: '  "a b"  ' gives 'a b',
    // while '"a' is left as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QList<QByteArray> readLines(const QString &file)
{
    bool exists = false;
    return fileLines(file, &exists);
}

QByteArray readBytes(const QString &file, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue)
{
    return readBytes(readLines(file), section, key, defaultValue);
}

QByteArray readBytes(const QList<QByteArray> &lines, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue)
{
    bool inSection = false;
    for (const QByteArray &line : lines) {
        const QByteArray name = sectionOf(line);
        if (!name.isNull()) {
            // Every header resets the flag, so a section repeated later is searched too, and the
            // first matching key in file order wins.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        QByteArray raw;
        // The quotes are removed before the cut to MaxValueBytes.
        if (inSection && keyMatches(line, key, &raw))
            return unquote(raw).left(MaxValueBytes);
    }
    // The system drops the default's trailing blanks, as it does the stored value's.
    QByteArray fallback = defaultValue.left(MaxValueBytes);
    while (!fallback.isEmpty() && isBlank(fallback.back()))
        fallback.chop(1);
    return fallback;
}

quint64 writeCount()
{
    return g_writeCount;
}

void writeBytes(const QString &file, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    // Counted once the file has changed (or the write has failed part way).
    const auto counted = qScopeGuard([] { ++g_writeCount; });
    bool exists = false;
    QList<QByteArray> lines = fileLines(file, &exists);
    // A file that is there but cannot be read must not be replaced by the one new line, nor
    // anything in its place that is no file.
    if (!exists && ProgramFile::kindOf(file) != ProgramFile::Kind::Missing)
        throw Error(QStringLiteral("Cannot read %1").arg(file));
    const QByteArray entry = key + '=' + value;

    // sectionStart is the first matching header; sectionEnd is the next header after it, or the
    // line count. A later repeat of the same section is never edited.
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = sectionOf(lines.at(i));
        if (name.isNull())
            continue;
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            sectionStart = i;
    }

    if (sectionStart < 0) {
        // A missing section goes at the end of the file with its entry, with no blank line before
        // it.
        lines.append('[' + section + ']');
        lines.append(entry);
    } else {
        bool replaced = false;
        for (qsizetype i = sectionStart + 1; i < sectionEnd; ++i) {
            // Only the first matching key is replaced; any duplicates further down stay.
            if (keyMatches(lines.at(i), key, nullptr)) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // After the section's last non-empty line, as the system does.
            qsizetype at = sectionEnd;
            // Blank lines at the section's end stay after the new entry: with "[s]", "a=1", "",
            // "[t]" the entry goes in at 2, right after "a=1". An empty section takes it right
            // after its header.
            while (at > sectionStart + 1 && trimBlanks(lines.at(at - 1)).isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
    // Each line, the last one too, ends in CRLF whatever endings the file had.
    for (const QByteArray &line : lines) {
        out.write(line);
        out.write("\r\n");
    }
    if (!out.commit())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
}

QString read(const QString &file, const QString &section, const QString &key, const QString &defaultValue)
{
    return read(readLines(file), section, key, defaultValue);
}

QString read(const QList<QByteArray> &lines, const QString &section, const QString &key,
             const QString &defaultValue)
{
    // Section, key and default are encoded first, so the lookup compares bytes and the result is
    // decoded once.
    return Gbk::decode(readBytes(lines, Gbk::encode(section), Gbk::encode(key), Gbk::encode(defaultValue)));
}

void write(const QString &file, const QString &section, const QString &key, const QString &value)
{
    writeBytes(file, Gbk::encode(section), Gbk::encode(key), Gbk::encode(value));
}

} // namespace ProfileIni
