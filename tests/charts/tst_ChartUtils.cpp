/*
 * Checks the chart helpers: value formatting, font lookup and cell text, decimal-split layouts,
 * scale levels, labels and lines, moving-average and RSI series, price-step rounding, value-to-row
 * mapping, font fitting and XOR text boxes. Drawing tests paint through a TCanvas wrapped around a
 * QPainter onto a black RGB32 image, then count lit rows or columns or compare whole images, so
 * they check the picture rather than the calls made. Some helpers read global switches such as
 * DecimalUnderline, and tests that change one save it first and put it back after drawing.
 * initTestCase installs the font mapping before any font lookup runs.
 */
#include "charts/fUtils.h"
#include "desktop/FontMapping.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <limits>

namespace {

// Fed to several data rows to show that a not-a-number input is handled as 0.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Rows of the image that hold any pixel other than black.
int markedRows(const QImage &image)
{
    // Each row counts once however many pixels it lights, so a full-width horizontal line adds
    // exactly 1; scaleLinesDrawOnePerLevel relies on this to count lines.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                ++rows;
                // Leaving the inner loop at the first lit pixel is what keeps a row from being
                // counted more than once.
                break;
            }
        }
    }
    return rows;
}

// Columns of the image that hold any pixel other than black.
int markedColumns(const QImage &image)
{
    // Used as a width measure for drawn labels: a wider label lights more columns.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// True when some row of the area is lit over at least 90 % of its width (an underline).
bool hasUnderline(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int lit = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            lit += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
        // Integer form of the 90 % test: in a 20-pixel-wide area a row with 18 lit pixels gives
        // 180 >= 180 and counts, while 17 lit pixels gives 170 and does not.
        if (lit * 10 >= area.width() * 9)
            return true;
    }
    return false;
}

} // namespace

// QTest runs these private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TestChartUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formatValue_data();
    void formatValue();
    void fontsAndCellText();
    void cellTextLeavesTheFontAsFound_data();
    void cellTextLeavesTheFontAsFound();
    void decimalLayouts();
    void threePassDecimalsUnderlineOnlyTheDecimals();
    void scaleLabels();
    void movingAverage_data();
    void movingAverage();
    void rsiLine_data();
    void rsiLine();
    void roundToPriceStep_data();
    void roundToPriceStep();
    void scaleLevels();
    void scaleLinesDrawOnePerLevel_data();
    void scaleLinesDrawOnePerLevel();
    void valueToY_data();
    void valueToY();
    void fitFontHeight();
    void xorBoxDrawnTwiceRestoresThePicture_data();
    void xorBoxDrawnTwiceRestoresThePicture();
};

void TestChartUtils::initTestCase()
{
    FontMapping::install();   // as the client's start does
    // ColorFromTColor reads the low byte as red, so 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33.
    QCOMPARE(LineColors[0], clYellow);
    QCOMPARE(LineColors[5], clSilver);
    QCOMPARE(ColorFromTColor(clRed), QColor(255, 0, 0));
    QCOMPARE(ColorFromTColor(0x00336699), QColor(0x99, 0x66, 0x33));
    // Later tests rely on these defaults, above all DecimalUnderline starting out false.
    QVERIFY(ShowAverage && ShowTimeAxis && ShowGrid && !DecimalUnderline);
}

void TestChartUtils::formatValue_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("showZero");
    QTest::addColumn<bool>("plusSign");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // These rows show that zero is blank unless showZero is set, and that zero never takes a plus
    // sign even when plusSign is set.
    QTest::newRow("zero hidden") << 2 << false << true << 0.0 << "";
    QTest::newRow("zero shown") << 2 << true << false << 0.0 << "0.00";
    QTest::newRow("zero never signed") << 2 << true << true << 0.0 << "0.00";
    QTest::newRow("plus") << 2 << false << true << 1.5 << "+1.50";
    QTest::newRow("minus") << 2 << false << true << -1.5 << "-1.50";
    QTest::newRow("no plus asked") << 2 << false << false << 1.5 << "1.50";
    // No grouping separators, and the value is cut to the requested decimals: 1234567.891 becomes
    // "1234567.89".
    QTest::newRow("no thousands separator") << 2 << false << false << 1234567.891 << "1234567.89";
    QTest::newRow("no decimals") << 0 << false << false << 1234.4 << "1234";
    QTest::newRow("not a number is 0") << 2 << true << true << double(NaN) << "0.00";
    // Infinity is treated like zero, so with showZero false it gives an empty string.
    QTest::newRow("infinity is 0") << 2 << false << true << std::numeric_limits<double>::infinity() << "";
}

