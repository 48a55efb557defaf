#include "charts/TColor.h"

QColor ColorFromTColor(TColor color)
{
    if ((color & 0xFF000000u) == 0xFF000000u) {
        // System colours: only the dark 3-D shadow is used; all of them draw as fixed greys.
        if (color == cl3DDkShadow)
            return QColor(0x69, 0x69, 0x69);
        return QColor(0x80, 0x80, 0x80);
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
