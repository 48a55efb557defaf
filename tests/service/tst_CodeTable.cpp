/*
 * Tests how the stock code tables load, how single records are looked up in them, and how they are
 * searched. Each loader reads a GBK-encoded, pipe-separated file (codetable.dat or
 * codetablehk.dat) from the folder that TempProgramFolder sets up, and fills the global CodeTable
 * or HKCodeTable. The slots share these globals, so each one assigns or loads the tables it needs
 * before it calls FindCode, FindHKCode or the TGetCodeThread search. The threaded search tests
 * check that results arrive through a WM_STOCKMATCHES event on the main thread. The last two slots
 * call a local DemoService through CallSoap and unpack its replies with ZipString and UnpackReply.
 */
#include "platform/Gbk.h"
#include "service/CodeTable.h"
#include "service/GetCodeThread.h"
#include "service/ShareUnit.h"
#include "service/StringZip.h"
#include "support/DemoService.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QObject>

#include <sys/stat.h>

namespace {

// Flattens a record as market|code|simcode|code2|name so that whole rows compare as one string; a
// record with every field empty reads "||||".
QString rowOf(const TCodeRecord &record)
{
    return QStringList{record.market, record.code, record.simcode, record.code2, record.name}.join(u'|');
}

QStringList rowsOf(const TarrayRecord &table)
{
    QStringList rows;
    for (const TCodeRecord &record : table)
        rows.append(rowOf(record));
    return rows;
}

// TCodeRecord's member order is market, code, code2, simcode, name, as failedLookupEmptiesOnlyCode
// shows, so the market is the first two characters of code, code2 repeats code, and the second
// argument becomes simcode: record("SH600000","600000","x") prints
// "SH|SH600000|600000|SH600000|x".
TCodeRecord record(const QString &code, const QString &simcode, const QString &name)
{
    return {code.left(2), code, code, simcode, name};
}

// count records whose code starts with "SH6", then gap records that do not match, then more
// records that match again.
TarrayRecord runTable(int count, int gap, int more)
{
    TarrayRecord table;
    for (int i = 0; i < count + gap + more; ++i) {
        const bool matching = i < count || i >= count + gap;
        // Pads the index to four digits so codes stay eight characters long: index 7 gives
        // SH600007 with simcode 600007, or SZ000007 for a non-matching row.
        const QString number = QString::number(i).rightJustified(4, u'0');
        table.append(matching ? record(QStringLiteral("SH60") + number, QStringLiteral("60") + number, QStringLiteral("甲"))
                              : record(QStringLiteral("SZ00") + number, QStringLiteral("00") + number, QStringLiteral("乙")));
    }
    return table;
}

// Builds the search result format for an inclusive range, each index followed by "|": indices(0,2)
// is "0|1|2|".
QString indices(int from, int to)
{
    QString text;
    for (int i = from; i <= to; ++i)
        text += QString::number(i) + u'|';
    return text;
}

// The main window's stand-in: records each search notification it receives.
class MatchesReceiver : public QObject
{
public:
    // One entry per notification, holding StockMatches() as it stood when the event arrived, in
    // arrival order.
    QStringList received;
    // Stays true only while every notification was handled on the application's main thread.
    bool onMainThread = true;

protected:
    bool event(QEvent *event) override
    {
        // Only WM_STOCKMATCHES is consumed; every other event goes to QObject so the object keeps
        // its normal behaviour.
        if (event->type() == WM_STOCKMATCHES) {
            received.append(StockMatches());
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            return true;
        }
        return QObject::event(event);
    }
};

} // namespace

class TestCodeTable : public QObject
{
    Q_OBJECT
private slots:
    void loading_data();
    void loading();
    void missingOrUnreadableFile();
    void lookupByEachKey_data();
    void lookupByEachKey();
    void failedLookupEmptiesOnlyCode();
    void hongKongLookup();
    void search_data();
    void search();
    void searchStopsAfterEnoughMatches_data();
    void searchStopsAfterEnoughMatches();
    void searchOnItsThreadPostsToMainForm();
    void tooLongKeyPostsNothing();
    void demoTablesUnpackAndLoad();
    void demoRefusesWrongPassword();
};