void TestChartUtils::formatValue()
{
    QFETCH(int, decimals);
    QFETCH(bool, showZero);
    QFETCH(bool, plusSign);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatValue(decimals, showZero, plusSign, value), text);
}

void TestChartUtils::fontsAndCellText()
{
    // The code's font names resolve to installed fonts of the right script.
    QCOMPARE(QFontInfo(FontForHeight(TextFonts[0], 16)).family(), QStringLiteral("WenQuanYi Micro Hei"));
    // The second font name must resolve to a different family from the first.
    QVERIFY(QFontInfo(FontForHeight(TextFonts[1], 16)).family() != QStringLiteral("WenQuanYi Micro Hei"));
    for (const int height : {12, 16, 20}) {
        // For each requested height the line height must lie between height - 2 and height; a
        // height of 16 accepts line heights from 14 to 16.
        const int lineHeight = QFontMetrics(FontForHeight(TextFonts[1], height)).height();
        QVERIFY2(lineHeight <= height && lineHeight >= height - 2, qPrintable(QString::number(lineHeight)));
    }


    // A single wide character is enough to make text double-byte, while digits, the point and the
    // percent sign are not.
    QVERIFY(IsDoubleByteText(QStringLiteral("a中")));
    QVERIFY(!IsDoubleByteText(QStringLiteral("12.5%")));
    // The rows show the first argument choosing 0 left, 1 right, 7 centre, and the second 0 top, 1
    // vertical centre, 2 bottom; DT_SINGLELINE is always included.
    QCOMPARE(TextFlags(0, 0), unsigned(DT_SINGLELINE | DT_LEFT | DT_TOP));
    QCOMPARE(TextFlags(1, 2), unsigned(DT_SINGLELINE | DT_RIGHT | DT_BOTTOM));
    QCOMPARE(TextFlags(7, 1), unsigned(DT_SINGLELINE | DT_CENTER | DT_VCENTER));
}

void TestChartUtils::cellTextLeavesTheFontAsFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalUnderline");
    QTest::addColumn<QString>("drawnIn");   // the font the cell's text takes; empty: the decimal style

    // Double-byte text stays in the double-byte font named in the row even when DecimalUnderline
    // is on; single-byte text switches to the bold decimal style only when it is on.
    QTest::newRow("double-byte text") << QStringLiteral("浦发银行") << false << QStringLiteral("宋体");
    QTest::newRow("double-byte text never takes the decimal style") << QStringLiteral("浦发银行") << true
                                                                    << QStringLiteral("宋体");
    QTest::newRow("number") << QStringLiteral("3.14") << false << QStringLiteral("ARIAL");
    QTest::newRow("arrow counts as single-byte") << QStringLiteral("↑") << false << QStringLiteral("ARIAL");
    QTest::newRow("number in the bold decimal style") << QStringLiteral("3.14") << true << QString();
    QTest::newRow("percent in the bold decimal style") << QStringLiteral("-2.50%") << true << QString();
}

