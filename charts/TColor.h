#pragma once

#include <QColor>
#include <QtGlobal>

// Colours written as $00BBGGRR values, and the one conversion of them to QColor.
using TColor = quint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clGray = 0x00808080;
// The system colour of dark 3-D shadows; drawn as a fixed dark grey.
constexpr TColor cl3DDkShadow = 0xFF000015;

// $00BBGGRR to an opaque QColor; system colours ($FF0000xx) map to fixed greys.
QColor ColorFromTColor(TColor color);