// Each row gives the raw file bytes, whether the load should report success, and the rows, read
// through rowOf, that the table must hold afterwards.
void TestCodeTable::loading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("rows");

    const QByteArray pufa = Gbk::encode(QStringLiteral("SH|SH600000|600000|PFYH|浦发银行"));
    const QByteArray pingan = Gbk::encode(QStringLiteral("SZ|SZ000001|000001|PAYH|平安银行"));
    const QStringList both{QStringLiteral("SH|SH600000|600000|PFYH|浦发银行"),
                           QStringLiteral("SZ|SZ000001|000001|PAYH|平安银行")};

    QTest::newRow("rows by CR") << pufa + '\r' + pingan << true << both;
    QTest::newRow("rows by CR LF") << pufa + "\r\n" + pingan + "\r\n" << true << both;
    QTest::newRow("rows by LF") << pufa + '\n' + pingan << true << both;
    // Lines that are empty or hold only blanks add no record, so only the two stock rows appear.
    QTest::newRow("blank rows take no index") << "\r\n\r   \r" + pufa + "\r\r\n\r" + pingan + "\r\r" << true << both;
    // Empty fields are skipped and leading blanks trimmed, so the row still reads as market SH,
    // code SH600000 and so on; the sixth field is ignored.
    QTest::newRow("leading blanks skipped, empty field moves up")
        << Gbk::encode(QStringLiteral("SH||  SH600000|600000||PFYH|浦发银行|extra")) << true
        << QStringList{both.first()};
    // One character of this name has a GBK trail byte equal to "|". The loader does not split the
    // row there, so the name arrives whole.
    QTest::newRow("trail byte of a pipe stays in the name")
        << Gbk::encode(QStringLiteral("HK|HKHK0023|0023|DYYH|東亞銀行")) << true
        << QStringList{QStringLiteral("HK|HKHK0023|0023|DYYH|東亞銀行")};
    // Each field is cut to its capacity: market to 2, code to 8, simcode to 6 and code2 to 8
    // characters, and the name to 20 GBK bytes, which is ten Chinese characters here.
    QTest::newRow("long values cut to their capacities")
        << Gbk::encode(QStringLiteral("SHA|SH6000001|6000001|PFYH12345|中国三峡新能源集团股份有限公司")) << true
        << QStringList{QStringLiteral("SH|SH600000|600000|PFYH1234|中国三峡新能源集团股")};
    // "A" takes 1 byte and nine Chinese characters take 18 more. A tenth character would end at
    // byte 21, so it is dropped whole rather than split, which leaves 19 bytes.
    QTest::newRow("long name cut at a whole character")
        << Gbk::encode(QStringLiteral("SH|SH600905|600905|SXNY|A中国三峡新能源集团股份")) << true
        << QStringList{QStringLiteral("SH|SH600905|600905|SXNY|A中国三峡新能源集团")};
    // Without a single stock row the file is no table.
    QTest::newRow("empty file") << QByteArray() << false << QStringList();
    // A line made only of separators still takes a place in the table, as an empty record, yet the
    // load reports failure.
    QTest::newRow("separators only") << QByteArray("||||\r|\r") << false << QStringList{QStringLiteral("||||"), QStringLiteral("||||")};
    // The loader keeps one entry per non-blank line, but here the valid row after the one-field
    // row also comes out empty, and the load fails.
    QTest::newRow("one field") << pufa + "\rSZ\r" + pingan << false
                               << QStringList{both.first(), QStringLiteral("||||"), QStringLiteral("||||")};
    // A row needs all five fields; two, three or four are too few.
    QTest::newRow("two fields") << QByteArray("SZ|SZ000001") << false << QStringList{QStringLiteral("||||")};
    QTest::newRow("three fields") << QByteArray("SZ|SZ000001|000001") << false << QStringList{QStringLiteral("||||")};
    QTest::newRow("four fields") << pufa + "\rSZ|SZ000001|000001|PAYH" << false
                                 << QStringList{both.first(), QStringLiteral("||||")};
}

