#pragma once
// Fonts and their metrics. There is no rasteriser: every face is measured from a small table of fixed
// metrics (cell height, average character width, width of a full-width CJK character), chosen to give
// the dialog base units that dialogs of these fonts have at 96 dots per inch:
//   "MS Shell Dlg" (and its kin) 8 pt: height 13, average width 6  -> 1 dlu = 1.5 x 1.625 px
//   "宋体" / "SimSun" 9 pt:            height 12, average width 6  -> 1 dlu = 1.5 x 1.5 px
//   the system font (no font given):   height 16, average width 8
// Other faces: em = pt * 96 / 72 pixels; CJK faces have height em and average width em / 2,
// Latin faces height em * 1.2 and average width em / 2 (both rounded).
// A character at or above U+2E80 (CJK, full-width forms) is as wide as the em; any other is the
// average width. Text widths are the sum of character widths.

#include <string>
#include <string_view>

#include "host/ui/geometry.h"

namespace host::ui {

struct Font {
    std::wstring face = L"System";
    int pointSize = 0;  // when given in points (templates); 0 when given as a pixel height
    int height = 0;     // pixel height when pointSize is 0: > 0 cell height, < 0 character (em) height
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int charset = 1;

    static Font points(std::wstring face, int pointSize, int weight = 400, bool italic = false, int charset = 1);
    static Font pixels(std::wstring face, int height, int weight = 400, bool italic = false, int charset = 1);
    static Font system() { return Font{}; }
    friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
    int height = 16;        // cell height, as a text line's height
    int averageWidth = 8;   // of the Latin letters, the horizontal dialog base unit
    int wideWidth = 16;     // of a full-width character
};

FontMetrics metricsOf(const Font& font);
int textWidth(const Font& font, std::wstring_view text);
Size textExtent(const Font& font, std::wstring_view text);

// Rounds a * b / c to the nearest integer, halves away from zero, as dialog unit conversion does.
int mulDiv(int a, int b, int c);

// Dialog units to pixels for a template of the given font: x = dlu * averageWidth / 4,
// y = dlu * height / 8.
int dluToPixelsX(const Font& font, int dlu);
int dluToPixelsY(const Font& font, int dlu);
// A template item: position and size are converted each on its own.
Rect dluToPixels(const Font& font, int x, int y, int cx, int cy);
// Every edge converted (the dialog's MapDialogRect).
Rect mapDialogRect(const Font& font, const Rect& dluRect);

}  // namespace host::ui
