#include "ReportText.h"

#include "platform/AppPath.h"
#include "service/ReplyText.h"

#include "platform/Gbk.h"
#include "platform/ProgramFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
#ifdef Q_OS_WIN
const QString ProgramSuffix = QStringLiteral(".exe");
#else
const QString ProgramSuffix;
#endif

// The types besides PDF that the document viewer opens: the office documents a research
// service sends.
const QStringList DocumentTypes{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("rtf"),
                                QStringLiteral("txt"), QStringLiteral("xls"),  QStringLiteral("xlsx"),
                                QStringLiteral("ppt"), QStringLiteral("pptx")};

// The length of one character (a surrogate pair counts as one) from the position on.
qsizetype characterLength(const QString &text, qsizetype at)
{
    const bool pair = at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate();
    return pair ? 2 : 1;
}

// The longest start of the text whose name in the file system's encoding takes at most the
// bytes given, ending on a character boundary.
QString leftFileNameBytes(const QString &text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype length = characterLength(text, end);
        bytes += QFile::encodeName(text.mid(end, length)).size();
        if (bytes > maxBytes)
            break;
        end += length;
    }
    return text.left(end);
}

// The name cut to fit MaxFileNameBytes, the extension (from the last dot) kept whole. Empty when
// the extension leaves no room for the first character before it: the extension alone would
// name a hidden file.
QString fitFileName(const QString &name)
{
    if (QFile::encodeName(name).size() <= MaxFileNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const qsizetype room = MaxFileNameBytes - QFile::encodeName(extension).size();
    const QString stem = leftFileNameBytes(name.left(name.size() - extension.size()), room);
    return stem.isEmpty() ? QString() : stem + extension;
}
} // namespace

QString withoutOtherMarks(QString title)
{
    for (const QString &mark : {QStringLiteral("(其它)"), QStringLiteral("(其他)"), QStringLiteral("（其它）"),
                                QStringLiteral("（其他）")})
        title.remove(mark);
    return title;
}

bool readReportRecord(const QString &line, ReportRecord &record)
{
    const QStringList fields = SplitFields(line);
    if (fields.size() < 7)
        return false;
    record.id = fields.at(0);
    record.title = withoutOtherMarks(fields.at(1));
    record.type = fields.at(2);
    record.date = fields.at(3);
    record.writer = fields.at(4);
    record.code = fields.at(5);
    record.rating = fields.at(6);
    record.guessindex = fields.value(7);
    return true;
}

QString CleanFileName(const QString &name)
{
    // QString walks whole characters, so the trail byte of a double-byte character is never
    // mistaken for one of these.
    QString clean = name;
    for (const QChar c : {u'/', u'\\', u'"', u'?', u'*', u':', u'<', u'>', u'|', u' '})
        clean.remove(c);
    return clean;
}

QString downloadFileName(const QString &name)
{
    // The whole name is cleaned, type included, so nothing from the service leads out of the
    // download folder; a name of dots only would name the folder itself or its parent.
    const QString fitting = fitFileName(CleanFileName(name));
    if (fitting.isEmpty() || fitting.count(u'.') == fitting.size())
        return {};
    return fitting;
}

QString reportFileName(const QString &title, const QString &type)
{
    return downloadFileName(title + u'.' + type);
}

QString downloadFolder()
{
    return AppPath + QStringLiteral("download/");
}

QString reportFilePath(const QString &title, const QString &type)
{
    const QString name = reportFileName(title, type);
    return name.isEmpty() ? QString() : downloadFolder() + name;
}

QString viewerProgram(const QString &filePath)
{
    // The type comes from the service: only documents go to a viewer, so that no type can hand
    // a script or a launcher to the desktop.
    const QString type = QFileInfo(filePath).suffix().toLower();
    QString viewer;
    if (type == QLatin1String("pdf"))
        viewer = QStringLiteral("Foxit Reader");
    else if (DocumentTypes.contains(type))
        viewer = QStringLiteral("wordview");
    else
        return {};
    return AppPath + QStringLiteral("Reader/") + viewer + ProgramSuffix;
}

bool readClassListFile(const QString &path, QStringList &entries)
{
    QFile file;
    if (!ProgramFile::openForReading(file, path))
        return false;
    entries.clear();
    const QString text = Gbk::decode(file.readAll());
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString entry = line;
        while (!entry.isEmpty() && entry.front().unicode() <= u' ')
            entry.remove(0, 1);
        while (!entry.isEmpty() && entry.back().unicode() <= u' ')
            entry.chop(1);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return true;
}