void TestCodeTable::loading()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    QFETCH(QStringList, rows);

    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("codetable.dat"), content);
    folder.writeFile(QStringLiteral("codetablehk.dat"), content);
    // Seeding a stale row shows that each load replaces the old contents; with an empty file the
    // table ends up empty.
    CodeTable = {record(QStringLiteral("SH000000"), QStringLiteral("000000"), QStringLiteral("old"))};
    QCOMPARE(LoadCodeTable(), loaded);
    QCOMPARE(rowsOf(CodeTable), rows);
    QCOMPARE(LoadHKCodeTable(), loaded);
    QCOMPARE(rowsOf(HKCodeTable), rows);
}

void TestCodeTable::missingOrUnreadableFile()
{
    TempProgramFolder folder;
    // With neither file in the folder, both loads return false and CodeTable loses the row it
    // held.
    CodeTable = {record(QStringLiteral("SH600000"), QStringLiteral("600000"), QStringLiteral("浦发银行"))};
    QVERIFY(!LoadCodeTable());
    QVERIFY(!LoadHKCodeTable());

    QVERIFY(CodeTable.isEmpty());

    // Anything in the file's place that is not a regular file that reads counts as none, and a
    // named pipe without a writer does not keep the load waiting.
    const QByteArray table = Gbk::encode(QStringLiteral("SH|SH600000|600000|PFYH|浦发银行\r"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("codetable.dat")));
    QVERIFY(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("codetablehk.dat"))).constData(), 0600) == 0);
    for (const QString &file : {QStringLiteral("codetable.dat"), QStringLiteral("codetablehk.dat")})
        QVERIFY(!CodeTableFileLoads(folder.file(file)));
    // Both tables are reseeded so that each loader is seen to empty its own table on failure.
    HKCodeTable = CodeTable = {record(QStringLiteral("SH600000"), QStringLiteral("600000"), QStringLiteral("浦发银行"))};
    QVERIFY(!LoadCodeTable());
    QVERIFY(CodeTable.isEmpty());
    QVERIFY(!LoadHKCodeTable());
    QVERIFY(HKCodeTable.isEmpty());

    // A file without read permission (unless the tests run as root, who reads it anyway).
    QVERIFY(QDir(folder.path()).rmdir(QStringLiteral("codetable.dat")));
    folder.writeFile(QStringLiteral("codetable.dat"), table);
    // The same folder with a regular, readable file loads, so the failures above came from the
    // kind of file and not from its content.
    QVERIFY(CodeTableFileLoads(folder.file(QStringLiteral("codetable.dat"))));
    QVERIFY(QFile::setPermissions(folder.file(QStringLiteral("codetable.dat")), QFileDevice::WriteOwner));
    // The probe open decides the expected result, so the test holds whether or not the process can
    // read a file without permission.
    const bool readable = QFile(folder.file(QStringLiteral("codetable.dat"))).open(QIODevice::ReadOnly);
    QCOMPARE(LoadCodeTable(), readable);
    QCOMPARE(CodeTableFileLoads(folder.file(QStringLiteral("codetable.dat"))), readable);
}

// The key names a field and matches without regard to case, while the value must equal the field
// exactly, case included. An unknown key finds nothing. SH000001 and SZ000001 share simcode
// 000001, and the first one in file order is returned.
void TestCodeTable::lookupByEachKey_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found");
    QTest::newRow("code") << QStringLiteral("SZ000001") << QStringLiteral("code") << QStringLiteral("SZ000001");
    QTest::newRow("code in capitals") << QStringLiteral("SZ000001") << QStringLiteral("CODE") << QStringLiteral("SZ000001");
    QTest::newRow("simcode") << QStringLiteral("600036") << QStringLiteral("simcode") << QStringLiteral("SH600036");
    QTest::newRow("code2") << QStringLiteral("ZSYH") << QStringLiteral("Code2") << QStringLiteral("SH600036");
    QTest::newRow("name") << QStringLiteral("平安银行") << QStringLiteral("name") << QStringLiteral("SZ000001");
    QTest::newRow("first of equal simcodes") << QStringLiteral("000001") << QStringLiteral("simcode") << QStringLiteral("SH000001");
    QTest::newRow("letter case of the value counts") << QStringLiteral("sz000001") << QStringLiteral("code") << QString();
    QTest::newRow("prefix is not enough") << QStringLiteral("SH6000") << QStringLiteral("code") << QString();
    QTest::newRow("unknown key") << QStringLiteral("SH") << QStringLiteral("market") << QString();
}

