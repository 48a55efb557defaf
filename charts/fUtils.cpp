/*
 * Holds the drawing helpers the chart windows share: text in cells, an optional decimal style,
 * boxed labels combined by exclusive or, moving averages, a smoothed strength line and price
 * scales. DrawCellText picks the font from the text's encoded bytes. While DecimalUnderline holds,
 * it hands single-byte text to a decimal style, which splits the text at the point with a Layout
 * function and draws the integer part, the smaller underlined decimals and a trailing percent in
 * three passes. The scale routines share the global ScaleLevels: ComputeScaleLevels fills it and
 * the drawing routines read it right after, so any computation in between replaces the levels that
 * get drawn.
 */
#include "charts/fUtils.h"

#include "charts/PaneMapping.h"
#include "platform/Gbk.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

const std::array<TColor, 6> LineColors = {clYellow, clLime, clRed, clAqua, clFuchsia, clSilver};
const std::array<QString, 2> TextFonts = {QStringLiteral("宋体"), QStringLiteral("ARIAL")};
bool ShowAverage = true;
bool ShowTimeAxis = true;
bool ShowGrid = true;
bool DecimalUnderline = false;

TArrayOfSingle ScaleLevels;

namespace {

// NaN and infinities become 0, so the text and rounding routines never format or step a non-finite
// value.
long double finiteOrZero(long double value)
{
    return std::isfinite(value) ? value : 0.0L;
}

} // namespace

// ---- choice and rectangles ----

int RectWidth(const QRect &rect)
{
    // A rectangle whose right edge lies left of its left edge gives width 0 instead of a negative
    // size, so bitmaps and fits built from it stay empty.
    return std::max(0, rect.width());
}

int RectHeight(const QRect &rect)
{
    return std::max(0, rect.height());
}

QRect InflateRectCopy(const QRect &rect, int dx, int dy)
{
    // A positive dx or dy grows the rectangle on every side and a negative one shrinks it;
    // DrawTextBoxXor passes minus the pen width to get the inside of the box.
    return Rect(rect.left() - dx, rect.top() - dy, RectRight(rect) + dx, RectBottom(rect) + dy);
}

long double SafeDiv(float numerator, float denominator, long double defaultValue)
{
    // A zero denominator gives defaultValue instead of a division; otherwise the quotient is taken
    // in long double.
    if (denominator == 0)
        return defaultValue;
    return static_cast<long double>(numerator) / static_cast<long double>(denominator);
}

TArrayOfSingle MakeSingleArray(std::initializer_list<float> values)
{
    return TArrayOfSingle(values);
}

int RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // nearbyint rounds in the current floating-point mode, which by default is to nearest with
    // halves to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double rounded = std::nearbyint(value);
    // The value is clamped before the cast, because converting a double outside the int range is
    // undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// ---- pens, brushes, lines ----

void SetPen(TPen &pen, TColor color, int width, TPenStyle style, TPenMode mode)
{
    pen.Color = color;
    pen.Width = width;
    pen.Style = style;
    pen.Mode = mode;
}

void SetCanvasPen(TCanvas &canvas, TColor color, int width, TPenStyle style, TPenMode mode)
{
    SetPen(canvas.Pen, color, width, style, mode);
}

void SetBrush(TBrush &brush, TColor color, TBrushStyle style)
{
    brush.Color = color;
    brush.Style = style;
}

void SetCanvasBrush(TCanvas &canvas, TColor color, TBrushStyle style)
{
    SetBrush(canvas.Brush, color, style);
}

