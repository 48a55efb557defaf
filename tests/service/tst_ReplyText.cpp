/*
 * Checks the service layer's reply-text helpers through data-driven Qt tests. The areas covered
 * are splitting replies into lines, fields and values with their quote and blank rules, plain line
 * splitting, a bound on line count, length-bounded text, case-insensitive status matching, which
 * service operations the request thread dispatches, and how SOAP actions are named. Each _data
 * slot builds a table of rows, and QTest runs the slot of the same name once per row; that slot
 * fetches the columns by name and compares. The split test also checks each dedicated splitter
 * against SplitText for the one separator that splitter covers.
 */
#include "platform/Gbk.h"
#include "service/ReplyText.h"
#include "service/appserver.h"

#include <QTest>

class TestReplyText : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void doubleByteTrailEqualToSeparatorStaysInItsField();
    void plainLines_data();
    void plainLines();
    void firstLinesOnly_data();
    void firstLinesOnly();
    void boundedText_data();
    void boundedText();
    void status_data();
    void status();
    void dispatch();
    void registration();
};

void TestReplyText::split_data()
{
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Only a carriage return is passed as the line separator, yet these rows expect a lone LF to
    // end a line too and empty lines to vanish.
    const QString cr = QStringLiteral("\r");
    QTest::newRow("fail and message") << cr << QStringLiteral("FAIL\r\nwrong password")
                                      << QStringList{"FAIL", "wrong password"};
    QTest::newRow("empty line and blanks before message")
        << cr << QStringLiteral("FAIL\r\n\r\n  wrong password") << QStringList{"FAIL", "wrong password"};
    QTest::newRow("LF alone separates lines") << cr << QStringLiteral("OK\na\n\nb\r") << QStringList{"OK", "a", "b"};
    // Empty fields are dropped rather than kept as empty strings, so later fields move to earlier
    // indexes: "a||b|" gives two items, not four.
    QTest::newRow("empty field shifts the rest") << "|" << QStringLiteral("a||b|") << QStringList{"a", "b"};
    QTest::newRow("separator at the start") << "|" << QStringLiteral("|a") << QStringList{"a"};
    // Blanks are skipped only at the start of a field and never at its end, so "a | b " gives "a "
    // and "b ".
    QTest::newRow("blank before separator stays, after it is skipped")
        << "|" << QStringLiteral("a | b ") << QStringList{"a ", "b "};
    QTest::newRow("CR ends a field") << "|" << QStringLiteral("a|b\rc|d") << QStringList{"a", "b", "c", "d"};
    // Quotes stay in the field text; they only stop the separators inside them from splitting the
    // field.
    QTest::newRow("double quotes keep separators") << "|" << QStringLiteral("\"a|b\"|c")
                                                   << QStringList{"\"a|b\"", "c"};
    // Only the quote character that opened a run can close it, so a double quote inside single
    // quotes is ordinary text.
    QTest::newRow("other quote inside has no effect") << "|" << QStringLiteral("'a\"b|c'|d")
                                                      << QStringList{"'a\"b|c'", "d"};
    QTest::newRow("quote inside a field") << "|" << QStringLiteral("x'y|z'w|v") << QStringList{"x'y|z'w", "v"};
    // With no closing quote, everything to the end, separators and line ends included, lands in a
    // single field.
    QTest::newRow("unclosed quote runs to the end") << "|" << QStringLiteral("a|O'Neil|b\r\nc|d")
                                                    << QStringList{"a", "O'Neil|b\r\nc|d"};
    // Text of nothing but blanks, separators and line ends yields no items at all.
    QTest::newRow("only blanks") << "|" << QStringLiteral("  |  \r\n ") << QStringList{};
    QTest::newRow("empty text") << "|" << QString() << QStringList{};
    QTest::newRow("rows") << "^" << QStringLiteral("1,2^^3,4^") << QStringList{"1,2", "3,4"};
    // Non-ASCII text passes through unchanged, and the empty value between the two commas is
    // dropped like any empty field.
    QTest::newRow("values") << "," << QStringLiteral("上证指数,3000.5,,1") << QStringList{"上证指数", "3000.5", "1"};
}

void TestReplyText::split()
{
    QFETCH(QString, separators);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The list starts with one item so the test proves that SplitText appends to what the caller
    // passes instead of clearing it.
    QStringList items{QStringLiteral("kept")};
    SplitText(separators, text, items);
    QCOMPARE(items, QStringList{QStringLiteral("kept")} + expected);

    // Each wrapper is checked only against the separator it stands for; the "^" rows have no
    // wrapper and are checked through SplitText alone.
    if (separators == QLatin1String("\r"))
        QCOMPARE(SplitLines(text), expected);
    else if (separators == QLatin1String("|"))
        QCOMPARE(SplitFields(text), expected);
    else if (separators == QLatin1String(","))
        QCOMPARE(SplitValues(text), expected);
}

void TestReplyText::doubleByteTrailEqualToSeparatorStaysInItsField()
{
    // 0x81 0x7C and 0xD5 0x7C are single characters whose trail byte is the code of "|".
    const QByteArray bytes("SH600000|\x81\x7c\xd5\x7c\xb9\xc9\xb7\xdd|end\r\nnext");
    // Decoding first turns each two-byte pair into one character, so the splitter never sees a
    // trail byte as "|"; re-encoding field 1 must then give back the exact input bytes.
    const QString text = Gbk::decode(bytes);
    const QStringList lines = SplitLines(text);
    // The text holds two lines: everything up to CR LF, then "next".
    QCOMPARE(lines.size(), 2);
    const QStringList fields = SplitFields(lines.first());
    // The three fields are the code, the double-byte text and "end"; if a trail byte split the
    // field, there would be more.
    QCOMPARE(fields.size(), 3);
    QCOMPARE(Gbk::encode(fields.at(1)), QByteArray("\x81\x7c\xd5\x7c\xb9\xc9\xb7\xdd"));
}