void TestCodeTable::lookupByEachKey()
{
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QString, found);
    TempProgramFolder folder;
    folder.writeFile(QStringLiteral("codetable.dat"),
                     Gbk::encode(QStringLiteral("SH|SH000001|000001|SZZS|上证指数\r"
                                                "SH|SH600036|600036|ZSYH|招商银行\r"
                                                "SZ|SZ000001|000001|PAYH|平安银行\r")));
    QVERIFY(LoadCodeTable());
    TCodeRecord rec;
    FindCode(value, key, rec);
    // After a hit the whole returned record must equal that table row, not just its code.
    QCOMPARE(rec.code, found);
    if (found.isEmpty())
        return;
    const auto it = std::find_if(CodeTable.cbegin(), CodeTable.cend(),
                                 [&](const TCodeRecord &r) { return r.code == found; });
    QCOMPARE(rowOf(rec), rowOf(*it));
}

// A miss, whether from an unknown key or an absent value, clears rec.code and leaves the other
// fields as the caller set them.
void TestCodeTable::failedLookupEmptiesOnlyCode()
{
    CodeTable = {record(QStringLiteral("SH600000"), QStringLiteral("600000"), QStringLiteral("浦发银行"))};
    TCodeRecord rec{QStringLiteral("HK"), QStringLiteral("HKHK0001"), QStringLiteral("CJSY"), QStringLiteral("0001"),
                    QStringLiteral("长江实业")};
    FindCode(QStringLiteral("SH"), QStringLiteral("market"), rec);
    QCOMPARE(rowOf(rec), QStringLiteral("HK||0001|CJSY|长江实业"));
    // Refills code so the second miss can be seen to clear it again.
    rec.code = QStringLiteral("HKHK0001");
    FindCode(QStringLiteral("999999"), QStringLiteral("simcode"), rec);
    QCOMPARE(rowOf(rec), QStringLiteral("HK||0001|CJSY|长江实业"));
}

void TestCodeTable::hongKongLookup()
{
    CodeTable.clear();
    HKCodeTable = {{QStringLiteral("HK"), QStringLiteral("HKHK0001"), QStringLiteral("CJSY"), QStringLiteral("0001"),
                    QStringLiteral("长江实业")},
                   {QStringLiteral("HK"), QStringLiteral("HKHK0023"), QStringLiteral("DYYH"), QStringLiteral("0023"),
                    QStringLiteral("東亞銀行")}};
    TCodeRecord rec;
    FindHKCode(QStringLiteral("0023"), QStringLiteral("simcode"), rec);
    QCOMPARE(rec.name, QStringLiteral("東亞銀行"));
    FindHKCode(QStringLiteral("HKHK0001"), QStringLiteral("code"), rec);
    QCOMPARE(rec.name, QStringLiteral("长江实业"));
    // FindCode searches only CodeTable, which is empty here, so a Hong Kong code is not found and
    // code is cleared.
    FindCode(QStringLiteral("HKHK0001"), QStringLiteral("code"), rec);
    QVERIFY(rec.code.isEmpty());
}