void DrawLine(TCanvas &canvas, int x1, int y1, int x2, int y2)
{
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// ---- text ----

QString FormatValue(int decimals, bool showZero, bool plusSign, long double value)
{
    // A non-finite value formats as zero.
    value = finiteOrZero(value);
    QString text;
    // A zero with showZero false gives the empty string, and no plus sign follows because zero is
    // not positive.
    if (value != 0 || showZero) {
        QLocale locale;
        // The default locale supplies the decimal separator. Leaving out the group separator means
        // 12345.6 at two decimals reads 12345.60, with no thousands mark.
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        // A negative decimals count is treated as 0.
        text = locale.toString(static_cast<double>(value), 'f', std::max(0, decimals));
    }
    // Example: FormatValue(2, true, true, 1.5) gives "+1.50".
    if (plusSign && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

unsigned TextFlags(int hAlign, int vAlign)
{
    // The result is always single-line, and the alignment codes follow TTextRectInfo's; for
    // example, TextFlags(1, 1) gives right-aligned and vertically centred.
    unsigned flags = DT_SINGLELINE;
    flags |= hAlign == 0 ? DT_LEFT : hAlign == 1 ? DT_RIGHT : DT_CENTER;
    flags |= vAlign == 0 ? DT_TOP : vAlign == 2 ? DT_BOTTOM : DT_VCENTER;
    return flags;
}

bool IsDoubleByteText(const QString &text)
{
    // The text is encoded with Gbk::encode and any byte above 127 counts. The loop stops before
    // the last byte, so a high byte standing alone at the end does not count.
    const QByteArray bytes = Gbk::encode(text);
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes.at(i)) > 127)
            return true;
    }
    return false;
}

void DrawCellText(TCanvas &canvas, const QRect &rect, const QString &text, TColor fontColor,
                  TColor brushColor, int hAlign, int vAlign, bool transparent)
{
    // The font is the caller's again afterwards: the bold decimal style, the smaller decimals
    // and the font chosen for the text end with the cell.
    struct RestoreFont
    {
        TCanvas &canvas;
        const TFont font;
        // The destructor puts the saved font back on every return path, after the decimal styles
        // have changed bold, height and underline.
        ~RestoreFont() { canvas.Font = font; }
    } restore{canvas, canvas.Font};

    // The colour is set on the font, so the restore also returns the font colour; the brush colour
    // set next stays changed for the caller.
    canvas.Font.Color = fontColor;
    canvas.Brush.Color = brushColor;
    bool doubleByte = false;
    // Empty text, a lone point and the two arrows always take font [1] without the byte check, and
    // doubleByte stays false, so they can still reach the decimal style.
    if (text.isEmpty() || text == u"." || text == u"↑" || text == u"↓") {
        canvas.Font.Name = TextFonts[1];
    } else {
        doubleByte = IsDoubleByteText(text);
        canvas.Font.Name = TextFonts[doubleByte ? 0 : 1];
    }
    // The cell is filled with the brush colour just set, before the text is drawn; a transparent
    // cell leaves the picture underneath the text.
    if (!transparent)
        canvas.FillRect(rect);
    if (DecimalUnderline && !doubleByte) {
        // Double-byte text never takes the decimal style; the bold set here is undone by the
        // restore when the cell ends.
        canvas.Font.Bold = true;
        // hAlign picks the style: 0 left, 1 right, anything else centred.
        if (hAlign == 0)
            DrawDecimalsLeft(canvas, rect, text, fontColor, brushColor, hAlign, vAlign);
        else if (hAlign == 1)
            DrawDecimalsRight(canvas, rect, text, fontColor, brushColor, hAlign, vAlign);
        else
            DrawDecimalsCentered(canvas, rect, text, fontColor, brushColor, hAlign, vAlign);
    } else {
        canvas.DrawText(rect, text, TextFlags(hAlign, vAlign));
    }
}

namespace {

// Splits at the first "."; false when the text has none.
bool splitDecimals(const QString &text, TDecimalLayout &layout)
{
    // Only the first point splits the text: "1.2.3" gives "1" and "2.3".
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        // Without a point the whole text is the integer part, and the decimal part stays empty.
        layout.IntegerPart = text;
        return false;
    }
    layout.IntegerPart = text.left(dot);
    layout.DecimalPart = text.mid(dot + 1);
    return true;
}

bool hasTrailingPercent(const QString &decimals)
{
    // A character must come before the "%": decimals "5%" are cut, but a lone "%" stays in the
    // decimals.
    return decimals.size() > 1 && decimals.endsWith(QLatin1Char('%'));
}

int smallHeight(int height)
{
    // Nine tenths in integer arithmetic: 20 gives 18 and 15 gives 13.
    return (9 * height) / 10;
}