void TestReplyText::plainLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CR LF") << QStringLiteral("OK\r\nchanged") << QStringList{"OK", "changed"};
    // Unlike SplitLines, this keeps empty lines. CR LF counts as one line end, while a lone CR or
    // a lone LF each end a line: "a\r\r\nb\n\nc" gives a, empty, b, empty, c.
    QTest::newRow("empty lines kept") << QStringLiteral("a\r\r\nb\n\nc") << QStringList{"a", "", "b", "", "c"};
    QTest::newRow("blanks and quotes kept") << QStringLiteral(" 'a|b\r\n c") << QStringList{" 'a|b", " c"};
    // A line end at the very end of the text adds no empty trailing item.
    QTest::newRow("final line end adds nothing") << QStringLiteral("a\r\n") << QStringList{"a"};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestReplyText::plainLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitPlainLines(text), expected);
}

void TestReplyText::firstLinesOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("expected");

    // Empty lines are no lines: the bound counts the lines a reader gets.
    QTest::newRow("cut after the bound") << QStringLiteral("OK\r\n\r\na\rb\rc") << 3 << QStringList{"OK", "a", "b"};
    QTest::newRow("fewer lines than the bound") << QStringLiteral("OK\ra") << 7 << QStringList{"OK", "a"};
    // A line end inside quotes does not end the line, so the first line holds the CR and a bound
    // of one stops after it.
    QTest::newRow("a quoted line end stays inside its line")
        << QStringLiteral("'a\rb'\rc") << 1 << QStringList{"'a\rb'"};
    // A bound of zero gives an empty list even when the text has lines.
    QTest::newRow("no lines wanted") << QStringLiteral("OK") << 0 << QStringList{};
}

void TestReplyText::firstLinesOnly()
{
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitLines(text, maxLines), expected);
    // The bounded call must equal the full split cut to its first maxLines items, so the bound
    // changes how much is returned, never how lines are split.
    QCOMPARE(SplitLines(text, maxLines), SplitLines(text).mid(0, maxLines));
}

void TestReplyText::boundedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // U+2026 is a single character, so the ellipsis takes exactly one place of the bound.
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short enough") << QStringLiteral("abc") << 3 << QStringLiteral("abc");
    // maxLength counts the mark itself: with 4, three letters plus the ellipsis fill it.
    QTest::newRow("cut, the mark in the last place") << QStringLiteral("abcdef") << 4 << QStringLiteral("abc") + ellipsis;
    // "a😀b" is a, a surrogate pair, b: the cut falls inside the pair, which goes whole.
    QTest::newRow("never half a surrogate pair")
        << QString::fromUtf8("a😀bc") << 3 << QStringLiteral("a") + ellipsis;
    // With no room at all, the result is an empty string, without even the mark.
    QTest::newRow("no room at all") << QStringLiteral("abc") << 0 << QString();
}

void TestReplyText::boundedText()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(BoundedText(text, maxLength), expected);
}

void TestReplyText::status_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("matches");
    QTest::newRow("OK") << "OK" << "OK" << true;
    // Case is ignored on the line side, so any mix of upper and lower case matches the upper-case
    // status.
    QTest::newRow("Ok") << "Ok" << "OK" << true;
    QTest::newRow("ok") << "ok" << "OK" << true;
    QTest::newRow("fail") << "fail" << "FAIL" << true;
    QTest::newRow("query") << "Query" << "QUERY" << true;
    // The line is not trimmed, so a trailing blank makes it no match.
    QTest::newRow("trailing blank") << "OK " << "OK" << false;
    QTest::newRow("other status") << "FAIL" << "OK" << false;
    QTest::newRow("empty") << "" << "OK" << false;
}

void TestReplyText::status()
{
    QFETCH(QString, line);
    QFETCH(QString, status);
    QFETCH(bool, matches);
    QCOMPARE(IsStatus(line, status), matches);
}

// The table itself is checked against the service's description in tst_ServiceInterface;
// here, which of its operations the request thread runs, and how names are matched.
void TestReplyText::dispatch()
{
    QVERIFY(FindDispatchedOperation(QStringLiteral("GetContentList2")));
    // Lookup ignores case, and the entry it returns carries the name in the table's own spelling.
    QCOMPARE(FindDispatchedOperation(QStringLiteral("LOGIN"))->name, QStringLiteral("login"));
    // Declared by the service, but unknown to the request thread.
    QVERIFY(!FindDispatchedOperation(QStringLiteral("getver")));
    // Only whole names match; a misspelling or an empty name finds nothing.
    QVERIFY(!FindDispatchedOperation(QStringLiteral("logn")));
    QVERIFY(!FindDispatchedOperation(QString()));
    // Any entry in the interface table other than getver that the request thread cannot find fails
    // this loop, and so does a getver that it does find.
    for (const TServiceOperation &operation : ServiceInterface())
        QCOMPARE(FindDispatchedOperation(operation.name) != nullptr, operation.name != QLatin1String("getver"));
}

void TestReplyText::registration()
{
    // The action for an operation is the namespace, a hash sign, then the operation name.
    QCOMPARE(ServiceNamespace(), QStringLiteral("urn:Plindor"));
    QCOMPARE(SoapActionFor(QStringLiteral("login")), QStringLiteral("urn:Plindor#login"));
}

// Supplies main with a QCoreApplication and no GUI, then runs every private slot in declaration
// order.
QTEST_GUILESS_MAIN(TestReplyText)
#include "tst_ReplyText.moc"