// Results list the indices of matching rows, each followed by "|". A row matches when the key,
// upper-cased, is a prefix of its code, simcode or name. A key longer than eight GBK bytes is not
// searched and yields a null string. A search that finds nothing yields an empty but non-null
// string.
void TestCodeTable::search_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("market");
    QTest::addColumn<QString>("matches");
    // Rows: 0 SH000001 上证指数, 1 SH600000 浦发银行, 2 SH600036 招商银行, 3 sh600519 (stored in
    // lower case), 4 SZ000001 平安银行, 5 SZ300600 東亞銀行, 6 SH601318 中国平安
    QTest::newRow("three digits match simcodes") << QStringLiteral("600") << QStringLiteral("SHSZ") << QStringLiteral("1|2|3|");
    // Row 3 is stored as "sh600519", and the upper-cased key "SH6" is not a prefix of it, so only
    // rows 1, 2 and 6 are listed.
    QTest::newRow("letters upper-cased, stored lower case never matches")
        << QStringLiteral("sh6") << QStringLiteral("SHSZ") << QStringLiteral("1|2|6|");
    // "600" would be found inside row 5's simcode 300600 but is not its prefix, which is why row 5
    // is not among the results of the first row; here SZ3 is a prefix of its code.
    QTest::newRow("code before simcode before name") << QStringLiteral("SZ3") << QStringLiteral("SHSZ") << QStringLiteral("5|");
    QTest::newRow("name by its bytes") << QStringLiteral("中国") << QStringLiteral("SHSZ") << QStringLiteral("6|");
    QTest::newRow("name with a pipe trail byte") << QStringLiteral("東亞") << QStringLiteral("SHSZ") << QStringLiteral("5|");
    QTest::newRow("eight bytes are searched") << QStringLiteral("招商银行") << QStringLiteral("SHSZ") << QStringLiteral("2|");
    QTest::newRow("eight-byte code") << QStringLiteral("sh600000") << QStringLiteral("SHSZ") << QStringLiteral("1|");
    QTest::newRow("field shorter than the key") << QStringLiteral("6000001") << QStringLiteral("SHSZ") << QStringLiteral("");
    QTest::newRow("nothing matches") << QStringLiteral("999") << QStringLiteral("SHSZ") << QStringLiteral("");
    QTest::newRow("empty key matches every row") << QString() << QStringLiteral("SHSZ") << indices(0, 6);
    QTest::newRow("nine bytes are not searched") << QStringLiteral("SH6000001") << QStringLiteral("SHSZ") << QString();
    QTest::newRow("five characters of nine bytes") << QStringLiteral("招商银行A") << QStringLiteral("SHSZ") << QString();
    QTest::newRow("hong kong table") << QStringLiteral("0") << QStringLiteral("HK") << QStringLiteral("0|");
    // Market names are compared case-sensitively, so "shsz" selects no table and gives an empty,
    // non-null result.
    QTest::newRow("unknown market searches nothing") << QStringLiteral("600") << QStringLiteral("shsz") << QStringLiteral("");
}

void TestCodeTable::search()
{
    QFETCH(QString, key);
    QFETCH(QString, market);
    QFETCH(QString, matches);
    CodeTable = {record(QStringLiteral("SH000001"), QStringLiteral("000001"), QStringLiteral("上证指数")),
                 record(QStringLiteral("SH600000"), QStringLiteral("600000"), QStringLiteral("浦发银行")),
                 record(QStringLiteral("SH600036"), QStringLiteral("600036"), QStringLiteral("招商银行")),
                 record(QStringLiteral("sh600519"), QStringLiteral("600519"), QStringLiteral("sh")),
                 record(QStringLiteral("SZ000001"), QStringLiteral("000001"), QStringLiteral("平安银行")),
                 record(QStringLiteral("SZ300600"), QStringLiteral("300600"), QStringLiteral("東亞銀行")),
                 record(QStringLiteral("SH601318"), QStringLiteral("601318"), QStringLiteral("中国平安"))};
    HKCodeTable = {{QStringLiteral("HK"), QStringLiteral("HKHK0001"), QStringLiteral("CJSY"), QStringLiteral("0001"),
                    QStringLiteral("长江实业")}};
    const QString result = TGetCodeThread::Search(key, market);
    QCOMPARE(result, matches);
    // QCOMPARE treats null and empty strings as equal, so this line tells a key that was too long
    // to search apart from a search that matched nothing.
    QCOMPARE(result.isNull(), matches.isNull());
}

