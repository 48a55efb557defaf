// The report browser's logic that needs no window: file names, condition texts, record
// lines, the sort comparison, the viewer choice and the class-list files.

#include "mainwindow/ReportConditions.h"
#include "mainwindow/ReportSort.h"
#include "mainwindow/ReportText.h"
#include "platform/Gbk.h"
#include "support/TempProgramFolder.h"

#include <QTest>

using namespace ReportConditions;

class ReportLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("浦发银行点评") << "pdf" << QStringLiteral("浦发银行点评.pdf");
        QTest::newRow("separators and blanks")
            << QStringLiteral("a/b\\c\"d?e*f:g<h>i|j k") << "doc" << QStringLiteral("abcdefghijk.doc");
        QTest::newRow("climbing title") << QStringLiteral("../../etc/passwd") << "pdf" << QStringLiteral("....etcpasswd.pdf");
        QTest::newRow("climbing type") << QStringLiteral("report") << "/../../x" << QStringLiteral("report.....x");
        QTest::newRow("only dots") << QStringLiteral(".") << "." << QString();
        QTest::newRow("empty after cleaning") << QStringLiteral("/ :") << "" << QString();
        // 0x7C ("|") as the second byte of a double-byte character must not be removed.
        QTest::newRow("trail byte like a bar") << Gbk::decode("\x81\x7C") << "pdf" << Gbk::decode("\x81\x7C") + ".pdf";
    }

    void cleanFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QCOMPARE(reportFileName(title, type), name);
        TempProgramFolder folder;
        QCOMPARE(reportFilePath(title, type), name.isEmpty() ? QString() : folder.path() + "download/" + name);
    }

    void categoryConditions_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("condition");
        QTest::newRow("newest") << int(Category::Newest) << 1 << QString();
        QTest::newRow("organ") << int(Category::Organ) << 2
                               << QStringLiteral("((title like '%晨会%')or(title like '%晨讯%')or(title like '%早报%')or"
                                                 "(title like '%快报%')or(title like '%速递%')or(title like '%早点%')or"
                                                 "(title like '%快递%')or(title like '%操作指引%'))");
        QTest::newRow("econ") << int(Category::Econ) << 3 << QStringLiteral("((title like '%经济%'))");
        QTest::newRow("other") << int(Category::Other) << 3
                               << QStringLiteral("((title like '%(其它%')or(title like '%(其他%')or(title like "
                                                 "'%（其它%')or(title like '%（其他%'))");
        QTest::newRow("fund") << int(Category::Fund) << 4 << QStringLiteral("(title like '%基金%')");
        QTest::newRow("rank") << int(Category::StockRank) << 5 << QStringLiteral("(pjstockcode<>'')");
        QTest::newRow("invest") << int(Category::InvestCommend) << 6
                                << QStringLiteral("((title like '%策略%')or(title like '%投资建议%'))");
        QTest::newRow("group") << int(Category::InvestGroup) << 7 << QStringLiteral("(title like '%组合%')");
        QTest::newRow("industry") << int(Category::Industry) << 8 << QStringLiteral("(trade <>'')");
        QTest::newRow("analyse") << int(Category::OrganAnalyse) << 9 << QStringLiteral("(writer<>'')");
    }

    void categoryConditions()
    {
        QFETCH(int, category);
        QFETCH(int, kind);
        QFETCH(QString, condition);
        const CategoryInfo info = ReportConditions::category(static_cast<Category>(category));
        QCOMPARE(info.kind, kind);
        QCOMPARE(info.condition, condition);
    }

    void requestWhere_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("filterAfter");
        QTest::newRow("newest") << QString() << QString() << " (1=1)" << "(1=1)";
        QTest::newRow("fund") << "(title like '%基金%')" << QString() << "(title like '%基金%') and(1=1)" << "(1=1)";
        QTest::newRow("with filter") << "(writer<>'')" << "(writer='甲')" << "(writer<>'') and(writer='甲')"
                                     << "(writer='甲')";
        QTest::newRow("keyword") << "keyword://银行" << "(writer='甲')" << "keyword://银行 " << QString();
    }

    void requestWhere()
    {
        QFETCH(QString, where);
        QFETCH(QString, filter);
        QFETCH(QString, sent);
        QFETCH(QString, filterAfter);
        QCOMPARE(ReportConditions::requestWhere(where, filter), sent);
        QCOMPARE(filter, filterAfter);
    }

    void classTerms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("term");
        QTest::newRow("date") << 1 << "2008-10-24"
                              << "(((pubdate>=UNIX_TIMESTAMP('2008-10-24 00:00:00'))and(pubdate<=UNIX_TIMESTAMP("
                                 "'2008-10-24 23:59:59'))))";
        QTest::newRow("newest skipped") << 1 << QStringLiteral("最新报告") << QString();
        QTest::newRow("rating") << 5 << QStringLiteral("增持") << QStringLiteral("(pjtype='增持')");
        QTest::newRow("trade") << 8 << QStringLiteral("银行") << QStringLiteral("(trade like '%银行%')");
        for (int kind : {2, 3, 6, 7, 9})
            QTest::addRow("writer kind %d", kind) << kind << QStringLiteral("北辰证券") << QStringLiteral("(writer='北辰证券')");
        QTest::newRow("all skipped") << 2 << QStringLiteral("全部") << QString();
        QTest::newRow("fund has none") << 4 << QStringLiteral("基金报告") << QString();
        QTest::newRow("quote doubled") << 9 << "O'Neil" << "(writer='O''Neil')";
        QTest::newRow("quote in trade") << 8 << "x'or'1'='1" << "(trade like '%x''or''1''=''1%')";
    }

    void classTerms()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, term);
        QCOMPARE(classTerm(kind, caption), term);
    }

    void joinedTerms()
    {
        QCOMPARE(joinTerms({}), QString());
        QCOMPARE(joinTerms({"(a)"}), QStringLiteral("(a)"));
        QCOMPARE(joinTerms({"(pjtype='增持')", "(pjtype='买入')"}), QStringLiteral("((pjtype='增持')or(pjtype='买入'))"));
        QCOMPARE(stockCodeCondition("600000"), QStringLiteral("(pjstockcode='600000')"));
        QCOMPARE(stockCodeCondition("6'0"), QStringLiteral("(pjstockcode='6''0')"));
        QCOMPARE(keywordCondition("a'b"), QStringLiteral("keyword://a'b"));
    }

    void ratingSections()
    {
        QCOMPARE(ratingSection(0).size(), 16);
        QCOMPARE(ratingSection(0).first(), QStringLiteral("增持"));
        QCOMPARE(ratingSection(0).last(), QStringLiteral("跑赢大市"));
        QCOMPARE(ratingSection(1), QStringList({"观望", "中性", "中性A", "中性B", "持有", "同步大市"}));
        QCOMPARE(ratingSection(2), QStringList({"卖出", "卖出A", "卖出B", "落后大市"}));
        QCOMPARE(ratingSection(3), QStringList({"申购", "积极申购"}));
    }

    void records()
    {
        ReportRecord record;
        QVERIFY(readReportRecord(QStringLiteral("7|市场追踪（其他）|PDF|2026-01-02|北辰证券|600000|买入|2"), record));
        QCOMPARE(record.id, QStringLiteral("7"));
        QCOMPARE(record.title, QStringLiteral("市场追踪"));
        QCOMPARE(record.type, QStringLiteral("PDF"));
        QCOMPARE(record.writer, QStringLiteral("北辰证券"));
        QCOMPARE(record.code, QStringLiteral("600000"));
        QCOMPARE(record.rating, QStringLiteral("买入"));
        QCOMPARE(record.guessindex, QStringLiteral("2"));
        // An empty field vanishes: the following fields move up by one.
        QVERIFY(readReportRecord(QStringLiteral("8|标题|doc|2026-01-02|北辰证券||买入|2"), record));
        QCOMPARE(record.code, QStringLiteral("买入"));
        QCOMPARE(record.rating, QStringLiteral("2"));
        QVERIFY(!readReportRecord(QStringLiteral("9|标题|doc|2026-01-02|北辰证券|买入"), record));
        QCOMPARE(record.id, QStringLiteral("8"));
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("sign");
        QTest::newRow("percent ascending") << "12.5%" << "3%" << true << 1;
        QTest::newRow("percent descending") << "12.5%" << "3%" << false << -1;
        QTest::newRow("closer than 0.0005") << "1.0004" << "1.0000" << true << 0;
        QTest::newRow("half rounds to even") << "1.0005" << "1.0000" << true << 0;
        QTest::newRow("0.0006 apart") << "1.0006" << "1.0000" << true << 1;
        QTest::newRow("case folded") << "abc" << "ABC" << true << 0;
        QTest::newRow("prefix first") << "ab" << "abc" << true << -1;
        QTest::newRow("text descending") << "ab" << "abc" << false << 1;
        QTest::newRow("trimmed") << "  x" << "x  " << true << 0;
        QTest::newRow("number and text") << "10" << "abc" << true << -1;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ascending);
        QFETCH(int, sign);
        const int result = ContentListCompare(a, b, ascending);
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void viewers()
    {
        TempProgramFolder folder;
        QCOMPARE(viewerProgram(folder.path() + "download/a.PDF"), folder.path() + "Reader/Foxit Reader");
        QCOMPARE(viewerProgram(folder.path() + "download/a.doc"), folder.path() + "Reader/wordview");
        QCOMPARE(viewerProgram(folder.path() + "download/a.pdf.txt"), folder.path() + "Reader/wordview");
    }

    void classListFiles()
    {
        TempProgramFolder folder;
        folder.writeFile("writer.ini", Gbk::encode(QStringLiteral("  甲证券 \r\n\r\n乙证券\r丙证券\n\t\n丁证券")));
        QStringList entries;
        QVERIFY(readClassListFile(folder.file("writer.ini"), entries));
        QCOMPARE(entries, QStringList({"甲证券", "乙证券", "丙证券", "丁证券"}));
        QVERIFY(!readClassListFile(folder.file("missing.ini"), entries));
    }
};

QTEST_MAIN(ReportLogicTest)
#include "tst_ReportLogic.moc"