void TestChartUtils::cellTextLeavesTheFontAsFound()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalUnderline);
    QFETCH(QString, drawnIn);
    // The cell takes the top 24 rows and the caller's next text the 24 rows below, so the image
    // shows both the cell text and whatever is drawn after it.
    const QRect cell(0, 0, 120, 24);
    const QRect next(0, 24, 120, 24);
    // Paints one full picture: a fresh black 120x48 image, an aqua ARIAL 16 canvas font, the given
    // cell-text drawing, a check that every font field is back as found, then "10.25" in the lower
    // band. If any font field were left changed, the lower band would come out different.
    auto draw = [&](QImage &image, const std::function<void(TCanvas &)> &cellText) {
        image = QImage(120, 48, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.Font.Name = QStringLiteral("ARIAL");
        canvas.Font.Height = 16;
        canvas.Font.Color = clAqua;
        canvas.Brush.Color = clBlack;
        const TFont found = canvas.Font;
        cellText(canvas);
        // A failing QCOMPARE returns only from this lambda, not from the test, which is why the
        // caller checks QTest::currentTestFailed afterwards.
        QCOMPARE(canvas.Font.Name, found.Name);
        QCOMPARE(canvas.Font.Height, found.Height);
        QCOMPARE(canvas.Font.Color, found.Color);
        QCOMPARE(canvas.Font.Bold, found.Bold);
        QCOMPARE(canvas.Font.Underline, found.Underline);
        // What the caller draws next is drawn in its own font.
        canvas.DrawText(next, QStringLiteral("10.25"), TextFlags(0, 1));
    };

    // The global is put back straight after drawing, before the failure check can return, so no
    // later test sees the changed value.
    const bool oldUnderline = DecimalUnderline;
    DecimalUnderline = decimalUnderline;
    QImage drawn;
    draw(drawn, [&](TCanvas &canvas) { DrawCellText(canvas, cell, text, clRed, clBlack, 2, 1, false); });
    DecimalUnderline = oldUnderline;
    if (QTest::currentTestFailed())
        return;

    // The same picture drawn by hand: the cell's text in the font it takes, then the caller's.
    QImage expected;
    // The expected picture is drawn by hand: red text, either bold with DrawDecimalsCentered or
    // the row's font with DrawText, then the font saved at the start is restored so the lower band
    // is drawn the same way.
    draw(expected, [&](TCanvas &canvas) {
        const TFont found = canvas.Font;
        canvas.Font.Color = clRed;
        if (drawnIn.isEmpty()) {
            canvas.Font.Bold = true;
            DrawDecimalsCentered(canvas, cell, text, clRed, clBlack, 2, 1);
        } else {
            canvas.Font.Name = drawnIn;
            canvas.DrawText(cell, text, TextFlags(2, 1));
        }
        canvas.Font = found;
    });
    // A pixel-for-pixel comparison covers both bands of the image.
    QCOMPARE(drawn, expected);
}

