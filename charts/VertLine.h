#pragma once

// The day chart's cursor line.

class TDayChartGrid;

// A vertical line at the selected bar, drawn into the grid's picture by exclusive or, so that
// drawing it twice at one place removes it.
class TVertLine
{
public:
    explicit TVertLine(TDayChartGrid *parent);

    bool Visible = true;

    // Draws the line at its place (or removes it when it is drawn there).
    void Paint();
    // Moves the line: removes it at the old place and draws it at the new one.
    void SetX(int x);
    int X() const { return FX; }
    // After the picture was painted anew (without any line): draws the line at x.
    void PlaceOnFreshPicture(int x);

private:
    TDayChartGrid *m_parent;
    int FX = 100;
};