// Once at least 31 matches have accumulated, the first non-matching row ends the search. With 30
// matches the gap does not stop it, so rows 31 to 35 are also listed; with 31 or 40 it does.
void TestCodeTable::searchStopsAfterEnoughMatches_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("more");
    QTest::addColumn<QString>("matches");
    QTest::newRow("40 consecutive matches") << 40 << 10 << 0 << indices(0, 39);
    QTest::newRow("31, a gap, 5 more") << 31 << 1 << 5 << indices(0, 30);
    QTest::newRow("30, a gap, 5 more") << 30 << 1 << 5 << indices(0, 29) + indices(31, 35);
}

void TestCodeTable::searchStopsAfterEnoughMatches()
{
    QFETCH(int, count);
    QFETCH(int, gap);
    QFETCH(int, more);
    QFETCH(QString, matches);
    // SearchTable takes the table directly and bypasses the choice by market.
    QCOMPARE(TGetCodeThread::SearchTable(QStringLiteral("SH6"), runTable(count, gap, more)), matches);
}

void TestCodeTable::searchOnItsThreadPostsToMainForm()
{
    // Rows 0 to 39 match "SH6". With 40 matches the gap at rows 40 to 44 ends the search, so rows
    // 45 to 47 are never listed.
    CodeTable = runTable(40, 5, 3);
    MatchesReceiver mainForm;
    setStockMatchesReceiver(&mainForm);
    // Starting from "stale" shows that the thread overwrote StockMatches before it posted.
    SetStockMatches(QStringLiteral("stale"));

    QPointer<TGetCodeThread> thread = new TGetCodeThread(QStringLiteral("sh6"), QStringLiteral("SHSZ"));
    thread->start();
    QTRY_COMPARE(mainForm.received, QStringList{indices(0, 39)});
    QVERIFY(mainForm.onMainThread);
    // The thread deletes itself when it finishes, which clears the QPointer.
    QTRY_VERIFY(thread.isNull());  // it freed itself

    // Several searches at once: each posts once, the last one written is what StockMatches holds.
    for (const QString &key : {QStringLiteral("SZ0"), QStringLiteral("600000"), QStringLiteral("XYZ")})
        (new TGetCodeThread(key, QStringLiteral("SHSZ")))->start();
    QTRY_COMPARE(mainForm.received.size(), 4);
    // "SZ0" matches rows 40 to 44 (SZ000040 to SZ000044), "600000" is the simcode of row 0, and
    // "XYZ" matches nothing. The threads run in no fixed order, so any one of the three can be the
    // last stored.
    const QStringList possible{indices(40, 44), QStringLiteral("0|"), QString()};
    QVERIFY(possible.contains(StockMatches()));
    setStockMatchesReceiver(nullptr);
}

void TestCodeTable::tooLongKeyPostsNothing()
{
    CodeTable = runTable(3, 0, 0);
    MatchesReceiver mainForm;
    setStockMatchesReceiver(&mainForm);
    SetStockMatches(QStringLiteral("0|"));
    QPointer<TGetCodeThread> thread = new TGetCodeThread(QStringLiteral("SH6000001"), QStringLiteral("SHSZ"));
    thread->start();
    QTRY_VERIFY(thread.isNull());
    // Delivers any event already posted before checking that none arrived.
    QCoreApplication::processEvents();
    QVERIFY(mainForm.received.isEmpty());
    QCOMPARE(StockMatches(), QStringLiteral("0|"));

    // A key of eight bytes is searched and posted.
    (new TGetCodeThread(QStringLiteral("SH600000"), QStringLiteral("SHSZ")))->start();
    // Row 0's code is SH600000, and the list holds exactly this one entry, so the longer key
    // posted nothing even later.
    QTRY_COMPARE(mainForm.received, QStringList{QStringLiteral("0|")});
    setStockMatchesReceiver(nullptr);
}