void TestChartUtils::decimalLayouts()
{
    // The image only gives the painter a device for measuring text; nothing is drawn into it or
    // read back.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(painter);
    // The widths are measured at the heights the layout uses: bold 20 for the integer part and 18
    // for the decimal and percent parts. Height 20 is set again afterwards, since the layouts are
    // called at that height.
    canvas.Font.Height = 20;
    canvas.Font.Bold = true;
    // Rect takes left, top, right and bottom, which is why each expected part's right edge is the
    // next part's left edge.
    const QRect cell = Rect(10, 0, 110, 24);
    const int integerWidth = canvas.TextWidth(QStringLiteral("12"));
    canvas.Font.Height = 18;
    const int decimalsWidth = canvas.TextWidth(QStringLiteral("34"));
    const int percentWidth = canvas.TextWidth(QStringLiteral("%"));
    const int withPercentWidth = canvas.TextWidth(QStringLiteral("34%"));
    canvas.Font.Height = 20;

    // In the left layout the integer part starts at the left edge, the decimals follow it with a
    // bottom at 21 instead of 24, and the percent part runs on to the cell's right edge.
    TDecimalLayout left = LayoutDecimalsLeft(canvas, cell, QStringLiteral("12.34%"));
    QCOMPARE(left.IntegerPart, QStringLiteral("12"));
    QCOMPARE(left.DecimalPart, QStringLiteral("34"));
    QCOMPARE(left.PercentPart, QStringLiteral("%"));
    QCOMPARE(left.SmallHeight, 18);
    QCOMPARE(left.IntegerRect, Rect(10, 0, 10 + integerWidth, 24));
    QCOMPARE(left.DecimalRect, Rect(10 + integerWidth, 0, 10 + integerWidth + decimalsWidth, 21));
    QCOMPARE(left.PercentRect, Rect(10 + integerWidth + decimalsWidth, 0, 110, 24));
    // The layout may change the height while it measures, but it must leave the caller's height of
    // 20 in place.
    QCOMPARE(canvas.Font.Height, 20);

    // A lone "%" after the point is the decimal part.
    TDecimalLayout lone = LayoutDecimalsLeft(canvas, cell, QStringLiteral("5.%"));
    QCOMPARE(lone.DecimalPart, QStringLiteral("%"));
    QVERIFY(lone.PercentPart.isEmpty());

    // The right layout measures "34%" as one run back from the right edge, puts the percent part
    // last, and gives the integer part whatever remains on the left.
    TDecimalLayout right = LayoutDecimalsRight(canvas, cell, QStringLiteral("12.34%"));
    QCOMPARE(right.DecimalRect, Rect(110 - withPercentWidth, 0, 110 - percentWidth, 21));
    QCOMPARE(right.PercentRect, Rect(110 - percentWidth, 0, 110, 24));
    QCOMPARE(right.IntegerRect, Rect(10, 0, 110 - withPercentWidth, 24));

    // Centred: the cell is split in proportion to the characters, 1 : 2 for "3.14".
    TDecimalLayout centred = LayoutDecimalsCentered(canvas, Rect(0, 0, 100, 24), QStringLiteral("3.14"));
    // For one integer character and two decimals, 100 pixels split 1 : 2 gives 33.3, which becomes
    // 33.
    QCOMPARE(centred.IntegerRect, Rect(0, 0, 33, 24));
    QCOMPARE(centred.DecimalRect, Rect(33, 0, 100, 21));
    // 10 : 30 of 50 pixels is 12.5, which rounds to the even 12.
    TDecimalLayout even = LayoutDecimalsCentered(canvas, Rect(0, 0, 50, 24), QStringLiteral("1.234"));
    QCOMPARE(even.IntegerRect.width(), 12);
}

void TestChartUtils::threePassDecimalsUnderlineOnlyTheDecimals()
{
    // The global is saved before being switched on, and it is put back once the painter block has
    // ended.
    const bool oldUnderline = DecimalUnderline;
    DecimalUnderline = true;
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect cell(0, 0, 120, 30);
    TDecimalLayout layout;
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        canvas.Font.Height = 22;
        // The 0 and 1 passed here decide where the text sits; the layout computed just after must
        // use the same bold font to find the same part rectangles.
        DrawCellText(canvas, cell, QStringLiteral("12.34%"), clWhite, clBlack, 0, 1, false);
        canvas.Font.Bold = true;
        layout = LayoutDecimalsLeft(canvas, cell, QStringLiteral("12.34%"));
    }
    DecimalUnderline = oldUnderline;
    // Narrows a rectangle to the columns that hold ink. If a rectangle has no ink, first stays -1
    // and the result starts at -1, which the next check catches.
    const auto textColumns = [&](const QRect &rect) {
        int first = -1;
        int last = -1;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return QRect(first, rect.top(), last - first + 1, rect.height());
    };
    const QRect integerInk = textColumns(layout.IntegerRect);
    const QRect decimalInk = textColumns(layout.DecimalRect);
    QVERIFY(integerInk.left() >= 0 && decimalInk.left() >= 0);
    // The decimal ink, trimmed by a column on each side, must contain a row that is lit almost all
    // the way across, while neither the integer ink nor the percent ink may contain one.
    QVERIFY(hasUnderline(image, decimalInk.adjusted(1, 0, -1, 0)));
    QVERIFY(!hasUnderline(image, integerInk));
    QVERIFY(!hasUnderline(image, textColumns(layout.PercentRect)));
    // The point itself is not drawn: nothing lit between the integer and decimal ink.
    QVERIFY(decimalInk.left() > integerInk.right());
}

