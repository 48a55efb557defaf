// The service's web pages that the client shows docked or in its home browser: the daily and
// weekly pages with their history dates, the paper digests, the news channels, the profile
// page, and the video channels' playlists with their clips.
//
// Every page names itself in its title and echoes the query keys it was opened with
// ("date", "id", "type"), so a check can tell which page, and which day of it, was loaded.

#include "DemoAccounts.h"
#include "DemoRegistry.h"

#include <QFile>
#include <QUrlQuery>

namespace {

// Prefix shared by every page registered below except the profile form, which lives under
// /member/.
const QString ModulePath = QStringLiteral("/member/modules/stock/pro/");

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// "今日提示 date=2026-12-01": the page's name followed by the query keys it echoes.
QString pageTitle(const QString &name, const QUrlQuery &query)
{
    QString title = name;
    // Keys are echoed in this fixed order, whatever order the URL gives them, and only when
    // present: ?type=2&date=2026-12-01 gives "name date=2026-12-01 type=2". A key with an empty
    // value still appears, as "date=".
    for (const QString &key : {QStringLiteral("date"), QStringLiteral("id"), QStringLiteral("type")}) {
        if (query.hasQueryItem(key))
            title += QStringLiteral(" %1=%2").arg(key, query.queryItemValue(key, QUrl::FullyDecoded));
    }
    return title;
}

// Same frame as the stock pages plus list spacing; the title is escaped here, while the body is
// inserted as given.
QString document(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:12px;background:#fff}"
                          "h1{font-size:18px;color:#1f4e8c}li{margin:4px 0}</style></head>\n"
                          "<body>%2</body></html>\n")
        .arg(escaped(title), body);
}

// Escapes each line into its own paragraph; an empty list gives no markup.
QString paragraphs(const QStringList &lines)
{
    QString html;
    for (const QString &line : lines)
        html += QStringLiteral("<p>%1</p>").arg(escaped(line));
    return html;
}

// A daily page: its title, the day it shows (today when no date is asked) and a few lines.
PageAnswer datedPage(const PageRequest &request, const QString &name, const QStringList &lines)
{
    const QString title = pageTitle(name, request.query);
    // Only an absent date shows 今日; date= with an empty value shows an empty day paragraph.
    const QString date = request.query.hasQueryItem(QStringLiteral("date"))
        ? request.query.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded)
        : QStringLiteral("今日");
    const QString body = QStringLiteral("<h1 id=\"heading\">%1</h1><p id=\"day\">%2</p>%3")
                             .arg(escaped(name), escaped(date), paragraphs(lines));
    return PageAnswer::html(document(title, body));
}

PageAnswer paperPage(const PageRequest &request)
{
    static const QStringList papers{QStringLiteral("中国证券报"), QStringLiteral("上海证券报"),
                                    QStringLiteral("证券时报"), QStringLiteral("证券日报")};
    const QString id = request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    QString body = QStringLiteral("<h1 id=\"heading\">四大报摘</h1>");
    // Without an id, with an empty one or with id=0 the page lists the four papers. Any other id,
    // known or not, shows the same two digest lines under that id.
    if (id.isEmpty() || id == QLatin1String("0")) {
        body += QStringLiteral("<ul>");
        for (int i = 0; i < papers.size(); ++i) {
            // Links number the papers from 11, so the four digests are id=11 to id=14. The href is
            // relative and resolves to index.php in the page's own folder.
            body += QStringLiteral("<li><a id=\"digest%1\" href=\"index.php?id=%1\">%2 要闻摘要</a></li>")
                        .arg(i + 11)
                        .arg(escaped(papers.at(i)));
        }
        body += QStringLiteral("</ul>");
    } else {
        body += QStringLiteral("<h2 id=\"digest\">摘要 %1</h2>").arg(escaped(id))
            + paragraphs({QStringLiteral("央行公开市场操作保持流动性合理充裕。"),
                          QStringLiteral("多家券商上调下半年盈利预期。")});
    }
    return PageAnswer::html(document(pageTitle(QStringLiteral("四大报摘"), request.query), body));
}

