// The client's home page and the maker's help pages.

#include "DemoRegistry.h"

namespace {

// Wraps the title and body in a fixed styled page, placing the title in both the <title> and the
// <h1>. Both are inserted as they are, so callers pass ready HTML. Because the two-argument arg
// substitutes in one pass, a "%2" inside the title stays literal.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;margin:0;background:#f4f8fc;color:#223}"
               "h1{background:#2f6fb4;color:#fff;margin:0;padding:14px 20px;font-size:22px}"
               ".box{background:#fff;border:1px solid #c1d9f0;margin:14px 20px;padding:10px 16px}"
               ".box h2{font-size:16px;color:#2f6fb4;margin:4px 0 8px}"
               "li{margin:4px 0}</style></head><body><h1>%1</h1>%2</body></html>")
        .arg(title, body);
}

QString homePage()
{
    // The openbz link carries a number and the openzd link a stock code in its path. The client
    // reads them from there, and the element ids let each link be found individually.
    return page(QStringLiteral("Quorvane证券决策系统"),
                QStringLiteral(
                    "<div class=\"box\"><h2>今日要闻</h2><ul>"
                    "<li>沪深两市早盘震荡整理，成交温和放大</li>"
                    "<li>机构研报：银行板块估值修复行情有望延续</li>"
                    "<li>本周新股申购安排一览</li></ul></div>"
                    "<div class=\"box\"><h2>快速通道</h2><ul>"
                    // Signal links: the client opens its own pages instead of following them.
                    "<li><a id=\"dp\" href=\"opendp:///\">大盘预测</a></li>"
                    "<li><a id=\"xg\" href=\"openxg:///\">新股攻略</a></li>"
                    "<li><a id=\"bao\" href=\"openbao:///\">四大报摘</a></li>"
                    "<li><a id=\"niugu\" href=\"openniugu:///\">技术牛股</a></li>"
                    "<li><a id=\"zanji\" href=\"openzanji:///\">强势股追击</a></li>"
                    "<li><a id=\"bz\" href=\"openbz://15/\">上海证券报 要闻摘要</a></li>"
                    "<li><a id=\"zd\" href=\"openzd://SH600036/\">诊断 招商银行</a></li>"
                    "</ul></div>"
                    "<div class=\"box\"><h2>市场观察</h2>"
                    "<p>本页为演示服务的首页，内容为示例数据，仅供试用客户端。</p></div>"));
}

// All four paths end in neither '/' nor '*', so each matches only its exact path. Every handler
// ignores the method, query and body.
const DemoRegistration registration([](DemoRegistry &registry) {
    registry.addPage(QStringLiteral("/member/modules/stock/pro/home/index.html"),
                     [](const PageRequest &) { return PageAnswer::html(homePage()); });
    // The three help pages differ only in title and their single box of text.
    registry.addPage(QStringLiteral("/help/manual.html"), [](const PageRequest &) {
        return PageAnswer::html(page(QStringLiteral("操作手册"),
                                     QStringLiteral("<div class=\"box\"><p>登录后从菜单或工具栏选择功能。</p></div>")));
    });
    registry.addPage(QStringLiteral("/help/service.html"), [](const PageRequest &) {
        return PageAnswer::html(page(QStringLiteral("理财服务网"),
                                     QStringLiteral("<div class=\"box\"><p>演示服务的理财服务页面。</p></div>")));
    });
    registry.addPage(QStringLiteral("/help/software.html"), [](const PageRequest &) {
        return PageAnswer::html(page(QStringLiteral("软件主页"),
                                     QStringLiteral("<div class=\"box\"><p>Quorvane证券决策系统 大众版。</p></div>")));
    });
});

} // namespace