void TestCodeTable::demoTablesUnpackAndLoad()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    // Points the program folder at the demo service so that CallSoap sends its requests there.
    TempProgramFolder folder(demo.baseUrl());

    for (const QString &type : {QStringLiteral("stock"), QStringLiteral("hkstock")}) {
        const QString reply = CallSoap(QStringLiteral("getstocklist4type"),
                                       {QStringLiteral("demo"), QStringLiteral("stock888"), type});
        QVERIFY(!reply.isEmpty());
        // The reply is Base64 text of a zlib stream. Unpacked, it gives the GBK bytes that the
        // loader reads and that UnpackReply decodes to the same text.
        const QByteArray plain = ZipString(reply.toLatin1(), false);
        QCOMPARE(Gbk::decode(plain), UnpackReply(reply));
        folder.writeFile(type == QLatin1String("stock") ? QStringLiteral("codetable.dat") : QStringLiteral("codetablehk.dat"),
                         plain);
    }
    QVERIFY(LoadCodeTable());
    QVERIFY(LoadHKCodeTable());
    QVERIFY(CodeTable.size() >= 3000);
    QCOMPARE(HKCodeTable.size(), 500);

    const QList<QPair<QString, QString>> known{
        {QStringLiteral("SH000001"), QStringLiteral("上证指数")}, {QStringLiteral("SZ399001"), QStringLiteral("深证成指")},
        {QStringLiteral("SZ399300"), QStringLiteral("沪深300")},  {QStringLiteral("SH600000"), QStringLiteral("浦发银行")},
        {QStringLiteral("SH600036"), QStringLiteral("招商银行")}, {QStringLiteral("SZ000001"), QStringLiteral("平安银行")}};
    for (const auto &[code, name] : known) {
        TCodeRecord rec;
        FindCode(code, QStringLiteral("code"), rec);
        QCOMPARE(rec.name, name);
        // The simcode equals the code without its two-letter market prefix, for example SH600000
        // gives 600000.
        QCOMPARE(rec.simcode, code.mid(2));
    }
    TCodeRecord rec;
    FindHKCode(QStringLiteral("0001"), QStringLiteral("simcode"), rec);
    QCOMPARE(rec.code, QStringLiteral("HKHK0001"));
    QCOMPARE(rec.name, QStringLiteral("长江实业"));

    // Every name fits its 20 bytes; some fill them; some hold a trail byte equal to "|".
    int longNames = 0;
    int pipeTrail = 0;
    for (const TarrayRecord *table : {&CodeTable, &HKCodeTable}) {
        for (const TCodeRecord &r : *table) {
            QVERIFY(!r.code.isEmpty());
            const QByteArray name = Gbk::encode(r.name);
            QVERIFY(name.size() <= 20);
            // 19 bytes counts as filling the 20-byte name, since a two-byte character cannot start
            // in the last byte.
            longNames += name.size() >= 19 ? 1 : 0;
            pipeTrail += name.contains('|') ? 1 : 0;
        }
    }
    QVERIFY(longNames > 0);
    QVERIFY(pipeTrail > 0);

    const QStringList matches = TGetCodeThread::Search(QStringLiteral("600"), QStringLiteral("SHSZ")).split(u'|', Qt::SkipEmptyParts);
    // More than 31 matches shows that the cap does not cut a run of consecutive matches short.
    QVERIFY(matches.size() > 31);
    for (const QString &index : matches)
        QVERIFY(CodeTable.at(index.toInt()).simcode.startsWith(QLatin1String("600")));
}

void TestCodeTable::demoRefusesWrongPassword()
{
    DemoService demo;
    QVERIFY(demo.isRunning());
    TempProgramFolder folder(demo.baseUrl());
    const QString reply = CallSoap(QStringLiteral("getstocklist4type"),
                                   {QStringLiteral("demo"), QStringLiteral("wrong"), QStringLiteral("stock")});
    // A refused call answers with a first line of "FAIL" and more text after it.
    QVERIFY(reply.startsWith(QLatin1String("FAIL\r")));
    QVERIFY(reply.size() > 5);
}

QTEST_MAIN(TestCodeTable)
#include "tst_CodeTable.moc"