PageAnswer newsPage(const PageRequest &request)
{
    static const QStringList channels{QStringLiteral("新闻"), QStringLiteral("财经"), QStringLiteral("科技"),
                                      QStringLiteral("娱乐"), QStringLiteral("体育")};
    const int type = request.query.queryItemValue(QStringLiteral("type")).toInt();
    // type counts from 1. A missing, non-numeric or out-of-range type reads as the general 资讯
    // channel, and both news lines are prefixed with the channel's name.
    const QString channel = type >= 1 && type <= channels.size() ? channels.at(type - 1) : QStringLiteral("资讯");
    const QString body = QStringLiteral("<h1 id=\"heading\">资讯中心 %1</h1>").arg(escaped(channel))
        + paragraphs({channel + QStringLiteral("频道：今日要闻一"), channel + QStringLiteral("频道：今日要闻二")});
    return PageAnswer::html(document(pageTitle(QStringLiteral("资讯中心"), request.query), body));
}

// The profile form; a valid post signals the client with "Plindor://modifyok/".
PageAnswer profilePage(const PageRequest &request)
{
    // A GET shows the empty form. A POST is read as a URL-encoded form; only username and password
    // are checked against the demo accounts, and mobile and email are ignored.
    QString message;
    if (request.method == "POST") {
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString user = form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
        const QString password = form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
        if (DemoAccounts::instance().check(user, password)) {
            const QString body = QStringLiteral("<p id=\"saved\">资料已保存</p>"
                                                "<script>location.href = \"Plindor://modifyok/\";</script>");
            return PageAnswer::html(document(QStringLiteral("用户信息修改 saved"), body));
        }
        // A failed check falls through and draws the form again with this error above it; the form
        // posts back to this same page.
        message = QStringLiteral("<p id=\"error\" style=\"color:#c00\">用户名或密码错误</p>");
    }
    const QString body = QStringLiteral(
                             "<h1 id=\"heading\">用户信息修改</h1>%1"
                             "<form id=\"profile\" method=\"post\" action=\"/member/edit_info.php\">"
                             "<p>用户名 <input name=\"username\" id=\"username\"></p>"
                             "<p>密码 <input name=\"password\" id=\"password\" type=\"password\"></p>"
                             "<p>手机 <input name=\"mobile\" id=\"mobile\"></p>"
                             "<p>邮箱 <input name=\"email\" id=\"email\"></p>"
                             "<p><input type=\"submit\" id=\"submit\" value=\"保存\"></p></form>")
                             .arg(message);
    return PageAnswer::html(document(QStringLiteral("用户信息修改"), body));
}

// A video channel: the name shown in ASX titles and its clips in play order.
struct Channel
{
    QString title;
    QStringList clips;   // file names under the clips path
};

const QHash<QString, Channel> &channels()
{
    // Keyed by the playlist's type value; built once on first use and shared by every request.
    static const QHash<QString, Channel> table{
        {QStringLiteral("dycj"), {QStringLiteral("第一财经"), {QStringLiteral("colourbars.webm"), QStringLiteral("ball.webm")}}},
        {QStringLiteral("dfdy"), {QStringLiteral("东方电影"), {QStringLiteral("ball.webm")}}},
        // A channel whose first clip is gone, for checks of a player that skips it.
        {QStringLiteral("gone"), {QStringLiteral("停播频道"), {QStringLiteral("missing.webm"), QStringLiteral("ball.webm")}}},
    };
    return table;
}

