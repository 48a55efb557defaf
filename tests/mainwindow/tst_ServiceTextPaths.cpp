// Text from the service that becomes a file name, an address, a condition or a request: every
// such place keeps it inside what it names. And a stock code from the code table that is no
// plain code opens its chart from memory without touching any file.

#include "LoggedInWindow.h"

#include "charts/DataFile.h"
#include "charts/DrawStockUnit.h"
#include "charts/QuoteTexts.h"
#include "mainwindow/HomeLinks.h"
#include "mainwindow/ReportConditions.h"
#include "mainwindow/ReportText.h"
#include "platform/AppPath.h"
#include "platform/Gbk.h"
#include "service/ShareUnit.h"
#include "service/SoapEnvelope.h"
#include "support/PackedRepeat.h"

#include <QDirIterator>
#include <QLabel>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace {

const QString PathCode = QStringLiteral("../../zz");

// Every file under the folder with its size, as paths relative to it.
QStringList fileTree(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.append(QDir(folder).relativeFilePath(it.filePath()) + u' ' + QString::number(it.fileInfo().size()));
    }
    files.sort();
    return files;
}

// The demo answers every quote request with those of SH600000, and its Shanghai and Shenzhen
// table holds a stock whose code would lead out of the cache folder and one whose name is a
// picture tag.
bool serveSteeringCode(DemoService &demo)
{
    const QStringList account{LoginDriver::demoUser(), LoginDriver::demoPassword()};
    const QString stock = QStringLiteral("SH600000");
    const QList<std::pair<QString, QStringList>> requests{
        {QStringLiteral("getquotazip"), {QStringLiteral("HQ0"), stock}},
        {QStringLiteral("getkquotazip"), {QStringLiteral("HQFQ"), stock, QStringLiteral("0")}},
        {QStringLiteral("getquotazipbyindex"), {QStringLiteral("HQMB"), stock, QStringLiteral("0")}}};
    for (const auto &[operation, parameters] : requests) {
        const QString reply = CallSoap(operation, account + parameters);
        if (reply.isEmpty() || !demo.setOverride(operation, reply))
            return false;
    }
    const QByteArray table = Gbk::encode(QStringLiteral("SH|SH600000|600000|600000|浦发银行\r"
                                                        "SH|../../zz|600999|../../zz|路径代码\r"
                                                        "SH|SH600998|600998|SH600998|<img src=r>\r"));
    return demo.setOverride(QStringLiteral("getstocklist4type"), QString::fromLatin1(packed(table)), 1);
}

enum class Place {
    CacheFile,
    ReportFileTitle,
    ReportFileType,
    CompanyFile,
    HongKongCompanyFile,
    ReportCondition,
    RequestParameter,
    PageLinkPaper,
    PageLinkDiagnose,
};

// What the client makes of the service's text at that place.
QString madeOf(Place place, const QString &text)
{
    switch (place) {
    case Place::CacheFile:
        return CacheFileName(text, QStringLiteral("day"));
    case Place::ReportFileTitle:
        return reportFilePath(text, QStringLiteral("pdf"));
    case Place::ReportFileType:
        return reportFilePath(QStringLiteral("年报"), text);
    case Place::CompanyFile:
        return QuoteTexts::CompanyFilePath(1, text);
    case Place::HongKongCompanyFile:
        return QuoteTexts::HongKongCompanyFilePath(text);
    case Place::ReportCondition:
        return ReportConditions::stockCodeCondition(text);
    case Place::RequestParameter:
        return SoapEnvelope::escape(text);
    case Place::PageLinkPaper:
    case Place::PageLinkDiagnose: {
        const QList<HomeLinks::Action> actions = HomeLinks::actionsFor(text);
        return actions.size() == 1 ? actions.first().argument : QStringLiteral("<%1 actions>").arg(actions.size());
    }
    }
    return {};
}

} // namespace

class TestServiceTextPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void serviceTextStaysInItsPlace_data();
    void serviceTextStaysInItsPlace();
    void steeringCodeOpensFromMemoryAndTouchesNoFile();
    void markupNameShowsAsText();

private:
    LoggedInWindow m_window;
};

void TestServiceTextPaths::initTestCase()
{
    QVERIFY(m_window.start(LoggedInWindow::tradingAfternoon(), serveSteeringCode));
}

void TestServiceTextPaths::cleanupTestCase()
{
    m_window.stop();
}

void TestServiceTextPaths::serviceTextStaysInItsPlace_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("text");
    // Relative to the program folder for files; "" where no file may be named at all.
    QTest::addColumn<QString>("made");

    const QString kdata = QStringLiteral("Data/kdata/");
    QTest::newRow("cache file: plain code") << Place::CacheFile << QStringLiteral("SH600000") << kdata + QStringLiteral("SH600000.day");
    QTest::newRow("cache file: Hong Kong code") << Place::CacheFile << QStringLiteral("HKHK0005") << kdata + QStringLiteral("HKHK0005.day");
    QTest::newRow("cache file: parent folders") << Place::CacheFile << PathCode << QString();
    QTest::newRow("cache file: absolute path") << Place::CacheFile << QStringLiteral("/tmp/zz") << QString();
    QTest::newRow("cache file: backslashes") << Place::CacheFile << QStringLiteral("..\\..\\zz") << QString();
    QTest::newRow("cache file: dot only") << Place::CacheFile << QStringLiteral(".") << QString();
    QTest::newRow("cache file: blank inside") << Place::CacheFile << QStringLiteral("SH 600000") << QString();
    QTest::newRow("cache file: wide digits") << Place::CacheFile << QStringLiteral("SH６０００００") << QString();
    QTest::newRow("cache file: Chinese") << Place::CacheFile << QStringLiteral("浦发") << QString();
    QTest::newRow("cache file: empty") << Place::CacheFile << QString() << QString();

    QTest::newRow("report title: parent folders") << Place::ReportFileTitle << QStringLiteral("../../../etc/passwd")
                                                  << QStringLiteral("download/......etcpasswd.pdf");
    QTest::newRow("report title: drive and backslashes") << Place::ReportFileTitle << QStringLiteral("C:\\Windows\\a")
                                                         << QStringLiteral("download/CWindowsa.pdf");
    QTest::newRow("report type: parent folders") << Place::ReportFileType << QStringLiteral("/../../zz")
                                                 << QStringLiteral("download/年报.....zz");
    QTest::newRow("report title and type: dots only") << Place::ReportFileTitle << QStringLiteral("..") << QStringLiteral("download/...pdf");
    QTest::newRow("report type: names the folder") << Place::ReportFileType << QStringLiteral("") << QStringLiteral("download/年报.");

    QTest::newRow("company file: query and fragment") << Place::CompanyFile << QStringLiteral("SH600000&t=9#x")
                                                      << QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=1&stockcode=SH600000%26t%3D9%23x");
    QTest::newRow("company file: another host") << Place::CompanyFile << QStringLiteral("//evil.example/")
                                                << QStringLiteral("/member/modules/stock/pro/f10/getf10.php?t=1&stockcode=%2F%2Fevil.example%2F");
    QTest::newRow("Hong Kong company file: parent folders") << Place::HongKongCompanyFile << QStringLiteral("../../x?k=1")
                                                            << QStringLiteral("/member/modules/stock/pro/f10/getf10.php?k=hk&t=999&stockcode=..%2F..%2Fx%3Fk%3D1");

    QTest::newRow("report condition: quote") << Place::ReportCondition << QStringLiteral("x') or ('1'='1")
                                             << QStringLiteral("(pjstockcode='x'') or (''1''=''1')");

    QTest::newRow("request parameter: markup") << Place::RequestParameter << QStringLiteral("</stockcode><x>&amp;")
                                               << QStringLiteral("&lt;/stockcode&gt;&lt;x&gt;&amp;amp;");

    // A page link's argument loses every "/", so it names one paper or one stock of the table.
    QTest::newRow("page link: paper id") << Place::PageLinkPaper << QStringLiteral("openbz://../../15/") << QStringLiteral("....15");
    QTest::newRow("page link: diagnosed code") << Place::PageLinkDiagnose << QStringLiteral("openzd://../../zz/") << QStringLiteral("....zz");
}

