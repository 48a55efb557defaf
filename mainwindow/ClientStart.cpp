#include "ClientStart.h"

#include "HomeLinks.h"
#include "MainUnit.h"
#include "charts/MyStockUnit.h"
#include "descriptUnit.h"
#include "desktop/FontMapping.h"
#include "desktop/ProxyUnit.h"
#include "desktop/ServiceWebPage.h"
#include "desktop/ShareModule.h"
#include "platform/ShortDate.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QTranslator>

namespace {

// The client speaks Chinese whatever the machine's language: dates, day and month names and
// Qt's own texts (the calendar's, the standard dialogs') follow Chinese (China). Qt's Chinese
// catalogue comes with the system's Qt translations; without it Qt's texts stay English.
void useChineseLocale(QApplication &app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto *translator = new QTranslator(&app);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

namespace ClientStart {

void prepare()
{
    // A web view drawn by the GPU scene graph makes its top-level window compose its whole
    // surface through OpenGL on every repaint, for good, so that each blink of a caret costs a
    // full-window composition (a few percent of a core on a plain X display). Drawn by the
    // software scene graph, a web view is one more raster child, and a blink repaints the caret
    // alone. The pages are still rendered by the browser engine, with one loss: under the
    // software scene graph a page gets no WebGL context (a canvas asked for "webgl" gives
    // null), so what a page draws with WebGL alone is not shown.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The browser reports the signal links of the service's pages only for schemes known
    // before the application object exists.
    ServiceWebPage::registerSignalSchemes(HomeLinks::schemes());
    // Report summaries are served from memory through their own scheme.
    TdescriptForm::registerScheme();
    // The windows name their fonts "宋体" and "ARIAL", and several measure text as they are
    // built: the names are mapped to installed fonts before the first window exists.
    FontMapping::install();
}

int run(QApplication &app)
{
    useChineseLocale(app);
    // The client's date conversions go through this format; it is set at every start.
    ShortDate::setFormat(QStringLiteral("yyyy-MM-dd"));

    // Windows in their start-up order: the main window first (it makes the request-thread
    // list, the title and the program folder), then the shared module with the skin, the
    // my-stocks window and the proxy dialog.
    TMainForm mainForm;
    TShareModule shareModule(&app);
    MyStockForm = new TMyStockForm(&mainForm);
    ProxyForm = new TProxyForm(&mainForm);   // never shown: the login dialog makes its own

    // Showing the main window runs the login; a cancelled login ends the program here.
    mainForm.show();
    if (!LoggedIn)
        return 0;
    return app.exec();
}

} // namespace ClientStart
