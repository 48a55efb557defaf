// The report browser's logic that needs no window: file names, condition texts (read by the
// demo service's evaluation, against the rules they stand for), record
// lines, the sort comparison, the viewer choice and the class-list files.

#include "mainwindow/ReportConditions.h"
#include "mainwindow/ReportSort.h"
#include "mainwindow/ReportText.h"
#include "platform/Gbk.h"
#include "support/TempProgramFolder.h"

// The demo service's reading of condition texts, the other side of the client's.
#include "ReportCondition.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <functional>

#include <QTest>

using namespace ReportConditions;

using ReportRule = std::function<bool(const DemoReport &)>;
// Lets a ReportRule, a std::function, be stored in a QTest data column and read back with QFETCH;
// without it the addColumn<ReportRule> calls below would not compile.
Q_DECLARE_METATYPE(ReportRule)

namespace {

// Reports covering each word of the categories' rules, with and without a writer, an
// industry, a stock and a rating, on two days.
QList<DemoReport> sampleReports()
{
    // Both bracket widths and both spellings of the 'other' marker appear, along with a title that
    // has the word but no bracket ("其它报告"). A rule that matched on the word alone would therefore
    // select reports it must not.
    const QStringList titles{"晨会纪要", "晨讯", "早报", "收盘快报", "热点速递", "早点", "信息快递", "操作指引",
                             "宏观经济周报", "行业(其它)", "行业(其他)", "行业（其它）", "行业（其他）", "其它报告",
                             "基金周报", "投资策略", "投资建议", "投资组合", "公司点评", "Fund 组合策略"};
    // Writers hold an empty one, a name and a longer name that starts with it, and one with a
    // quote. Exact-match rules can then be told apart from containment, and escaping is exercised.
    const QStringList writers{"", "北辰证券", "北辰证券研究所", "O'Neil"};
    // A trade that contains another ("国有银行" holds "银行") checks containment. The quoted trade would
    // change the meaning of an unescaped condition.
    const QStringList trades{"", "银行", "国有银行", "x'or'1'='1"};
    // Indexed by the loop's i: the first rating always goes with an empty stock code, and the
    // other two go with 600000. "增持A" differs from "增持" only by a suffix, so it checks that rating
    // matching is exact.
    const QStringList ratings{"无评级", "增持", "增持A"};
    const QList<QDateTime> times{QDateTime(QDate(2008, 10, 24), QTime(0, 0)), QDateTime(QDate(2008, 10, 24), QTime(23, 59, 59)),
                                 QDateTime(QDate(2008, 10, 25), QTime(0, 0))};
    // 20 titles × 4 writers × 4 trades × 3 variants gives 960 reports, with ids 1 to 960.
    QList<DemoReport> reports;
    int id = 1;
    for (const QString &title : titles) {
        for (const QString &writer : writers) {
            for (const QString &trade : trades) {
                for (int i = 0; i < 3; ++i) {
                    DemoReport report;
                    report.id = id++;
                    report.title = title;
                    report.type = QStringLiteral("pdf");
                    report.writer = writer;
                    report.trade = trade;
                    report.pjstockcode = i == 0 ? QString() : QStringLiteral("600000");
                    report.pjtype = ratings.at(i);
                    // id has already been incremented here, so the first report gives (2+0)%3 = 2,
                    // which is 25 Oct. The second gives (3+1)%3 = 1, which is 24 Oct 23:59:59, and
                    // the third gives (4+2)%3 = 0, which is 24 Oct 00:00. Both edges of the day,
                    // and the next day, are spread over the set.
                    report.pubdate = times.at((id + i) % times.size()).toSecsSinceEpoch();
                    reports.append(report);
                }
            }
        }
    }
    return reports;
}

} // namespace

