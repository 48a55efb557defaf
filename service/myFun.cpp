/*
 * Static helpers for the client: file paths under the program folder, INI access passed to
 * ProfileIni, a file's modification time, a repeating-key XOR scrambler, and number checks passed
 * to NumberText. Nothing is cached, so each call goes back to its source.
 */
#include "myFun.h"

#include "platform/AppPath.h"
#include "platform/AppSettings.h"
#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "platform/ProfileIni.h"

#include <QFileInfo>

namespace {

// Byte i is XORed with key byte i mod key length. For a 5-byte text and a 2-byte key, key bytes
// 0,1,0,1,0 are used. Applying the same key twice gives the text back.
QByteArray scramble(const QByteArray &text, QByteArray key)
{
    if (key.isEmpty())
        key = AppSettings::scramblerKey();
    // Same length as the input, and the loop writes every byte, so none stays uninitialised.
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(text.at(i) ^ key.at(i % key.size()));
    return result;
}

} // namespace

QString TFun::GetAppFile(const QString &name)
{
    // Before the main window has set AppPath, the folder of the executable is the answer.
    const QString folder = AppPath.isEmpty() ? programFolderOfExecutable() : AppPath;
    // The name is appended as is; no separator is added.
    return folder + name;
}

QString TFun::ReadIni(const QString &file, const QString &section, const QString &key,
                      const QString &defaultValue)
{
    return ProfileIni::read(file, section, key, defaultValue);
}

void TFun::WriteIni(const QString &file, const QString &section, const QString &key, const QString &value)
{
    ProfileIni::write(file, section, key, value);
}

QByteArray TFun::ReadIniBytes(const QString &file, const QString &section, const QString &key,
                              const QByteArray &defaultValue)
{
    // Gbk::encode turns section and key into bytes, and the value bytes pass through unchanged.
    return ProfileIni::readBytes(file, Gbk::encode(section), Gbk::encode(key), defaultValue);
}

void TFun::WriteIniBytes(const QString &file, const QString &section, const QString &key,
                         const QByteArray &value)
{
    ProfileIni::writeBytes(file, Gbk::encode(section), Gbk::encode(key), value);
}

QDateTime TFun::GetFileDate(const QString &path)
{
    // For a missing file, QFileInfo gives an invalid QDateTime.
    return QFileInfo(path).lastModified();
}

QByteArray TFun::EncryptStr(const QByteArray &text, const QByteArray &key)
{
    return scramble(text, key);
}

QByteArray TFun::DecryptStr(const QByteArray &text, const QByteArray &key)
{
    // The same XOR as EncryptStr, since the scrambler is its own inverse.
    return scramble(text, key);
}

bool TFun::IsInteger(const QString &text)
{
    // True exactly when NumberText::toInt32 yields a value.
    return NumberText::toInt32(text).has_value();
}

bool TFun::IsFloat(const QString &text)
{
    return NumberText::toFloat(text).has_value();
}