void TestChartUtils::scaleLabels()
{
    // Draws one label for the given level into a 60x200 pane and returns how many columns it
    // lights.
    const auto labelColumns = [](float high, float level) {
        QImage image(60, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawScaleLabels(canvas, QRect(0, 0, 60, 200), MakeSingleArray({level}), 0, high, 0, 1000);
        painter.end();
        return markedColumns(image);
    };
    // Two decimals up to a high of 1000 ("500.00"), none above ("500").
    const int withDecimals = labelColumns(1000, 500);
    // A high just above 1000 drops the decimals; the margin of 10 columns requires ".00" to make
    // the label noticeably wider.
    const int withoutDecimals = labelColumns(1000.5f, 500);
    QVERIFY(withoutDecimals > 0);
    QVERIFY2(withDecimals > withoutDecimals + 10,
             qPrintable(QStringLiteral("%1 %2").arg(withDecimals).arg(withoutDecimals)));
    // A label that would reach 2 or more pixels below the pane is skipped.
    QCOMPARE(labelColumns(1000, 0), 0);
    QVERIFY(labelColumns(1000, 50) > 0);
    // Drawing the same label a second time gives exactly the same width.
    QCOMPARE(labelColumns(1000, 500), withDecimals);
    // No levels: nothing drawn.
    QImage image(60, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    TCanvas canvas(painter);
    // An empty level list must leave every pixel black.
    DrawScaleLabels(canvas, QRect(0, 0, 60, 200), {}, 0, 1000, 0, 1000);
    painter.end();
    QCOMPARE(markedColumns(image), 0);
}

void TestChartUtils::movingAverage_data()
{
    QTest::addColumn<TArrayOfSingle>("values");
    QTest::addColumn<int>("period");
    QTest::addColumn<TArrayOfSingle>("expected");
    // Until a full period of values is available, each entry is the mean of the values so far:
    // period 2 over {1, 2, 3, 4} gives 1, then (1+2)/2 = 1.5. In the period 3 row, index 3 is
    // (6+9+0)/3 = 5 and index 4 is (9+0+3)/3 = 4.
    QTest::newRow("period 2") << MakeSingleArray({1, 2, 3, 4}) << 2 << MakeSingleArray({1, 1.5f, 2.5f, 3.5f});
    QTest::newRow("period 3") << MakeSingleArray({3, 6, 9, 0, 3}) << 3 << MakeSingleArray({3, 4.5f, 6, 5, 4});
    QTest::newRow("period longer than input") << MakeSingleArray({2, 4, 9}) << 5 << MakeSingleArray({2, 3, 5});
    // A period of 0 and an empty input both leave the result empty.
    QTest::newRow("period 0") << MakeSingleArray({1, 2}) << 0 << TArrayOfSingle();
    QTest::newRow("empty input") << TArrayOfSingle() << 5 << TArrayOfSingle();
    // NaN adds 0 to the sum: (4+0)/2 = 2, then (0+2)/2 = 1.
    QTest::newRow("not a number counts as 0") << MakeSingleArray({4, NaN, 2, 2}) << 2 << MakeSingleArray({4, 2, 1, 2});
}

void TestChartUtils::movingAverage()
{
    QFETCH(TArrayOfSingle, values);
    QFETCH(int, period);
    QFETCH(TArrayOfSingle, expected);
    // The result starts out longer than any expected array and full of 7s, so the comparison shows
    // it is replaced outright rather than appended to or left partly filled.
    TArrayOfSingle result = MakeSingleArray({7, 7, 7, 7, 7, 7, 7});
    MovingAverage(values, period, result);
    QCOMPARE(result, expected);
}

void TestChartUtils::rsiLine_data()
{
    QTest::addColumn<TArrayOfSingle>("changes");
    QTest::addColumn<int>("period");
    QTest::addColumn<TArrayOfSingle>("expected");
    // With no changes the line starts at 50 and each later value is two thirds of the one before:
    // 50, 33.3, 22.2, 14.8.
    QTest::newRow("no changes") << MakeSingleArray({0, 0, 0, 0}) << 6
                                << MakeSingleArray({50, 100.0f / 3, 200.0f / 9, 400.0f / 27});
    QTest::newRow("up then down") << MakeSingleArray({0, 1, -1}) << 2
                                  << MakeSingleArray({50, 200.0f / 3, 500.0f / 9});
    // A single value and a period of 1 give 0 at every position, and an empty input gives an empty
    // line.
    QTest::newRow("single value") << MakeSingleArray({5}) << 6 << MakeSingleArray({0});
    QTest::newRow("period 1") << MakeSingleArray({0, 1, 2}) << 1 << MakeSingleArray({0, 0, 0});
    QTest::newRow("empty") << TArrayOfSingle() << 6 << TArrayOfSingle();
}

void TestChartUtils::rsiLine()
{
    QFETCH(TArrayOfSingle, changes);
    QFETCH(int, period);
    QFETCH(TArrayOfSingle, expected);
    TArrayOfSingle result = MakeSingleArray({9, 9});
    RsiLine(changes, period, result);
    QCOMPARE(result.size(), expected.size());
    // Thirds and ninths are not exact in float, so each value is compared within 1e-4 instead of
    // exactly.
    for (qsizetype i = 0; i < result.size(); ++i)
        QVERIFY2(qAbs(result[i] - expected[i]) < 1e-4f, qPrintable(QStringLiteral("%1: %2 != %3")
                                                                   .arg(i).arg(result[i]).arg(expected[i])));
}

void TestChartUtils::roundToPriceStep_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");
    // Mode -1 rounds down, 0 to the nearest step and 1 up. The step grows with the price: 0.01
    // below 10, then 0.05, 0.1, 0.5, 1, 5, 10 and 100 at 10000, as the rows show.
    QTest::newRow("12.34 down") << -1 << 12.34f << 12.30f;
    QTest::newRow("12.34 nearest") << 0 << 12.34f << 12.35f;
    QTest::newRow("12.34 up") << 1 << 12.34f << 12.35f;
    QTest::newRow("12.31 down") << -1 << 12.31f << 12.30f;
    QTest::newRow("12.31 nearest") << 0 << 12.31f << 12.30f;
    QTest::newRow("12.31 up") << 1 << 12.31f << 12.35f;
    QTest::newRow("9.996 nearest") << 0 << 9.996f << 10.0f;
    QTest::newRow("9.994 down, step 0.01") << -1 << 9.994f << 9.99f;
    QTest::newRow("10 takes 0.05") << -1 << 10.04f << 10.0f;
    QTest::newRow("50 takes 0.1") << -1 << 50.07f << 50.0f;
    QTest::newRow("100 takes 0.5") << -1 << 100.4f << 100.0f;
    QTest::newRow("500 takes 1") << -1 << 500.9f << 500.0f;
    QTest::newRow("1000 takes 5") << -1 << 1004.0f << 1000.0f;
    QTest::newRow("5000 takes 10") << -1 << 5009.0f << 5000.0f;
    QTest::newRow("9999 takes 10") << -1 << 9999.0f << 9990.0f;
    QTest::newRow("10000 takes 100") << -1 << 10099.0f << 10000.0f;
    // A negative price takes the 0.01 step: -1.234 gives -1.23.
    QTest::newRow("negative takes 0.01") << -1 << -1.234f << -1.23f;
    QTest::newRow("not a number is 0") << 0 << NaN << 0.0f;
}

void TestChartUtils::roundToPriceStep()
{
    QFETCH(int, mode);
    QFETCH(float, value);
    QFETCH(float, expected);
    QCOMPARE(RoundToPriceStep(mode, value), expected);
}

void TestChartUtils::scaleLevels()
{
    // Hints of 2 or less give 3 levels, 4 and 5 give 5, 6 gives 7 and 8 gives 9.
    for (const auto &[hint, count] : {std::pair{-3, 3}, {0, 3}, {1, 3}, {2, 3}, {4, 5}, {5, 5}, {6, 7}, {8, 9}}) {
        // The levels are not returned; they land in the global ScaleLevels, which each call
        // overwrites.
        ComputeScaleLevels(hint, 10, 20, false);
        QCOMPARE(ScaleLevels.size(), count);
    }
    ComputeScaleLevels(4, 10, 20, false);
    // The levels run from high to low in equal steps: (20 - 10) / 4 = 2.5.
    QCOMPARE(ScaleLevels, MakeSingleArray({20, 17.5f, 15, 12.5f, 10}));
    // Upper levels round to the nearest step, lower ones up to the next.
    ComputeScaleLevels(0, 10.02f, 12.34f, true);
    QCOMPARE(ScaleLevels.size(), 3);
    QCOMPARE(ScaleLevels[0], 12.35f);
    QCOMPARE(ScaleLevels[2], 10.05f);
    // Equal high and low: every level is that value.
    ComputeScaleLevels(4, 7, 7, false);
    QCOMPARE(ScaleLevels, MakeSingleArray({7, 7, 7, 7, 7}));
}

void TestChartUtils::scaleLinesDrawOnePerLevel_data()
{
    QTest::addColumn<int>("countHint");
    QTest::addColumn<int>("lines");
    QTest::newRow("hint 0") << 0 << 3;
    QTest::newRow("hint 2") << 2 << 3;
    QTest::newRow("hint 8") << 8 << 9;
}

void TestChartUtils::scaleLinesDrawOnePerLevel()
{
    QFETCH(int, countHint);
    QFETCH(int, lines);
    // A black pane so that each dotted scale line shows up as one lit row.
    QImage image(60, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        TCanvas canvas(painter);
        DrawScaleLines(canvas, QRect(0, 0, 60, 200), countHint, 10, 90, 0, 100, false);
        // The pen is left dotted and in cl3DDkShadow after the call.
        QCOMPARE(canvas.Pen.Style, psDot);
        QCOMPARE(canvas.Pen.Color, cl3DDkShadow);
    }
    // One line is drawn per level, so the number of lit rows matches the level counts that
    // scaleLevels checks.
    QCOMPARE(markedRows(image), lines);
    QCOMPARE(image.pixel(0, 20), qRgb(0, 0, 0));   // lines start one pixel in from the left
}

void TestChartUtils::valueToY_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("min");
    QTest::addColumn<int>("y");
    // The pane's top is row 100 and its height 100: the max maps to 100, the min to 200 and 15 to
    // 150. Values outside the range carry on past it, so 25 gives 50.
    const QRect pane(0, 100, 50, 100);
    QTest::newRow("max at the top") << pane << 20.0f << 20.0f << 10.0f << 100;
    QTest::newRow("min at the bottom") << pane << 10.0f << 20.0f << 10.0f << 200;
    QTest::newRow("middle") << pane << 15.0f << 20.0f << 10.0f << 150;
    QTest::newRow("above the range") << pane << 25.0f << 20.0f << 10.0f << 50;
    // Over a height of 4 with range 0..10: 8.75 gives (10 - 8.75) / 10 * 4 = 0.5, which rounds to
    // 0; 6.25 gives 1.5, which rounds to 2.
    QTest::newRow("half to even down") << QRect(0, 0, 5, 4) << 8.75f << 10.0f << 0.0f << 0;
    QTest::newRow("half to even up") << QRect(0, 0, 5, 4) << 6.25f << 10.0f << 0.0f << 2;
    // When max is not above min the result is 0; a pane of zero height gives its top row.
    QTest::newRow("max equals min") << pane << 15.0f << 10.0f << 10.0f << 0;
    QTest::newRow("max below min") << pane << 15.0f << 10.0f << 20.0f << 0;
    QTest::newRow("pane without height") << QRect(0, 100, 50, 0) << 15.0f << 20.0f << 10.0f << 100;
    // NaN counts as 0, which lies 20/10 * 100 = 200 rows below the top at 100, giving 300.
    QTest::newRow("not a number is 0") << pane << NaN << 20.0f << 10.0f << 300;
}