// Each slot ending in _data fills a table of rows. QTest then runs the slot of the same name once
// per row, fetching that row's columns with QFETCH.
class ReportLogicTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        // Each row gives a title and a type, and the expected file name; an empty expected name
        // means no file at all.
        QTest::newRow("plain") << QStringLiteral("浦发银行点评") << "pdf" << QStringLiteral("浦发银行点评.pdf");
        QTest::newRow("separators and blanks")
            << QStringLiteral("a/b\\c\"d?e*f:g<h>i|j k") << "doc" << QStringLiteral("abcdefghijk.doc");
        // Slashes are removed while dots are kept, so "../../etc/passwd" loses its separators and
        // becomes "....etcpasswd" before ".pdf".
        QTest::newRow("climbing title") << QStringLiteral("../../etc/passwd") << "pdf" << QStringLiteral("....etcpasswd.pdf");
        // The type is cleaned the same way: "/../../x" becomes "....x", and with the joining dot
        // this gives "report.....x".
        QTest::newRow("climbing type") << QStringLiteral("report") << "/../../x" << QStringLiteral("report.....x");
        // A name made only of dots, here "." + "." , yields no name.
        QTest::newRow("only dots") << QStringLiteral(".") << "." << QString();
        QTest::newRow("empty after cleaning") << QStringLiteral("/ :") << "" << QString();
        // 0x7C ("|") as the second byte of a double-byte character must not be removed.
        QTest::newRow("trail byte like a bar") << Gbk::decode("\x81\x7C") << "pdf" << Gbk::decode("\x81\x7C") + ".pdf";
        // Names are cut to 248 bytes (UTF-8) before the extension, on a character boundary.
        const QString han = QStringLiteral("研");
        // "研" is 3 bytes in UTF-8. 248 bytes less 4 for ".pdf" leaves 244, and 244 / 3 = 81
        // characters (243 bytes); an 82nd would need 246.
        QTest::newRow("long title") << han.repeated(120) << "pdf" << han.repeated(81) + ".pdf";
        // 1 byte for "a" plus 81 × 3 = 244 bytes, so the leading letter does not shift where the
        // cut falls.
        QTest::newRow("long title after a letter") << "a" + han.repeated(120) << "doc" << "a" + han.repeated(81) + ".doc";
        const QString face = QStringLiteral("😀");
        // Each emoji is 4 bytes in UTF-8 and a surrogate pair in QString, so 244 / 4 = 61. The cut
        // must not split a pair.
        QTest::newRow("long title of surrogate pairs") << face.repeated(100) << "pdf" << face.repeated(61) + ".pdf";
        // 244 + 4 = 248 bytes exactly, which is kept whole.
        QTest::newRow("at the bound") << QString(244, u'a') << "pdf" << QString(244, u'a') + ".pdf";
        // 245 + 4 = 249 bytes, so one ASCII character is dropped.
        QTest::newRow("one past the bound") << QString(245, u'a') << "pdf" << QString(244, u'a') + ".pdf";
        // The type and its dot take all 248 bytes: not even a name of one byte is left.
        QTest::newRow("type that leaves no room") << QStringLiteral("a") << QString(247, u'x') << QString();
        // 300 dots are cut to the bound and are still only dots, so there is no name.
        QTest::newRow("dots past the bound") << QString(300, u'.') << "" << QString();
        // The type alone exceeds 248 bytes, so no file name is produced.
        QTest::newRow("type past the bound") << QStringLiteral("a") << QString(300, u'x') << QString();
        // A type that leaves room for less than the title's first character would leave a name
        // of the extension alone, a hidden file: no file, as for a type too long.
        QTest::newRow("type leaves less than a character") << han << QString(245, u'x') << QString();
        // Two bytes remain (248 − 246) and every character of the title needs three, so the result
        // is empty however long the title is.
        QTest::newRow("type leaves less than a character of a longer title")
            << han.repeated(3) << QString(245, u'x') << QString();
        // 244 + 1 leaves exactly 3 bytes, which is room for one "研" and not for the second.
        QTest::newRow("type leaves one character") << han.repeated(2) << QString(244, u'x')
                                                  << han + '.' + QString(244, u'x');
    }

    void cleanFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QCOMPARE(reportFileName(title, type), name);
        // Whatever the row, the returned name encoded for the file system stays within
        // MaxFileNameBytes.
        QVERIFY(QFile::encodeName(name).size() <= MaxFileNameBytes);
        // While this object lives, reportFilePath places names in its folder's download/
        // subfolder. An empty name yields an empty path, not the bare folder.
        TempProgramFolder folder;
        QCOMPARE(reportFilePath(title, type), name.isEmpty() ? QString() : folder.path() + "download/" + name);
    }

    // Each category's condition, as sent, read by the demo service's own evaluation of the
    // query language, selects the reports the category's rule names.
    void categoryConditions_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("kind");
        QTest::addColumn<ReportRule>("rule");
        // Builds a rule that is true when the title contains any of the words. The words are
        // captured by value, so the rule outlives this call.
        const auto titleHasAny = [](const QStringList &words) {
            return ReportRule([words](const DemoReport &report) {
                return std::any_of(words.cbegin(), words.cend(),
                                   [&report](const QString &word) { return report.title.contains(word); });
            });
        };
        // The second column is the category's kind, checked against CategoryInfo.kind; several
        // categories share kind 3.
        QTest::newRow("newest: every report") << int(Category::Newest) << 1 << ReportRule([](const DemoReport &) {
            return true;
        });
        QTest::newRow("organ: morning notes") << int(Category::Organ) << 2
            << titleHasAny({"晨会", "晨讯", "早报", "快报", "速递", "早点", "快递", "操作指引"});
        QTest::newRow("econ: economy in the title") << int(Category::Econ) << 3 << titleHasAny({"经济"});
        // Only an opening bracket in either width followed by the word counts, so "其它报告" is
        // outside the category.
        QTest::newRow("other: marked other") << int(Category::Other) << 3
            << titleHasAny({"(其它", "(其他", "（其它", "（其他"});
        QTest::newRow("fund: fund in the title") << int(Category::Fund) << 4 << titleHasAny({"基金"});
        // True for two of each three sample reports, those built with i of 1 or 2.
        QTest::newRow("rank: about one stock") << int(Category::StockRank) << 5
            << ReportRule([](const DemoReport &report) { return !report.pjstockcode.isEmpty(); });
        QTest::newRow("invest: strategy or advice") << int(Category::InvestCommend) << 6
            << titleHasAny({"策略", "投资建议"});
        QTest::newRow("group: portfolio in the title") << int(Category::InvestGroup) << 7 << titleHasAny({"组合"});
        QTest::newRow("industry: with an industry") << int(Category::Industry) << 8
            << ReportRule([](const DemoReport &report) { return !report.trade.isEmpty(); });
        QTest::newRow("analyse: with a writer") << int(Category::OrganAnalyse) << 9
            << ReportRule([](const DemoReport &report) { return !report.writer.isEmpty(); });
    }

    void categoryConditions()
    {
        QFETCH(int, category);
        QFETCH(int, kind);
        QFETCH(ReportRule, rule);
        // The int from the table is cast back to Category to look up that category's kind and
        // condition.
        const CategoryInfo info = ReportConditions::category(static_cast<Category>(category));
        QCOMPARE(info.kind, kind);
        // An empty filter makes requestWhere complete the condition with "(1=1)", as the
        // requestWhere rows show. The text sent is then what the category alone selects.
        QString filter;
        // ReportCondition::parse is the demo service's reader. A condition it rejects fails the
        // row with the parser's error before any report is checked.
        const ReportCondition sent = ReportCondition::parse(ReportConditions::requestWhere(info.condition, filter));
        QVERIFY2(sent.isValid(), qPrintable(sent.error()));
        // Every one of the 960 reports must be judged alike by the sent condition and the rule. A
        // mismatch prints the report's title, writer, trade and stock code to identify it.
        for (const DemoReport &report : sampleReports())
            QVERIFY2(sent.matches(report) == rule(report), qPrintable(report.title + u'|' + report.writer + u'|'
                                                                   + report.trade + u'|' + report.pjstockcode));
    }

    // A class-list entry's term selects the reports of that entry, and only those.
    void classTermsSelect_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<ReportRule>("rule");
        // Reports at 00:00 and at 23:59:59 of this day must match, and those of the 25th must not.
        // The date is taken in local time, the same time zone sampleReports used to build the
        // times.
        const QDate day(2008, 10, 24);
        QTest::newRow("date: published that day") << 1 << day.toString(QStringLiteral("yyyy-MM-dd"))
            << ReportRule([day](const DemoReport &report) {
                   return QDateTime::fromSecsSinceEpoch(report.pubdate).date() == day;
               });
        // The match is exact, so "增持A" and "无评级" are excluded.
        QTest::newRow("rating: that rating") << 5 << QStringLiteral("增持")
            << ReportRule([](const DemoReport &report) { return report.pjtype == QStringLiteral("增持"); });
        // The match is by containment, so "国有银行" is included.
        QTest::newRow("trade: industry containing it") << 8 << QStringLiteral("银行")
            << ReportRule([](const DemoReport &report) { return report.trade.contains(QStringLiteral("银行")); });
        for (int kind : {2, 3, 6, 7, 9}) {
            // The match is exact here, so "北辰证券研究所" is excluded even though it starts with the
            // caption.
            QTest::addRow("writer kind %d: that writer", kind) << kind << QStringLiteral("北辰证券")
                << ReportRule([](const DemoReport &report) { return report.writer == QStringLiteral("北辰证券"); });
        }
        QTest::newRow("writer with a quote") << 9 << "O'Neil"
            << ReportRule([](const DemoReport &report) { return report.writer == QStringLiteral("O'Neil"); });
        // Only the report whose trade is literally this text may match. If the quotes ended the
        // string early, the rest would become part of the condition and select more.
        QTest::newRow("trade with quotes") << 8 << "x'or'1'='1"
            << ReportRule([](const DemoReport &report) { return report.trade.contains(QStringLiteral("x'or'1'='1")); });
    }

    void classTermsSelect()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(ReportRule, rule);
        // classTerm's text goes straight to the service's parser, with no requestWhere around it.
        const ReportCondition term = ReportCondition::parse(classTerm(kind, caption));
        QVERIFY2(term.isValid(), qPrintable(term.error()));
        for (const DemoReport &report : sampleReports())
            QVERIFY2(term.matches(report) == rule(report), qPrintable(report.title + u'|' + report.writer));
    }

    void requestWhere_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("filterAfter");
        // requestWhere takes filter by reference and rewrites it. An empty where gives " (1=1)"
        // with a leading space, and filter becomes "(1=1)".
        QTest::newRow("newest") << QString() << QString() << " (1=1)" << "(1=1)";
        // A where and an empty filter: the where is joined with " and" to "(1=1)", and filter is
        // set to that same "(1=1)".
        QTest::newRow("fund") << "(title like '%基金%')" << QString() << "(title like '%基金%') and(1=1)" << "(1=1)";
        // A nonempty filter is appended after " and" and left unchanged.
        QTest::newRow("with filter") << "(writer<>'')" << "(writer='甲')" << "(writer<>'') and(writer='甲')"
                                     << "(writer='甲')";
        // A keyword condition is sent with only a trailing space; the filter is dropped and
        // emptied.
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

    // The terms as written, where the text itself matters: entries that add no term.
    void classTerms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("term");
        // The day's bounds are both inclusive: 00:00:00 to 23:59:59, each converted by
        // UNIX_TIMESTAMP on the service side.
        QTest::newRow("date") << 1 << "2008-10-24"
                              << "(((pubdate>=UNIX_TIMESTAMP('2008-10-24 00:00:00'))and(pubdate<=UNIX_TIMESTAMP("
                                 "'2008-10-24 23:59:59'))))";
        // These captions produce no term, so an entry that stands for everything adds nothing to
        // the condition.
        QTest::newRow("newest skipped") << 1 << QStringLiteral("最新报告") << QString();
        QTest::newRow("rating") << 5 << QStringLiteral("增持") << QStringLiteral("(pjtype='增持')");
        QTest::newRow("trade") << 8 << QStringLiteral("银行") << QStringLiteral("(trade like '%银行%')");
        for (int kind : {2, 3, 6, 7, 9})
            QTest::addRow("writer kind %d", kind) << kind << QStringLiteral("北辰证券") << QStringLiteral("(writer='北辰证券')");
        QTest::newRow("all skipped") << 2 << QStringLiteral("全部") << QString();
        // Kind 4 with this caption yields no term either.
        QTest::newRow("fund has none") << 4 << QStringLiteral("基金报告") << QString();
        // Each quote inside the value is doubled, so the value stays one string.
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
        // With no terms the result is empty, and a single term is returned as it is. Two or more
        // are joined by "or" inside one outer pair of brackets.
        QCOMPARE(joinTerms({}), QString());
        QCOMPARE(joinTerms({"(a)"}), QStringLiteral("(a)"));
        QCOMPARE(joinTerms({"(pjtype='增持')", "(pjtype='买入')"}), QStringLiteral("((pjtype='增持')or(pjtype='买入'))"));
        QCOMPARE(stockCodeCondition("600000"), QStringLiteral("(pjstockcode='600000')"));
        // The stock code's quotes are doubled as in class terms.
        QCOMPARE(stockCodeCondition("6'0"), QStringLiteral("(pjstockcode='6''0')"));
        QCOMPARE(keywordCondition("a'b"), QStringLiteral("keyword://a'b"));
    }

    void ratingSections()
    {
        // Section 0 holds 16 ratings; only its ends are checked here.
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
        // A record is eight '|'-separated fields. The title loses a trailing full-width "（其他）"
        // marker, and the fourth field, the date, is not checked here.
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
        // Six fields are too few, so the read fails.
        QVERIFY(!readReportRecord(QStringLiteral("9|标题|doc|2026-01-02|北辰证券|买入"), record));
        // The failed read leaves id as the previous read set it.
        QCOMPARE(record.id, QStringLiteral("8"));
    }

    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("sign");
        // Compared as numbers, 12.5 > 3, though as text "12.5%" sorts before "3%". Ascending gives
        // a positive result.
        QTest::newRow("percent ascending") << "12.5%" << "3%" << true << 1;
        // Descending only flips the sign.
        QTest::newRow("percent descending") << "12.5%" << "3%" << false << -1;
        // Numbers closer than 0.0005 compare as equal.
        QTest::newRow("closer than 0.0005") << "1.0004" << "1.0000" << true << 0;
        // A gap of 0.0005 still counts as equal; 0.0006 below does not.
        QTest::newRow("half rounds to even") << "1.0005" << "1.0000" << true << 0;
        QTest::newRow("0.0006 apart") << "1.0006" << "1.0000" << true << 1;
        QTest::newRow("case folded") << "abc" << "ABC" << true << 0;
        // Equal up to the shorter text, the shorter sorts first.
        QTest::newRow("prefix first") << "ab" << "abc" << true << -1;
        QTest::newRow("text descending") << "ab" << "abc" << false << 1;
        // Leading and trailing blanks are ignored.
        QTest::newRow("trimmed") << "  x" << "x  " << true << 0;
        // With ascending order, the number sorts before the text.
        QTest::newRow("number and text") << "10" << "abc" << true << -1;
    }

    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ascending);
        QFETCH(int, sign);
        const int result = ContentListCompare(a, b, ascending);
        // The comparison only promises a sign, so the result is reduced to −1, 0 or 1 before
        // comparing.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    // Documents go to their viewer; any other type (a script, a launcher) to none.
    void viewers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("viewer");
        // Extensions match whatever their case.
        QTest::newRow("pdf upper case") << "a.PDF" << "Foxit Reader";
        QTest::newRow("doc") << "a.doc" << "wordview";
        QTest::newRow("docx") << "a.Docx" << "wordview";
        QTest::newRow("rtf") << "a.rtf" << "wordview";
        // Only the last extension decides, so a .txt after .pdf goes to wordview, not the PDF
        // reader.
        QTest::newRow("last extension counts") << "a.pdf.txt" << "wordview";
        QTest::newRow("xls") << "a.xls" << "wordview";
        QTest::newRow("xlsx upper case") << "a.XLSX" << "wordview";
        QTest::newRow("ppt") << "a.ppt" << "wordview";
        QTest::newRow("pptx") << "a.pptx" << "wordview";
        // Macro-enabled Office types get no viewer, although their plain forms do.
        QTest::newRow("workbook with macros") << "a.xlsm" << "";
        QTest::newRow("slides with macros") << "a.pptm" << "";
        QTest::newRow("shell script") << "a.sh" << "";
        QTest::newRow("script named like a pdf first") << "a.pdf.sh" << "";
        QTest::newRow("desktop launcher") << "a.desktop" << "";
        QTest::newRow("program") << "a.exe" << "";
        QTest::newRow("web page") << "a.html" << "";
        QTest::newRow("no extension") << "a" << "";
        // A name ending in a bare dot has an empty extension, and gets no viewer.
        QTest::newRow("empty extension") << "a." << "";
    }

    void viewers()
    {
        QFETCH(QString, name);
        QFETCH(QString, viewer);
        TempProgramFolder folder;
        // A viewer is returned as a path in the program folder's "Reader/" subfolder; no viewer is
        // an empty string.
        QCOMPARE(viewerProgram(folder.path() + "download/" + name),
                 viewer.isEmpty() ? QString() : folder.path() + "Reader/" + viewer);
    }

    void classListFiles()
    {
        TempProgramFolder folder;
        // The file is GBK-encoded with CRLF, CR and LF endings, blank and whitespace-only lines,
        // and padded names.
        folder.writeFile("writer.ini", Gbk::encode(QStringLiteral("  甲证券 \r\n\r\n乙证券\r丙证券\n\t\n丁证券")));
        QStringList entries;
        QVERIFY(readClassListFile(folder.file("writer.ini"), entries));
        // Entries come out trimmed, in file order, with blank lines dropped.
        QCOMPARE(entries, QStringList({"甲证券", "乙证券", "丙证券", "丁证券"}));
        // A file that does not exist makes the read return false.
        QVERIFY(!readClassListFile(folder.file("missing.ini"), entries));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ReportLogicTest)
#include "tst_ReportLogic.moc"
