#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder: AppPath points at it while the object lives, and its
// "settings.ini" names the given service host, as the service and as the quote feed.
class TempProgramFolder
{
public:
    explicit TempProgramFolder(const QString &serviceHost = {});
    ~TempProgramFolder();

    // AppPath, with its trailing "/".
    QString path() const;
    QString file(const QString &name) const { return path() + name; }

    void writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    void setSetting(const QString &key, const QString &value) const;
    // Copies a file of the installed layout (resources/installed/) into the folder.
    bool installFile(const QString &name) const;

    // Writes an executable shell script that appends one line (its arguments) to
    // "<name>.ran" in the folder; a stand-in for the updater, a viewer or the client.
    void writeRecorder(const QString &name) const;
    // The lines the recorder wrote (waits up to timeoutMs for the first one).
    QStringList recorded(const QString &name, int timeoutMs = 3000) const;

private:
    QTemporaryDir m_dir;
    QString m_previousAppPath;
};