void TestChartUtils::valueToY()
{
    QFETCH(QRect, rect);
    QFETCH(float, value);
    QFETCH(float, max);
    QFETCH(float, min);
    QFETCH(int, y);
    QCOMPARE(ValueToY(rect, value, max, min), y);
    // Far-off values give far-off rows without overflow.
    QVERIFY(ValueToY(QRect(0, 0, 5, 100), 3.0e38f, 1.0f, 0.0f) < -1000000);
}

void TestChartUtils::fitFontHeight()
{
    // The rows agree with a height of 2 * width / characters, capped at the rectangle's height:
    // "ab" gives 40, capped to 20; "abcdefgh" gives 10; "abcd" in 25 pixels gives 12.5, rounded to
    // 12.
    QCOMPARE(FitFontHeight(QRect(0, 0, 40, 20), QString()), 0);
    QCOMPARE(FitFontHeight(QRect(0, 0, 40, 20), QStringLiteral("ab")), 20);
    QCOMPARE(FitFontHeight(QRect(0, 0, 40, 20), QStringLiteral("abcdefgh")), 10);
    QCOMPARE(FitFontHeight(QRect(0, 0, 25, 20), QStringLiteral("abcd")), 12);   // 12.5 to even
}

void TestChartUtils::xorBoxDrawnTwiceRestoresThePicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontHeight");
    // A font height of -1 goes with the fitted case; the row with "|" gives an explicit height of
    // 14.
    QTest::newRow("fitted") << "12.34" << -1;
    QTest::newRow("two parts") << "开盘|12.30" << 14;
    QTest::newRow("empty") << "" << -1;
}