void TestServiceTextPaths::serviceTextStaysInItsPlace()
{
    QFETCH(Place, place);
    QFETCH(QString, text);
    QFETCH(QString, made);

    const bool isFile = place == Place::CacheFile || place == Place::ReportFileTitle || place == Place::ReportFileType;
    const QString expected = isFile && !made.isEmpty() ? AppPath + made : made;
    const QString result = madeOf(place, text);
    QCOMPARE(result, expected);
    if (isFile && !result.isEmpty()) {
        // The file lies directly in its folder, whatever the text held.
        const QString folder = place == Place::CacheFile ? QStringLiteral("Data/kdata") : QStringLiteral("download");
        QCOMPARE(QFileInfo(result).absolutePath(), QDir::cleanPath(AppPath + folder));
    }
}

// A name from the code table that looks like markup shows as the characters it holds: the
// picture it names, beside the program, is not drawn.
void TestServiceTextPaths::markupNameShowsAsText()
{
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(AppPath + QStringLiteral("r"), "PNG"));
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(AppPath));
    DiagStockCode = QStringLiteral("600998");
    m_window.form->StockHelpProcc();
    QVERIFY(DrawStockForm);
    QLabel *name = DrawStockForm->StockNameText;
    QCOMPARE(DrawStockForm->State().FCode, QStringLiteral("SH600998"));
    // The name is short enough to show whole, so as markup it would be a complete picture tag.
    QCOMPARE(name->text(), QStringLiteral("SH600998【<img src=r>】"));
    const QImage shown = name->grab().toImage();
    QDir::setCurrent(working);
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    }
    QCOMPARE(redPixels, 0);
}

void TestServiceTextPaths::steeringCodeOpensFromMemoryAndTouchesNoFile()
{
    TMainForm &form = *m_window.form;
    DiagStockCode = QStringLiteral("600000");
    form.StockHelpProcc();
    QVERIFY(DrawStockForm);
    TDrawStockForm &chart = *DrawStockForm;
    QCOMPARE(chart.State().FCode, QStringLiteral("SH600000"));
    const qint64 cached = QFileInfo(CacheFileName(QStringLiteral("SH600000"), QStringLiteral("day"))).size();
    QVERIFY(cached > 0);

    // The folder around the program folder is shared: only the names the code leads to count.
    const QDir outside(AppPath + QStringLiteral(".."));
    const QStringList steered{QStringLiteral("zz.*")};
    const QStringList folderBefore = fileTree(AppPath);
    const QStringList outsideBefore = outside.entryList(steered, QDir::Files);

    DiagStockCode = QStringLiteral("600999");
    form.StockHelpProcc();
    QCOMPARE(m_window.answers->texts(), QStringList());
    QCOMPARE(chart.State().FCode, PathCode);
    QCOMPARE(chart.StockNameText->text(), PathCode + QStringLiteral("【路径代码】"));
    // The same history as the cached stock's, held in memory.
    QCOMPARE(qint64(chart.State().Count()) * qint64(sizeof(TDayData)), cached);

    chart.TkShowClick();
    QVERIFY(!chart.State().FTicks.isEmpty());
    chart.KShowClick();
    QCOMPARE(qint64(chart.State().Count()) * qint64(sizeof(TDayData)), cached);

    QCOMPARE(fileTree(AppPath), folderBefore);
    QCOMPARE(outside.entryList(steered, QDir::Files), outsideBefore);
}

QTEST_MAIN(TestServiceTextPaths)
#include "tst_ServiceTextPaths.moc"
