#include "host/ui/font.h"

#include <array>
#include <cmath>
#include <cwctype>

namespace host::ui {
namespace {

bool sameFace(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
    return true;
}

struct TableEntry {
    std::wstring_view face;
    int pointSize;
    FontMetrics metrics;
};

// The fonts that dialog templates of the module use, with the metrics that give their classic
// dialog base units.
constexpr std::array kTable{
    TableEntry{L"MS Shell Dlg", 8, {13, 6, 12}},
    TableEntry{L"MS Shell Dlg 2", 8, {13, 6, 12}},
    TableEntry{L"MS Sans Serif", 8, {13, 6, 12}},
    TableEntry{L"宋体", 9, {12, 6, 12}},
    TableEntry{L"SimSun", 9, {12, 6, 12}},
    TableEntry{L"新宋体", 9, {12, 6, 12}},
    TableEntry{L"NSimSun", 9, {12, 6, 12}},
};

constexpr std::array<std::wstring_view, 12> kCjkFaces{L"宋体", L"SimSun", L"新宋体", L"NSimSun", L"黑体", L"SimHei",
                                                       L"仿宋", L"FangSong", L"楷体", L"KaiTi", L"隶书", L"幼圆"};

bool isCjkFace(std::wstring_view face) {
    for (auto f : kCjkFaces)
        if (sameFace(face, f)) return true;
    return false;
}

}  // namespace

Font Font::points(std::wstring face, int pointSize, int weight, bool italic, int charset) {
    Font f;
    f.face = std::move(face);
    f.pointSize = pointSize;
    f.weight = weight;
    f.italic = italic;
    f.charset = charset;
    return f;
}

Font Font::pixels(std::wstring face, int height, int weight, bool italic, int charset) {
    Font f;
    f.face = std::move(face);
    f.height = height;
    f.weight = weight;
    f.italic = italic;
    f.charset = charset;
    return f;
}

int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long num = static_cast<long long>(a) * b;
    const long long den = c;
    const long long absNum = num < 0 ? -num : num;
    const long long absDen = den < 0 ? -den : den;
    const long long q = (absNum + absDen / 2) / absDen;
    return static_cast<int>(((num < 0) != (den < 0)) ? -q : q);
}

FontMetrics metricsOf(const Font& font) {
    if (font.pointSize == 0 && font.height == 0 && sameFace(font.face, L"System")) return {16, 8, 16};
    if (font.pointSize > 0)
        for (const auto& e : kTable)
            if (e.pointSize == font.pointSize && sameFace(e.face, font.face)) return e.metrics;
    const bool cjk = isCjkFace(font.face);
    int em = 0;
    if (font.pointSize > 0) em = mulDiv(font.pointSize, 96, 72);
    else if (font.height < 0) em = -font.height;
    else if (font.height > 0) em = cjk ? font.height : static_cast<int>(std::lround(font.height / 1.2));
    else em = 12;
    if (em < 1) em = 1;
    FontMetrics m;
    m.height = cjk ? em : static_cast<int>(std::lround(em * 1.2));
    if (font.pointSize == 0 && font.height > 0) m.height = font.height;
    m.averageWidth = std::max(1, static_cast<int>(std::lround(em / 2.0)));
    m.wideWidth = em;
    return m;
}

int textWidth(const Font& font, std::wstring_view text) {
    const FontMetrics m = metricsOf(font);
    int w = 0;
    for (wchar_t c : text) w += (static_cast<std::uint32_t>(c) >= 0x2E80u) ? m.wideWidth : m.averageWidth;
    return w;
}

Size textExtent(const Font& font, std::wstring_view text) { return {textWidth(font, text), metricsOf(font).height}; }

int dluToPixelsX(const Font& font, int dlu) { return mulDiv(dlu, metricsOf(font).averageWidth, 4); }
int dluToPixelsY(const Font& font, int dlu) { return mulDiv(dlu, metricsOf(font).height, 8); }

Rect dluToPixels(const Font& font, int x, int y, int cx, int cy) {
    return Rect::fromSize(dluToPixelsX(font, x), dluToPixelsY(font, y), dluToPixelsX(font, cx), dluToPixelsY(font, cy));
}

Rect mapDialogRect(const Font& font, const Rect& r) {
    return {dluToPixelsX(font, r.left), dluToPixelsY(font, r.top), dluToPixelsX(font, r.right), dluToPixelsY(font, r.bottom)};
}

}  // namespace host::ui