void TestChartUtils::xorBoxDrawnTwiceRestoresThePicture()
{
    QFETCH(QString, text);
    QFETCH(int, fontHeight);
    QImage image(100, 60, QImage::Format_RGB32);
    // Every pixel gets a different colour, so any pixel the box leaves changed is caught by the
    // final comparison.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 4, (x * y) & 0xFF));
    const QImage original = image;
    const QRect box(10, 10, 60, 30);
    QPainter painter(&image);
    TCanvas canvas(painter);
    canvas.Pen.Color = clWhite;
    // The brush matches the background colour passed to DrawTextBoxXor.
    canvas.Brush.Color = 0x00402010;

    DrawTextBoxXor(canvas, box, text, fontHeight, clYellow, 0x00402010, 2, 1, false, true);
    // The canvas is left in cmSrcInvert copy mode after drawing.
    QCOMPARE(canvas.CopyMode, cmSrcInvert);
    painter.end();
    // The frame is the pen combined by exclusive or; outside the box nothing changed.
    QCOMPARE(image.pixel(10, 10), original.pixel(10, 10) ^ 0x00FFFFFFu);
    QCOMPARE(image.pixel(12, 38) & 0xFFFFFFu, (original.pixel(12, 38) ^ 0x00102040u) & 0xFFFFFFu);
    QCOMPARE(image.pixel(9, 9), original.pixel(9, 9));
    QCOMPARE(image.pixel(70, 40), original.pixel(70, 40));
    QVERIFY(image != original);

    // Because exclusive or applied twice cancels out, drawing the same box again must give back
    // the original image exactly.
    painter.begin(&image);
    DrawTextBoxXor(canvas, box, text, fontHeight, clYellow, 0x00402010, 2, 1, false, true);
    painter.end();
    QCOMPARE(image, original);
}

QTEST_MAIN(TestChartUtils)
#include "tst_ChartUtils.moc"