// Cuts a trailing "%" off the decimals: they keep the width they need in the small font from
// the left edge of their rectangle, the percent sign takes the rest.
void cutPercentFromLeft(const TCanvas &canvas, TDecimalLayout &layout)
{
    if (!hasTrailingPercent(layout.DecimalPart))
        return;
    layout.DecimalPart.chop(1);
    layout.PercentPart = QStringLiteral("%");
    const int right = RectRight(layout.DecimalRect);
    // The width is measured at the small height, because callers run this inside withHeight.
    const int decimalsRight = layout.DecimalRect.left() + canvas.TextWidth(layout.DecimalPart);
    layout.DecimalRect = Rect(layout.DecimalRect.left(), layout.DecimalRect.top(), decimalsRight,
                              RectBottom(layout.DecimalRect));
    // The percent rectangle is taken before liftDecimals runs, so only the decimals move up and
    // the percent keeps the full bottom.
    layout.PercentRect = Rect(decimalsRight, layout.DecimalRect.top(), right, RectBottom(layout.DecimalRect));
}

void liftDecimals(TDecimalLayout &layout)
{
    // The bottom of the decimals moves up 3 pixels, so with centred or bottom alignment the
    // smaller decimals sit higher than they would in the full rectangle.
    layout.DecimalRect = Rect(layout.DecimalRect.left(), layout.DecimalRect.top(),
                              RectRight(layout.DecimalRect), RectBottom(layout.DecimalRect) - 3);
}

// Layouts measure with the canvas's font; they are called with the font height and style in
// force when the style starts drawing.
TCanvas &mutableCanvas(const TCanvas &canvas)
{
    return const_cast<TCanvas &>(canvas);
}

// Runs a layout with a temporary font height and restores it.
template<typename F>
auto withHeight(const TCanvas &canvas, int height, F f)
{
    TCanvas &c = mutableCanvas(canvas);
    const int old = c.Font.Height;
    c.Font.Height = height;
    // The height is put back after f returns, so a layout leaves the caller's font height as it
    // found it.
    auto result = f();
    c.Font.Height = old;
    return result;
}

void drawThreePasses(TCanvas &canvas, const TDecimalLayout &layout, int height, unsigned integerFlags,
                     unsigned decimalFlags)
{
    canvas.Font.Underline = false;
    canvas.Font.Height = height;
    // The integer part draws at the full height passed in, not underlined.
    canvas.DrawText(layout.IntegerRect, layout.IntegerPart, integerFlags);

    canvas.Font.Underline = false;
    canvas.Font.Height = layout.SmallHeight;
    canvas.Font.Underline = true;
    // The decimals draw at the small height with underline on.
    canvas.DrawText(layout.DecimalRect, layout.DecimalPart, decimalFlags);

    canvas.Font.Underline = false;
    canvas.Font.Height = layout.SmallHeight;
    // The percent part, when there is one, draws small and not underlined, with the decimals'
    // flags.
    if (!layout.PercentPart.isEmpty())
        canvas.DrawText(layout.PercentRect, layout.PercentPart, decimalFlags);
}

// The start every style shares: the small height and the split at the point; false when the
// text has no decimals, which then fills the whole rectangle.
bool startDecimalLayout(const TCanvas &canvas, const QRect &rect, const QString &text, TDecimalLayout &layout)
{
    // The small height comes from the font in force when the style starts, before any pass changes
    // it.
    layout.SmallHeight = smallHeight(canvas.Font.Height);
    if (splitDecimals(text, layout))
        return true;
    // With no point the whole text lies in one rectangle, and the decimal and percent rectangles
    // stay empty.
    layout.IntegerRect = rect;
    return false;
}

} // namespace

TDecimalLayout LayoutDecimalsLeft(const TCanvas &canvas, const QRect &rect, const QString &text)
{
    TDecimalLayout layout;
    if (!startDecimalLayout(canvas, rect, text, layout))
        return layout;
    // The integer width is measured at the full font height, and the decimals start exactly where
    // it ends.
    const int integerRight = rect.left() + canvas.TextWidth(layout.IntegerPart);
    layout.IntegerRect = Rect(rect.left(), rect.top(), integerRight, RectBottom(rect));
    layout.DecimalRect = Rect(integerRight, rect.top(), RectRight(rect), RectBottom(rect));
    withHeight(canvas, layout.SmallHeight, [&] {
        // The decimals are measured at the small height once the percent is cut off.
        cutPercentFromLeft(canvas, layout);
        return 0;
    });
    liftDecimals(layout);
    return layout;
}

