#include "LoginFiles.h"

#include "CodeTable.h"
#include "myFun.h"

#include "platform/AppSettings.h"
#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFile.h"


namespace {

const QString Section = QStringLiteral("application");

QString configFile()
{
    return TFun::GetAppFile(QStringLiteral("marvosk.ini"));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QString trimControl(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

bool IniBool(const QString &text)
{
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return NumberText::toInt32(text).value_or(0) != 0;
}

RememberedLogin ReadRememberedLogin()
{
    const QString file = configFile();
    RememberedLogin login;
    login.userName = TFun::ReadIni(file, Section, QStringLiteral("username"), QString());
    login.saveUser = IniBool(TFun::ReadIni(file, Section, QStringLiteral("saveuser"), QStringLiteral("false")));
    const QByteArray scrambled = TFun::ReadIniBytes(file, Section, QStringLiteral("password"), QByteArray());
    login.password = Gbk::decode(TFun::DecryptStr(scrambled, AppSettings::scramblerKey()));
    login.savePass = IniBool(TFun::ReadIni(file, Section, QStringLiteral("savepass"), QStringLiteral("false")));
    return login;
}

void WriteRememberedLogin(const RememberedLogin &login)
{
    const QString file = configFile();
    // Something in the way of the file (a directory, a named pipe) reads as no file and is left
    // as it is: nothing is remembered, and the login goes on.
    if (ProgramFile::kindOf(file) == ProgramFile::Kind::InTheWay)
        return;
    // A name or password that code page 936 cannot carry would come back changed: not kept.
    const bool keepUser = login.saveUser && Gbk::canEncode(login.userName);
    TFun::WriteIni(file, Section, QStringLiteral("username"), keepUser ? login.userName : QString());
    TFun::WriteIni(file, Section, QStringLiteral("saveuser"), boolText(login.saveUser));
    QByteArray scrambled;
    if (login.savePass && Gbk::canEncode(login.password)) {
        scrambled = TFun::EncryptStr(Gbk::encode(login.password), AppSettings::scramblerKey());
        if (!CanStoreScrambled(scrambled))
            scrambled.clear();
    }
    TFun::WriteIniBytes(file, Section, QStringLiteral("password"), scrambled);
    TFun::WriteIni(file, Section, QStringLiteral("savepass"), boolText(login.savePass));
}

bool CanStoreScrambled(const QByteArray &scrambled)
{
    if (scrambled.size() > ProfileIni::MaxValueBytes)
        return false;
    if (scrambled.contains('\0') || scrambled.contains('\r') || scrambled.contains('\n'))
        return false;
    if (scrambled.isEmpty())
        return true;
    if (isBlank(scrambled.front()) || isBlank(scrambled.back()))
        return false;
    const bool quoted = scrambled.size() >= 2 && (scrambled.front() == '"' || scrambled.front() == '\'')
                        && scrambled.back() == scrambled.front();
    return !quoted;
}

QString InstalledVersion()
{
    const QString version = TFun::ReadIni(TFun::GetAppFile(QStringLiteral("ver.dll")), QStringLiteral("ver"),
                                          QStringLiteral("ver"), QStringLiteral("1.0"));
    return trimControl(version);
}

bool UpdateAnnounced(const QString &answer, const QString &installed)
{
    return !answer.isEmpty() && answer != installed;
}

bool CodeTableNeedsFetch(const QString &path, const QDateTime &now)
{
    // An old table is fetched whatever it holds; only a fresh one is read to see whether it
    // loads, since a copy, a restore or another program can leave it cut, foreign or empty with
    // a fresh time, and a table that would not load is as good as none.
    if (ProgramFile::kindOf(path) != ProgramFile::Kind::Regular)
        return true;
    const qint64 wholeHours = qAbs(TFun::GetFileDate(path).msecsTo(now)) / (3600 * 1000);
    return wholeHours > 1 || !CodeTableFileLoads(path);
}