// The channel's playlist: ASX for "dycj", M3U for "dfdy"; "format" (asx, m3u, pls) asks for
// another form of the same list.
PageAnswer playlist(const PageRequest &request)
{
    // An unknown or missing type answers 404.
    const QString type = request.query.queryItemValue(QStringLiteral("type"));
    const auto channel = channels().constFind(type);
    if (channel == channels().constEnd())
        return PageAnswer::notFound();
    // Without a format the channel's own default applies; any value other than asx or pls, an
    // unknown one included, yields M3U.
    QString format = request.query.queryItemValue(QStringLiteral("format"));
    if (format.isEmpty())
        format = type == QLatin1String("dycj") ? QStringLiteral("asx") : QStringLiteral("m3u");

    // ASX and PLS entries are absolute addresses under the service's base URL; only M3U uses the
    // relative clips/ path.
    const QString clipBase = request.baseUrl + ModulePath + QStringLiteral("tv/clips/");
    QString text;
    QByteArray contentType;
    if (format == QLatin1String("asx")) {
        contentType = "video/x-ms-asf";
        text = QStringLiteral("<asx version=\"3.0\">\r\n  <title>%1</title>\r\n").arg(escaped(channel->title));
        for (const QString &clip : channel->clips) {
            text += QStringLiteral("  <entry>\r\n    <title>%1</title>\r\n    <ref href=\"%2\"/>\r\n  </entry>\r\n")
                        .arg(escaped(clip), escaped(clipBase + clip));
        }
        text += QStringLiteral("</asx>\r\n");
    } else if (format == QLatin1String("pls")) {
        contentType = "audio/x-scpls";
        text = QStringLiteral("[playlist]\r\n");
        // PLS entries count from 1 and share that number across File, Title and Length. For dycj
        // this gives File1 colourbars.webm, File2 ball.webm and NumberOfEntries=2.
        for (int i = 0; i < channel->clips.size(); ++i) {
            text += QStringLiteral("File%1=%2\r\nTitle%1=%3\r\nLength%1=-1\r\n")
                        .arg(i + 1)
                        .arg(clipBase + channel->clips.at(i), channel->clips.at(i));
        }
        text += QStringLiteral("NumberOfEntries=%1\r\nVersion=2\r\n").arg(channel->clips.size());
    } else {
        // Relative entries: they resolve against the playlist's own address.
        contentType = "audio/x-mpegurl";
        text = QStringLiteral("#EXTM3U\n");
        for (const QString &clip : channel->clips)
            text += QStringLiteral("#EXTINF:2,%1\nclips/%1\n").arg(clip);
    }
    // Every playlist form carries a UTF-8 charset on its content type.
    return {200, contentType + "; charset=utf-8", text.toUtf8(), {}};
}

PageAnswer clip(const PageRequest &request)
{
    // The clip's name is the last path segment, looked up among the program's Qt resources under
    // :/demo/clips/. An empty name, one not ending in .webm, or one with no such resource answers
    // 404, and that includes a name a channel lists.
    const QString name = request.path.section(u'/', -1);
    QFile file(QStringLiteral(":/demo/clips/") + name);
    if (name.isEmpty() || !name.endsWith(QLatin1String(".webm")) || !file.open(QIODevice::ReadOnly))
        return PageAnswer::notFound();
    return {200, "video/webm", file.readAll(), {}};
}

PageHandler dated(const QString &name, const QStringList &lines)
{
    // Captures name and lines by value so the handler keeps its text after registration returns.
    return [name, lines](const PageRequest &request) { return datedPage(request, name, lines); };
}

// Each daily page gets its name and fixed lines here; the clip handler is registered on the
// tv/clips/ folder path.
const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(ModulePath + QStringLiteral("todaynotice/index.php"),
                     dated(QStringLiteral("今日提示"), {QStringLiteral("今日有3只新股申购。"),
                                                       QStringLiteral("两家公司发布业绩预增公告。")}));
    registry.addPage(ModulePath + QStringLiteral("tradehelp/index.php"),
                     dated(QStringLiteral("操盘必读"), {QStringLiteral("主力资金连续三日净流入银行板块。")}));
    registry.addPage(ModulePath + QStringLiteral("weeknotice/index.php"),
                     dated(QStringLiteral("一周备忘"), {QStringLiteral("周三：CPI数据公布。"),
                                                       QStringLiteral("周五：期指交割日。")}));
    registry.addPage(ModulePath + QStringLiteral("order/index.php"),
                     dated(QStringLiteral("龙虎榜"), {QStringLiteral("涨幅偏离值达7%的证券：示例股份。")}));
    registry.addPage(ModulePath + QStringLiteral("newstock/index.php"),
                     dated(QStringLiteral("新股攻略"), {QStringLiteral("申购代码 780001，发行价 12.50 元。")}));
    registry.addPage(ModulePath + QStringLiteral("paper/index.php"), paperPage);
    registry.addPage(ModulePath + QStringLiteral("news/action/index.php"), newsPage);
    registry.addPage(QStringLiteral("/member/edit_info.php"), profilePage);
    registry.addPage(ModulePath + QStringLiteral("tv/playlist.php"), playlist);
    registry.addPage(ModulePath + QStringLiteral("tv/clips/"), clip);
});

} // namespace