TDecimalLayout LayoutDecimalsRight(const TCanvas &canvas, const QRect &rect, const QString &text)
{
    TDecimalLayout layout;
    if (!startDecimalLayout(canvas, rect, text, layout))
        return layout;
    withHeight(canvas, layout.SmallHeight, [&] {
        // The width of the decimals, percent included, is measured small from the right edge, so
        // the integer part takes everything to the left of them.
        const int decimalsLeft = RectRight(rect) - canvas.TextWidth(layout.DecimalPart);
        layout.DecimalRect = Rect(decimalsLeft, rect.top(), RectRight(rect), RectBottom(rect));
        layout.IntegerRect = Rect(rect.left(), rect.top(), decimalsLeft, RectBottom(rect));
        if (hasTrailingPercent(layout.DecimalPart)) {
            layout.DecimalPart.chop(1);
            layout.PercentPart = QStringLiteral("%");
            // The percent sign's own width is taken off the right end, and the decimals keep the
            // space between.
            const int percentLeft = RectRight(rect) - canvas.TextWidth(layout.PercentPart);
            layout.PercentRect = Rect(percentLeft, rect.top(), RectRight(rect), RectBottom(rect));
            layout.DecimalRect = Rect(decimalsLeft, rect.top(), percentLeft, RectBottom(rect));
        }
        return 0;
    });
    liftDecimals(layout);
    return layout;
}

TDecimalLayout LayoutDecimalsCentered(const TCanvas &canvas, const QRect &rect, const QString &text)
{
    TDecimalLayout layout;
    if (!startDecimalLayout(canvas, rect, text, layout))
        return layout;
    const qsizetype integerLength = layout.IntegerPart.size();
    const qsizetype total = integerLength + layout.DecimalPart.size();
    // A lone point has no characters on either side, so the split stays at the right edge and the
    // integer part takes the whole rectangle.
    int split = RectRight(rect);
    // The split is proportional to character counts, not measured widths. Width 60 with "12.34"
    // has 2 of 4 characters before the point, so the split falls 30 pixels in; "123.4%" has 3 of
    // 5, so it falls 36 pixels in.
    if (total > 0)
        split = rect.left()
              + RoundHalfEven(static_cast<double>(RectWidth(rect)) * integerLength / total);
    layout.IntegerRect = Rect(rect.left(), rect.top(), split, RectBottom(rect));
    layout.DecimalRect = Rect(split, rect.top(), RectRight(rect), RectBottom(rect));
    withHeight(canvas, layout.SmallHeight, [&] {
        cutPercentFromLeft(canvas, layout);
        return 0;
    });
    liftDecimals(layout);
    return layout;
}

namespace {

using DecimalLayouter = TDecimalLayout (*)(const TCanvas &, const QRect &, const QString &);

// The left and right styles: a text without a point is drawn whole with the caller's alignment.
void drawDecimalsAligned(TCanvas &canvas, const QRect &rect, const QString &text, int hAlign, int vAlign,
                         DecimalLayouter layout)
{
    // The left and right styles draw both parts with the caller's flags.
    const unsigned flags = TextFlags(hAlign, vAlign);
    // A text without a point never reaches the layout and draws as one string.
    if (!text.contains(QLatin1Char('.'))) {
        canvas.DrawText(rect, text, flags);
        return;
    }
    drawThreePasses(canvas, layout(canvas, rect, text), canvas.Font.Height, flags, flags);
}

} // namespace

void DrawDecimalsLeft(TCanvas &canvas, const QRect &rect, const QString &text, TColor, TColor,
                      int hAlign, int vAlign)
{
    drawDecimalsAligned(canvas, rect, text, hAlign, vAlign, LayoutDecimalsLeft);
}

void DrawDecimalsRight(TCanvas &canvas, const QRect &rect, const QString &text, TColor, TColor,
                       int hAlign, int vAlign)
{
    drawDecimalsAligned(canvas, rect, text, hAlign, vAlign, LayoutDecimalsRight);
}

