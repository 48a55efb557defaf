#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The pictures of the main window, drawn at run time: no picture file ships with the client.
namespace ToolGlyphs {

enum class Glyph {
    Home,
    IndexForecast,
    StrongStocks,
    WeakStocks,
    Diagnosis,
    HongKong,
    NewReports,
    MorningNotes,
    StockRating,
    InstitutionResearch,
    IndustryResearch,
    InvestDecision,
    MacroEconomy,
    MyStocks,
};

// A 32 x 32 tool-bar picture (drawn larger for high-density screens).
QIcon toolIcon(Glyph glyph);
// The product logo at the right of the tool bar, drawn to fill the given size.
QPixmap logo(const QSize &size);
// The window icon.
QIcon windowIcon();

} // namespace ToolGlyphs
