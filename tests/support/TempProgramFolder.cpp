/*
 * Points the global AppPath at a QTemporaryDir for the object's lifetime and puts the earlier
 * value back on destruction. Every helper resolves names through file(), so all reads and writes
 * land in that folder. Recorder scripts append their arguments to "<name>.ran", which recorded()
 * polls.
 */
#include "TempProgramFolder.h"

#include "platform/AppPath.h"
#include "platform/ProfileIni.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

TempProgramFolder::TempProgramFolder(const QString &serviceHost)
    : m_previousAppPath(AppPath)
{
    // m_dir is built before the body runs, so AppPath takes the temporary path with its trailing
    // slash.
    AppPath = path();
    if (!serviceHost.isEmpty()) {
        setSetting(QStringLiteral("servicehost"), serviceHost);
        // The demo serves the quote feed too: no test's ticker reaches outside.
        setSetting(QStringLiteral("quotefeedhost"), serviceHost);
    }
}

TempProgramFolder::~TempProgramFolder()
{
    AppPath = m_previousAppPath;
}

QString TempProgramFolder::path() const
{
    return m_dir.path() + u'/';
}

void TempProgramFolder::writeFile(const QString &name, const QByteArray &content) const
{
    const QString target = file(name);
    // mkpath lets names with subfolders be written; a failed open writes nothing and reports
    // nothing.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (out.open(QIODevice::WriteOnly))
        out.write(content);
}

QByteArray TempProgramFolder::readFile(const QString &name) const
{
    QFile in(file(name));
    // A missing or unreadable file reads as empty.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void TempProgramFolder::setSetting(const QString &key, const QString &value) const
{
    ProfileIni::write(file(QStringLiteral("settings.ini")), QStringLiteral("settings"), key, value);
}

bool TempProgramFolder::installFile(const QString &name) const
{
    // The source path is fixed at build time from TESSIVAL_SOURCE_DIR; false means the file could
    // not be opened.
    QFile source(QStringLiteral(TESSIVAL_SOURCE_DIR "/resources/installed/") + name);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    writeFile(name, source.readAll());
    return true;
}

void TempProgramFolder::writeRecorder(const QString &name) const
{
    const QString script = QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1.ran'\n").arg(file(name));
    writeFile(name, script.toUtf8());
    QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadGroup | QFile::ExeGroup);
}

QStringList TempProgramFolder::recorded(const QString &name, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QByteArray content;
    // Checks every 20 ms, running events through qWait, until the file has content or the time is
    // up. The result may be empty, and lines written after the first arrives may still be missing.
    while ((content = readFile(name + QStringLiteral(".ran"))).isEmpty() && timer.elapsed() < timeoutMs)
        QTest::qWait(20);
    QStringList lines = QString::fromUtf8(content).split(u'\n', Qt::SkipEmptyParts);
    return lines;
}
