#include "ReportActions.h"
#include "desktop/WindowOwners.h"

#include "DownLoadFileUnit.h"
#include "ReportRows.h"
#include "ReportText.h"
#include "descriptUnit.h"
#include "platform/AppPath.h"
#include "platform/Shell.h"
#include "desktop/MessageBox.h"
#include "service/ShareUnit.h"
#include "desktop/SoapStatusUnit.h"
#include "service/ReplyText.h"
#include "service/UserInfo.h"
#include "service/myFun.h"

#include <QFile>
#include <QTreeWidget>

namespace {

const QString AlreadyDownloaded = QStringLiteral("本地已有相同名称的文档，是否打开文档？");
const QString NoViewer = QStringLiteral("没有打开此类文件的阅读程序，文件已保存在download文件夹中。");

// The most lines an access or content answer is read for: a file report's seven.
constexpr qsizetype ContentReplyLines = 7;

// One request with the busy window; the reply split into the lines that are read (none on failure).
QStringList requestLines(const QString &operation, const QString &id)
{
    ShowSoapStatus(mainFormWidget());
    const QString reply = CallSoap(operation, {UserInfo.UserName, UserInfo.Password, id});
    HideSoapStatus();
    return reply.isEmpty() ? QStringList() : SplitLines(reply, ContentReplyLines);
}

QTreeWidgetItem *rowWithId(const QTreeWidget *list, const QString &id)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (ReportRows::id(row) == id)
            return row;
    }
    return nullptr;
}

} // namespace

bool FetchArticleContent(const QString &id, QStringList &answer)
{
    answer.clear();
    const QStringList access = requestLines(QStringLiteral("getaccess"), id);
    if (access.isEmpty())
        return false;
    if (IsStatus(access.at(0), QStringLiteral("FAIL"))) {
        if (access.size() >= 2)
            answer = {access.at(0), access.at(1)};
        return false;
    }
    if (IsStatus(access.at(0), QStringLiteral("QUERY"))) {
        if (access.size() < 2 || !MessageBox::question(mainFormWidget(), access.at(1)))
            return false;
    }

    const QStringList content = requestLines(QStringLiteral("getcontent"), id);
    if (content.isEmpty())
        return false;
    if (IsStatus(content.at(0), QStringLiteral("FAIL"))) {
        if (content.size() >= 2)
            answer = {content.at(0), content.at(1)};
        return false;
    }
    // A reply that lacks a line that its kind needs is a failure of the whole open.
    if (content.size() < 2)
        return false;
    if (IsStatus(content.at(1), QStringLiteral("TEXT"))) {
        if (content.size() < 6)
            return false;
        answer = QStringList{QStringLiteral("OK"), QStringLiteral("TEXT")} + content.mid(2, 4);
    } else if (IsStatus(content.at(1), QStringLiteral("FILE"))) {
        if (content.size() < 7)
            return false;
        answer = QStringList{QStringLiteral("OK"), QStringLiteral("FILE")} + content.mid(2, 5);
    }
    return true;
}

void startViewer(const QString &filePath)
{
    const auto tellSaved = [] { MessageBox::information(mainFormWidget(), NoViewer); };
    const QString viewer = viewerProgram(filePath);
    if (viewer.isEmpty()) {
        tellSaved();
        return;
    }
    // The path goes to the viewer as one argument, never through a shell. A viewer that cannot
    // start, or whose launcher fails at once (no desktop opener installed), is told as a type
    // without a viewer: the file is there all the same.
    Shell::launch(viewer, {filePath}, AppPath, tellSaved);
}

void ContentListDblClick(QTreeWidget *list)
{
    const QTreeWidgetItem *row = ReportRows::singleSelectedRow(list);
    if (!row)
        return;
    const QString id = ReportRows::id(row);
    if (!TFun::IsInteger(id))
        return;
    const QString name = reportFileName(ReportRows::title(row), ReportRows::type(row));
    if (name.isEmpty())
        return;
    const QString path = downloadFolder() + name;
    if (QFile::exists(path) && MessageBox::question(mainFormWidget(), AlreadyDownloaded)) {
        startViewer(path);
        return;
    }

    QStringList answer;
    FetchArticleContent(id, answer);
    if (answer.size() != 7 || answer.at(1) != QLatin1String("FILE"))
        return;

    auto *window = new TDownLoadForm(mainFormWidget());
    DownLoadForm = window;
    window->FileName = name;
    window->Url = answer.at(6);
    window->show();
    const bool received = window->StartDownClick();
    window->deleteLater();
    // The list may have been reloaded during the download: find the row again.
    if (received && QFile::exists(path)) {
        if (QTreeWidgetItem *downloaded = rowWithId(list, id))
            ReportRows::setImages(downloaded, ReportRows::stateIndex(downloaded), ReportRows::DownloadedImage);
    }
}

void showScrib(QTreeWidget *list)
{
    const QTreeWidgetItem *row = ReportRows::singleSelectedRow(list);
    if (!row)
        return;
    const QString id = ReportRows::id(row);
    const QString title = ReportRows::title(row);
    if (!TFun::IsInteger(id))
        return;
    ShowSoapStatus(mainFormWidget());
    const QString summary = CallSoap(QStringLiteral("getdescript"), {UserInfo.UserName, UserInfo.Password, id});
    HideSoapStatus();

    TdescriptForm window(mainFormWidget());
    descriptForm = &window;
    window.showPage(TdescriptForm::pageText(summary));
    window.setWindowTitle(title);
    window.exec();
}
