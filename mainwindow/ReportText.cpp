#include "ReportText.h"

#include "platform/AppPath.h"
#include "service/appserver.h"

#include "platform/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
#ifdef Q_OS_WIN
const QString ProgramSuffix = QStringLiteral(".exe");
#else
const QString ProgramSuffix;
#endif

// The types besides PDF that the document viewer opens.
const QStringList DocumentTypes{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("rtf"),
                                QStringLiteral("txt")};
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

QString reportFileName(const QString &title, const QString &type)
{
    // The whole name is cleaned, type included, so nothing from the service leads out of the
    // download folder; a name of dots only would name the folder itself or its parent.
    const QString name = CleanFileName(title + u'.' + type);
    if (name.isEmpty() || name.count(u'.') == name.size())
        return {};
    return name;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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