void DrawDecimalsCentered(TCanvas &canvas, const QRect &rect, const QString &text, TColor, TColor,
                          int hAlign, int vAlign)
{
    // The full height is read before the layout; the layout itself puts back any height it
    // changes.
    const int h = canvas.Font.Height;
    if (!text.contains(QLatin1Char('.'))) {
        canvas.DrawText(rect, text, TextFlags(hAlign, vAlign));
        return;
    }
    // The integer part is right-aligned and the decimals left-aligned, so the two meet at the
    // split point.
    drawThreePasses(canvas, LayoutDecimalsCentered(canvas, rect, text), h, TextFlags(1, vAlign),
                    TextFlags(0, vAlign));
}

TTextRectInfo MakeTextRectInfo(const QRect &rect, const QString &text, TColor fontColor,
                               TColor brushColor, quint8 hAlign, quint8 vAlign, bool transparent)
{
    TTextRectInfo info;
    info.Rect = rect;
    info.Text = text;
    info.FontColor = fontColor;
    info.BrushColor = brushColor;
    info.HAlign = hAlign;
    info.VAlign = vAlign;
    info.Transparent = transparent;
    return info;
}

void PrepareBitmap(const TCanvas &canvas, QImage &bitmap, const QRect &rect, QRect &localRect)
{
    Q_UNUSED(canvas);   // the caller's pen, font and brush are copied onto the bitmap's canvas
    // A zero or negative size gives a null image, which DrawTextBoxXor checks before painting.
    bitmap = QImage(RectWidth(rect), RectHeight(rect), QImage::Format_RGB32);
    // Black is neutral under exclusive or, so any pixel left black does not change the picture.
    bitmap.fill(Qt::black);
    localRect = Rect(0, 0, RectWidth(rect), RectHeight(rect));
}

int FitFontHeight(const QRect &rect, const QString &text)
{
    // Empty text gets height 0.
    if (text.isEmpty())
        return 0;
    // Each character may be about half the font height wide. An inner box of 40 by 20 with "12.5"
    // gives min(20, 2*40/4 = 20) = 20; at width 30 it gives 15.
    const double byWidth = 2.0 * RectWidth(rect) / static_cast<double>(text.size());
    return RoundHalfEven(std::min(static_cast<double>(RectHeight(rect)), byWidth));
}

void DrawTextBoxXor(TCanvas &canvas, const QRect &rect, const QString &text, int fontHeight,
                    TColor fontColor, TColor brushColor, int hAlign, int vAlign, bool transparent,
                    bool bold)
{
    QImage bitmap;
    QRect local;
    PrepareBitmap(canvas, bitmap, rect, local);
    if (bitmap.isNull())
        return;
    {
        // The painter lives only in this block, so it has finished with the bitmap before the
        // bitmap is drawn onto the canvas.
        QPainter painter(&bitmap);
        TCanvas box(painter);
        box.Pen = canvas.Pen;
        box.Font = canvas.Font;
        box.Brush = canvas.Brush;
        // The box draws by copy on its own bitmap whatever the caller's pen mode is; the exclusive
        // or happens only when the bitmap is combined with the picture.
        box.Pen.Mode = pmCopy;
        box.Rectangle(local);
        const int penWidth = std::max(0, box.Pen.Width);
        // The box is shrunk by the pen width on every side, so the text stays inside the border.
        const QRect inner = InflateRectCopy(local, -penWidth, -penWidth);
        // A font height of -1 asks for a height fitted to the inner box and the text.
        box.Font.Height = fontHeight == -1 ? FitFontHeight(inner, text) : fontHeight;
        if (bold)
            box.Font.Bold = true;
        // A "|" splits the label into two trimmed halves, left-aligned and right-aligned. The
        // right half is drawn transparent so its fill does not cover the left half.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            const QString left = text.left(bar).trimmed();
            const QString right = text.mid(bar + 1).trimmed();
            DrawCellText(box, inner, left, fontColor, brushColor, 0, vAlign, false);
            DrawCellText(box, inner, right, fontColor, brushColor, 1, vAlign, true);
        } else {
            DrawCellText(box, inner, text, fontColor, brushColor, hAlign, vAlign, transparent);
        }
    }
    // The canvas keeps this copy mode after the call.
    canvas.CopyMode = cmSrcInvert;
    canvas.Draw(rect.left(), rect.top(), bitmap);
}

// ---- indicators and scales ----

