#pragma once

// Chart drawing and indicator helpers shared by both chart windows, and their display settings.

#include "charts/DayData.h"
#include "charts/Canvas.h"
#include "charts/TColor.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>

// Display settings (the chart windows change the four flags; they hold for both windows).
extern const std::array<TColor, 6> LineColors;
extern const std::array<QString, 2> TextFonts;   // [0] double-byte text, [1] otherwise
extern bool ShowAverage;        // "显示平均线"
extern bool ShowTimeAxis;       // "显示时间坐标"
extern bool ShowGrid;           // "显示背景坐标线"
extern bool DecimalUnderline;   // "以底线显示小数"

// The levels of the scale being drawn, filled by DrawScaleLines and DrawScaleAxis.
extern TArrayOfSingle ScaleLevels;

struct TTextRectInfo
{
    QRect Rect;
    QString Text;
    TColor FontColor = clWhite;
    TColor BrushColor = clBlack;
    quint8 HAlign = 2;   // 0 left, 1 right, other centred
    quint8 VAlign = 1;   // 0 top, 2 bottom, other centred
    bool Transparent = false;
};

// Choice and rectangles
template<typename T>
T IfThen(bool condition, T a, T b)
{
    return condition ? a : b;
}
int RectWidth(const QRect &rect);
int RectHeight(const QRect &rect);
QRect InflateRectCopy(const QRect &rect, int dx, int dy);
long double SafeDiv(float numerator, float denominator, long double defaultValue);
template<typename T>
void FreeAndNilObj(std::unique_ptr<T> &object)
{
    object.reset();
}
TArrayOfSingle MakeSingleArray(std::initializer_list<float> values);

// Rounding: to the nearest integer, a half to the even neighbour; non-finite counts as 0 and
// results are clamped to the int range.
int RoundHalfEven(double value);

// Pens, brushes, lines
void SetPen(TPen &pen, TColor color, int width, TPenStyle style, TPenMode mode);
void SetCanvasPen(TCanvas &canvas, TColor color, int width, TPenStyle style, TPenMode mode);
void SetBrush(TBrush &brush, TColor color, TBrushStyle style);
void SetCanvasBrush(TCanvas &canvas, TColor color, TBrushStyle style);
void DrawLine(TCanvas &canvas, int x1, int y1, int x2, int y2);

// Text
QString FormatValue(int decimals, bool showZero, bool plusSign, long double value);
unsigned TextFlags(int hAlign, int vAlign);
// True when the text draws in the double-byte font (a code page 936 lead byte before its end).
bool IsDoubleByteText(const QString &text);
// Fills the cell (unless transparent) and draws the text in the font its bytes need (the decimal style for a
// single-byte text while DecimalUnderline holds); the canvas's font is left as it was found.
void DrawCellText(TCanvas &canvas, const QRect &rect, const QString &text, TColor fontColor,
                  TColor brushColor, int hAlign, int vAlign, bool transparent);
void DrawDecimalsLeft(TCanvas &canvas, const QRect &rect, const QString &text, TColor fontColor,
                      TColor brushColor, int hAlign, int vAlign);
void DrawDecimalsRight(TCanvas &canvas, const QRect &rect, const QString &text, TColor fontColor,
                       TColor brushColor, int hAlign, int vAlign);
void DrawDecimalsCentered(TCanvas &canvas, const QRect &rect, const QString &text, TColor fontColor,
                          TColor brushColor, int hAlign, int vAlign);
TTextRectInfo MakeTextRectInfo(const QRect &rect, const QString &text, TColor fontColor,
                               TColor brushColor, quint8 hAlign, quint8 vAlign, bool transparent);
// A boxed label combined with the picture by exclusive or: drawing it twice restores the picture.
void DrawTextBoxXor(TCanvas &canvas, const QRect &rect, const QString &text, int fontHeight,
                    TColor fontColor, TColor brushColor, int hAlign, int vAlign, bool transparent,
                    bool bold);
// Sizes the bitmap to the rectangle (Format_RGB32) and gives its local rectangle.
void PrepareBitmap(const TCanvas &canvas, QImage &bitmap, const QRect &rect, QRect &localRect);
int FitFontHeight(const QRect &rect, const QString &text);

// Layout of the decimal styles, exposed for checking: the rectangles of the integer, decimal
// and percent parts of a text drawn in a cell.
struct TDecimalLayout
{
    QString IntegerPart;
    QString DecimalPart;
    QString PercentPart;
    QRect IntegerRect;
    QRect DecimalRect;
    QRect PercentRect;
    int SmallHeight = 0;
};
TDecimalLayout LayoutDecimalsLeft(const TCanvas &canvas, const QRect &rect, const QString &text);
TDecimalLayout LayoutDecimalsRight(const TCanvas &canvas, const QRect &rect, const QString &text);
TDecimalLayout LayoutDecimalsCentered(const TCanvas &canvas, const QRect &rect, const QString &text);

// Indicators and scales
void MovingAverage(const TArrayOfSingle &values, int period, TArrayOfSingle &result);
void RsiLine(const TArrayOfSingle &changes, int period, TArrayOfSingle &result);
int ValueToY(const QRect &rect, float value, float max, float min);
float RoundToPriceStep(int mode, float value);
// Fills ScaleLevels with the levels of a scale (what the two scale routines draw).
void ComputeScaleLevels(int countHint, float low, float high, bool roundToSteps);
void DrawScaleLines(TCanvas &canvas, const QRect &rect, int countHint, float low, float high,
                    float rangeMin, float rangeMax, bool roundToSteps);
void DrawScaleAxis(TCanvas &canvas, const QRect &rect, int countHint, float low, float high,
                   float rangeMin, float rangeMax, bool roundToSteps);
void DrawScaleLabels(TCanvas &canvas, const QRect &rect, const TArrayOfSingle &levels, float low,
                     float high, float rangeMin, float rangeMax);