namespace {

// finiteOrZero for a single: the same value, without the trip through extended precision.
float finiteSingle(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

void MovingAverage(const TArrayOfSingle &values, int period, TArrayOfSingle &result)
{
    // The old series goes first, and the new one takes exactly its length (growing an empty
    // list would reserve more).
    result = TArrayOfSingle();
    // A zero or negative period, or empty input, leaves result empty.
    if (period <= 0 || values.isEmpty())
        return;
    const qsizetype count = values.size();
    result = TArrayOfSingle(count);
    const float *in = values.constData();
    float *out = result.data();
    // Until the window is full the average is over the values so far.
    const qsizetype head = std::min<qsizetype>(period, count);
    float sum = 0;
    // With period 3 and values 3, 6, 9, 12, the first three give 3, 4.5 and 6 as averages so far.
    // The window then slides, and 12 gives (6+9+12)/3 = 9.
    for (qsizetype i = 0; i < head; ++i) {
        sum += finiteSingle(in[i]);
        out[i] = static_cast<float>(static_cast<double>(sum) / static_cast<double>(i + 1));
    }
    for (qsizetype i = head; i < count; ++i) {
        sum += finiteSingle(in[i]);
        // The value leaving the window is cleaned the same way as when it entered, so a non-finite
        // entry counts as 0 both times and the sum stays balanced.
        sum -= finiteSingle(in[i - period]);
        out[i] = static_cast<float>(static_cast<double>(sum) / period);
    }
}

void RsiLine(const TArrayOfSingle &changes, int period, TArrayOfSingle &result)
{
    const qsizetype count = changes.size();
    result = TArrayOfSingle();   // the old series goes before the new one is made
    // Result always takes the input's length. With fewer than two changes or a period below 2, no
    // entry is computed.
    result = TArrayOfSingle(count);
    if (count < 2 || period < 2)
        return;
    const float *in = changes.constData();
    float *out = result.data();
    // The first change seeds the two averages whole, without the division by period.
    const long double first = finiteSingle(in[0]);
    float up = static_cast<float>(std::max(first, 0.0L));
    float down = static_cast<float>(std::max(-first, 0.0L));
    const long double older = period - 1;
    float previous = 50;
    out[0] = previous;
    for (qsizetype i = 1; i < count; ++i) {
        const long double change = finiteSingle(in[i]);
        // Each new change weighs 1/period and the old average (period-1)/period.
        up = static_cast<float>((std::max(change, 0.0L) + older * up) / period);
        down = static_cast<float>((std::max(-change, 0.0L) + older * down) / period);
        const float total = static_cast<float>(static_cast<long double>(up) + down);
        // No movement in either direction gives ratio 0.
        const long double ratio = total == 0 ? 0.0L : static_cast<long double>(up) / total;
        // The percentage is smoothed again, one third new and two thirds previous, from a start of
        // 50. For example, with period 3 and changes 2, -1, the averages start at up 2 and down 0.
        // They become up about 1.33 and down 1/3, so the ratio is 0.8 and out[1] = 80/3 + 50*2/3 =
        // 60.
        previous = static_cast<float>(ratio * 100 / 3 + static_cast<long double>(previous) * 2 / 3);
        out[i] = previous;
    }
}

int ValueToY(const QRect &rect, float value, float max, float min)
{
    return TPaneMapping(rect, max, min)(value);
}

float RoundToPriceStep(int mode, float value)
{
    const long double v = finiteOrZero(value);
    float step = 100;
    // The step grows with the price: 0.01 below 10, 0.05 below 50, and so on up to 100 from 10000.
    if (v < 10)
        step = 0.01f;
    else if (v < 50)
        step = 0.05f;
    else if (v < 100)
        step = 0.1f;
    else if (v < 500)
        step = 0.5f;
    else if (v < 1000)
        step = 1;
    else if (v < 5000)
        step = 5;
    else if (v < 10000)
        step = 10;
    const long double s = step;
    long double steps = 0;
    // Mode -1 cuts down to a step, mode 0 truncates (v + s/2)/s and mode 1 rounds it to nearest.
    // For 123.6 with step 0.5 these give 247.2, 247.7 and 247.7, so the results are 123.5, 123.5
    // and 124.
    if (mode == -1)
        steps = std::trunc(v / s);
    else if (mode == 1)
        steps = std::nearbyint((v + s / 2) / s);
    else
        steps = std::trunc((v + s / 2) / s);
    return static_cast<float>(steps * s);
}

void ComputeScaleLevels(int countHint, float low, float high, bool roundToSteps)
{
    // The count is odd and at least 3, so one level falls at the middle: a hint of 4 or 5 gives 5,
    // and a hint of 0 gives 3.
    const int n = std::max(3, 2 * (countHint / 2) + 1);
    // Example: low 10 and high 12 with five levels give step 0.5 and levels 12, 11.5, 11, 10.5,
    // 10.
    const long double step = SafeDiv(static_cast<float>(static_cast<long double>(high) - low),
                                     static_cast<float>(n - 1), 0);
    ScaleLevels.resize(n);
    // The two ends are set exactly rather than computed from the step.
    ScaleLevels[0] = high;
    for (int i = 1; i <= n - 2; ++i)
        ScaleLevels[i] = static_cast<float>(high - i * step);
    ScaleLevels[n - 1] = low;
    if (!roundToSteps)
        return;
    const float mid = static_cast<float>((static_cast<long double>(high) + low) / 2);
    // Levels above the middle round with mode 0 and levels below it with mode 1; a level equal to
    // the middle stays unrounded.
    for (float &level : ScaleLevels) {
        if (level > mid)
            level = RoundToPriceStep(0, level);
        else if (level < mid)
            level = RoundToPriceStep(1, level);
    }
}

void DrawScaleLines(TCanvas &canvas, const QRect &rect, int countHint, float low, float high,
                    float rangeMin, float rangeMax, bool roundToSteps)
{
    ComputeScaleLevels(countHint, low, high, roundToSteps);
    // Dotted dark lines are drawn, each one pixel in from the sides of the rectangle.
    SetCanvasPen(canvas, cl3DDkShadow, 1, psDot, pmCopy);
    SetCanvasBrush(canvas, clBlack, bsSolid);
    for (const float level : std::as_const(ScaleLevels)) {
        const int y = ValueToY(rect, level, rangeMax, rangeMin);
        DrawLine(canvas, rect.left() + 1, y, RectRight(rect) - 1, y);
    }
}

void DrawScaleAxis(TCanvas &canvas, const QRect &rect, int countHint, float low, float high,
                   float rangeMin, float rangeMax, bool roundToSteps)
{
    ComputeScaleLevels(countHint, low, high, roundToSteps);
    // The labels are drawn at the levels just computed into ScaleLevels.
    DrawScaleLabels(canvas, rect, ScaleLevels, low, high, rangeMin, rangeMax);
}

void DrawScaleLabels(TCanvas &canvas, const QRect &rect, const TArrayOfSingle &levels, float low,
                     float high, float rangeMin, float rangeMax)
{
    Q_UNUSED(low);
    // With no levels nothing is drawn, and the height division below needs at least one level.
    if (levels.isEmpty())
        return;
    SetCanvasBrush(canvas, clBlack, bsSolid);
    canvas.Font.Name = TextFonts[1];
    // Example: a 70 by 100 rectangle with 5 levels gets min(20, 20) = 20.
    canvas.Font.Height = std::min(RoundHalfEven(RectWidth(rect) / 3.5),
                                  RectHeight(rect) / static_cast<int>(levels.size()));
    const int textHeight = canvas.TextHeight(QStringLiteral("0"));
    // Prices above 1000 show no decimals.
    const int decimals = high > 1000 ? 0 : 2;
    // Every label shares one box width, taken from the formatted high plus 4 pixels and centred in
    // the rectangle.
    const int boxWidth = canvas.TextWidth(FormatValue(decimals, true, false, high)) + 4;
    const int x = std::max(0, (RectWidth(rect) - boxWidth) / 2);
    for (const float level : levels) {
        const int y = ValueToY(rect, level, rangeMax, rangeMin);
        // Each label box is centred on the y of its level.
        const int top = y - textHeight / 2;
        const QRect box = Rect(rect.left() + x + 1, top, rect.left() + x + boxWidth - 1, top + textHeight);
        // A label is drawn only when its box ends less than two pixels below the rectangle's
        // bottom; it is drawn silver on black and right-aligned.
        if (RectBottom(box) < RectBottom(rect) + 2)
            DrawCellText(canvas, box, FormatValue(decimals, true, false, level), clSilver, clBlack, 1, 1,
                         false);
    }
}
