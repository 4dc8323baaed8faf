#include "facility_sketches.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "canvas.h"

namespace sketch {

namespace {

constexpr int kWidth = 200, kHeight = 100;
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kPaving{222, 222, 226};
constexpr Rgb kStall{236, 236, 214};
constexpr Rgb kEdge{0, 0, 0};
constexpr Rgb kDim{0, 70, 160};
constexpr Rgb kLabel{150, 0, 0};
constexpr Rgb kArrow{40, 120, 40};

using Inside = std::function<bool(int x, int y)>;

// Fills the paved area and draws its outline: a pixel of the area with a neighbour outside it.
void paved(Canvas& c, const Inside& inside) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (inside(x, y)) c.set(x, y, kPaving);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!inside(x, y)) continue;
            // The picture's border is where the drawing is cut off, not an edge.
            const bool edge = (x > 0 && !inside(x - 1, y)) || (x + 1 < kWidth && !inside(x + 1, y)) ||
                              (y > 0 && !inside(x, y - 1)) || (y + 1 < kHeight && !inside(x, y + 1));
            if (edge) c.set(x, y, kEdge);
        }
}

void label(Canvas& c, std::string_view text, int x, int y) { c.text(text, x, y, 1, kLabel, 1); }

// A dimension along x from x0 to x1 at height y, arrows at both ends, ticks, the label above it.
void dimH(Canvas& c, int x0, int x1, int y, std::string_view text, bool labelBelow = false) {
    c.line(x0, y, x1, y, kDim);
    c.arrowHead(x0, y, -1, 0, 3, kDim);
    c.arrowHead(x1, y, 1, 0, 3, kDim);
    c.line(x0, y - 3, x0, y + 3, kDim);
    c.line(x1, y - 3, x1, y + 3, kDim);
    const int w = Canvas::textWidth(text, 1);
    label(c, text, (x0 + x1 - w) / 2, labelBelow ? y + 3 : y - 8);
}

// A dimension along y from y0 to y1 at x, the label to its right.
void dimV(Canvas& c, int x, int y0, int y1, std::string_view text) {
    c.line(x, y0, x, y1, kDim);
    c.arrowHead(x, y0, 0, -1, 3, kDim);
    c.arrowHead(x, y1, 0, 1, 3, kDim);
    c.line(x - 3, y0, x + 3, y0, kDim);
    c.line(x - 3, y1, x + 3, y1, kDim);
    label(c, text, x + 3, (y0 + y1) / 2 - 3);
}

// A driving arrow from (x0, y0) to (x1, y1).
void drive(Canvas& c, int x0, int y0, int x1, int y1) {
    c.line(x0, y0, x1, y1, kArrow, 2);
    c.arrowHead(x1, y1, x1 - x0, y1 - y0, 4, kArrow);
}

// ---- parking ways

struct Way {
    int dx, dy;       // the stall dividers' direction into the band (dy > 0): 0 parallel, else the angle
    int pitch;        // B in pixels, along the aisle
    bool forward;     // the car drives forward into (or, departing, out of) its stall
    bool crossed;     // herringbone: the dividers alternate their lean
    bool departure;   // a large-car way with a departure aisle S2 beyond the band
};

// By group and way: the angle as a divider's run and rise (30° ≈ 7:4, 45° 1:1, 60° ≈ 4:7).
Way wayOf(int group, int way) {
    if (group == 0) {
        const Way small[] = {{0, 0, 44, true, false, false},  {7, 4, 28, true, false, false}, {1, 1, 20, true, false, false},
                             {1, 1, 20, true, true, false},   {4, 7, 16, true, false, false}, {4, 7, 16, false, false, false},
                             {0, 1, 14, true, false, false},  {0, 1, 14, false, false, false}};
        return small[std::clamp(way, 0, 7)];
    }
    const Way large[] = {{0, 0, 56, false, false, false}, {7, 4, 30, true, false, true}, {1, 1, 24, true, false, true},
                         {4, 7, 20, true, false, true},   {0, 1, 16, true, false, true}};
    return large[std::clamp(way, 0, 4)];
}

// One band of stalls between y0 (aisle side) and y1; dividers lean away from the aisle.
void stallBand(Canvas& c, const Way& w, int y0, int y1, int x0, int x1, bool aisleAbove) {
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    c.fillRect(x0, top, x1, bottom + 1, kStall);
    c.line(x0, y1, x1, y1, kEdge);  // the back of the band
    const int h = bottom - top;
    int k = 0;
    for (int x = x0 + 4; x < x1 - 4; x += w.pitch, ++k) {
        int run = w.dy == 0 ? 0 : w.dx * h / w.dy;
        if (w.crossed && k % 2 == 1) run = -run;
        if (w.dx == 0 && w.dy == 0) {
            // Parallel stalls: short dividers square to the aisle.
            c.line(x, top, x, bottom, kEdge);
            continue;
        }
        const int xEnd = std::clamp(x + run, x0, x1);
        c.line(x, y0, xEnd, aisleAbove ? y1 : y1, kEdge);
    }
}

}  // namespace

std::vector<std::uint8_t> ParkingPicture(int group, int way) {
    Canvas c(kWidth, kHeight, kPaper);
    const Way w = wayOf(group, way);
    const int x0 = 6, x1 = 160;
    if (!w.departure) {
        // A band each side of the aisle: W = S + 2L.
        const int bandTop = 14, aisleTop = 38, aisleBottom = 62, bandBottom = 86;
        c.fillRect(x0, aisleTop, x1, aisleBottom, kPaving);
        stallBand(c, w, aisleTop, bandTop, x0, x1, false);
        stallBand(c, w, aisleBottom, bandBottom, x0, x1, true);
        c.line(x0, aisleTop, x1, aisleTop, kEdge);
        c.line(x0, aisleBottom, x1, aisleBottom, kEdge);
        drive(c, 20, 44, 60, 44);
        // Into the stall (forward) or backing into it (the arrow points out of the stall).
        const int sx = x0 + 4 + w.pitch / 2 + (w.dy ? w.dx * 12 / w.dy / 2 : 0);
        if (w.forward) drive(c, sx, aisleTop - 2, sx + (w.dy ? w.dx * 12 / w.dy : 0), aisleTop - 14);
        else drive(c, sx + (w.dy ? w.dx * 12 / w.dy : 0), aisleTop - 14, sx, aisleTop - 2);
        const int b0 = x0 + 4 + w.pitch * 2, b1 = b0 + w.pitch;
        dimH(c, b0, b1, aisleBottom - 5, "B");
        dimV(c, 166, bandTop, aisleTop, "L");
        dimV(c, 166, aisleTop, aisleBottom, "S");
        dimV(c, 184, bandTop, bandBottom, "W");
    } else {
        // The parking aisle S1 above the band, the departure aisle S2 below it: W = (S1 + S2) / 2 + L.
        const int s1Top = 8, bandTop = 30, bandBottom = 62, s2Bottom = 90;
        c.fillRect(x0, s1Top, x1, bandTop, kPaving);
        c.fillRect(x0, bandBottom, x1, s2Bottom, kPaving);
        stallBand(c, w, bandTop, bandBottom, x0, x1, true);
        c.line(x0, bandTop, x1, bandTop, kEdge);
        c.line(x0, s1Top, x1, s1Top, kEdge);
        c.line(x0, s2Bottom, x1, s2Bottom, kEdge);
        drive(c, 20, 19, 60, 19);
        drive(c, 60, 76, 100, 76);
        // In from S1 and out forward into S2.
        const int sx = x0 + 4 + w.pitch / 2;
        drive(c, sx, bandTop + 4, sx + (w.dy ? w.dx * 24 / w.dy : 0), bandBottom + 8);
        const int b0 = x0 + 4 + w.pitch * 3, b1 = b0 + w.pitch;
        dimH(c, b0, b1, bandTop - 4, "B");
        dimV(c, 164, bandTop, bandBottom, "L");
        dimV(c, 164, s1Top, bandTop, "S1");
        dimV(c, 164, bandBottom, s2Bottom, "S2");
        dimV(c, 186, (s1Top + bandTop) / 2, (bandBottom + s2Bottom) / 2, "W");
    }
    return c.bmp();
}

// ---- turnarounds: a dead-end road coming from the left, its end shaped by the shape

namespace {

constexpr int kRoadTop = 40, kRoadBottom = 60, kAxis = 50;

bool inCircle(int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool road(int x, int y, int end) { return x <= end && y >= kRoadTop && y <= kRoadBottom; }

// A along the road, before the turnaround begins.
void markA(Canvas& c) { dimH(c, 8, 48, kRoadTop - 6, "A"); }

}  // namespace

std::vector<std::uint8_t> TurnaroundPicture(int shape) {
    Canvas c(kWidth, kHeight, kPaper);
    switch (std::clamp(shape, 0, 7)) {
    case 0:  // a circular head on the road's axis
        paved(c, [](int x, int y) { return road(x, y, 140) || inCircle(x, y, 140, kAxis, 32); });
        dimH(c, 60, 140, 92, "L");
        c.line(140, kAxis, 162, kAxis - 22, kDim);
        c.arrowHead(162, kAxis - 22, 1, -1, 3, kDim);
        label(c, "R", 150, kAxis - 24);
        break;
    case 1:  // a circular head to one side
        paved(c, [](int x, int y) { return road(x, y, 140) || inCircle(x, y, 140, 36, 30); });
        dimH(c, 60, 140, 92, "L");
        c.line(140, 36, 161, 15, kDim);
        c.arrowHead(161, 15, 1, -1, 3, kDim);
        label(c, "R", 150, 14);
        break;
    case 2:  // a flared end: the edges open out to B over L
        paved(c, [](int x, int y) {
            if (road(x, y, 80)) return true;
            if (x < 80 || x > 170) return false;
            const int grow = (x - 80) * 28 / 90;
            return y >= kRoadTop - grow && y <= kRoadBottom + grow;
        });
        dimH(c, 80, 170, 94, "L");
        dimV(c, 180, kRoadTop - 28, kRoadBottom + 28, "B");
        break;
    case 3:  // one side widened: an offset C, a taper over D, the width B, over L
        paved(c, [](int x, int y) {
            if (road(x, y, 170)) return true;
            if (x < 80 || x > 170 || y > kRoadBottom) return false;
            const int top = x >= 120 ? 14 : 32 - (x - 80) * 18 / 40;
            return y >= top;
        });
        dimH(c, 80, 170, 72, "L", true);
        dimH(c, 80, 120, 9, "D");
        dimV(c, 64, 32, kRoadTop, "C");
        dimV(c, 180, 14, kRoadBottom, "B");
        break;
    case 4:  // a pocket to one side: B long, C deep, tapers D
        paved(c, [](int x, int y) {
            if (road(x, y, 190)) return true;
            if (y > kRoadTop || y < 16) return false;
            const int rise = kRoadTop - y;  // 0 to 24
            return x >= 70 + rise * 14 / 24 && x <= 164 - rise * 14 / 24;
        });
        dimH(c, 84, 150, 8, "B");
        dimV(c, 172, 16, kRoadTop, "C");
        dimH(c, 70, 84, 72, "D", true);
        break;
    case 5:  // a fan-shaped end of radius L
        paved(c, [](int x, int y) {
            if (road(x, y, 100)) return true;
            const int dx = x - 100, dy = std::abs(y - kAxis);
            return dx >= 0 && dy <= dx && inCircle(x, y, 100, kAxis, 62);
        });
        dimH(c, 100, 162, 94, "L");
        break;
    case 6:  // a T-shaped end with rounded corners: the bar B, the stem L
        paved(c, [](int x, int y) {
            if (road(x, y, 160)) return true;
            if (x >= 140 && x <= 160 && y >= 8 && y <= 92) return true;
            // The rounded inside corners.
            if (x >= 128 && x < 140 && y >= 28 && y < kRoadTop) return !inCircle(x, y, 128, 28, 12);
            if (x >= 128 && x < 140 && y > kRoadBottom && y <= 72) return !inCircle(x, y, 128, 72, 12);
            return false;
        });
        dimH(c, 60, 160, 97, "L");
        dimV(c, 172, 8, 92, "B");
        break;
    default:  // 7: a hook to one side: taper D, hook C wide and B high, its corner rounded by R, over L
        paved(c, [](int x, int y) {
            if (road(x, y, 170)) return true;
            if (x >= 130 && x <= 170 && y >= 14 && y <= kRoadTop) {
                // The hook's outer corner, rounded with R.
                if (x < 140 && y < 24) return inCircle(x, y, 140, 24, 10);
                return true;
            }
            if (x >= 106 && x < 130 && y < kRoadTop) return (kRoadTop - y) * 24 <= (x - 106) * 18;
            return false;
        });
        dimH(c, 60, 170, 92, "L");
        dimH(c, 106, 130, 66, "D", true);
        dimH(c, 130, 170, 9, "C");
        dimV(c, 180, 14, kRoadBottom, "B");
        label(c, "R", 122, 12);
        break;
    }
    markA(c);
    return c.bmp();
}

std::vector<std::uint8_t> BellMouthPicture() {
    // The crossing road runs up the left; the road edge flares towards it: widened by C over A next
    // to the corner, then tapering back over B.
    Canvas c(kWidth, kHeight, kPaper);
    paved(c, [](int x, int y) {
        if (x >= 8 && x <= 34) return true;  // the crossing road
        if (x < 34 || y < 24) return false;
        const int bottom = x <= 100 ? 74 : x <= 150 ? 74 - (x - 100) * 14 / 50 : 60;
        return y <= bottom;
    });
    c.dashedLine(34, 60, 150, 60, kEdge, 4, 3);  // the road's normal edge
    dimH(c, 34, 100, 86, "A", true);
    dimH(c, 100, 150, 86, "B", true);
    dimV(c, 70, 60, 74, "C");
    return c.bmp();
}

std::vector<std::uint8_t> BusBayPicture() {
    // The road runs across; the bay sets its lower edge back by W: taper L1, full set-back L2,
    // taper L3.
    Canvas c(kWidth, kHeight, kPaper);
    paved(c, [](int x, int y) {
        if (y < 20) return false;
        int bottom = 56;
        if (x >= 30 && x < 60) bottom = 56 + (x - 30) * 20 / 30;
        else if (x >= 60 && x <= 140) bottom = 76;
        else if (x > 140 && x <= 170) bottom = 76 - (x - 140) * 20 / 30;
        return y <= bottom;
    });
    c.dashedLine(30, 56, 170, 56, kEdge, 4, 3);
    dimH(c, 30, 60, 86, "L1", true);
    dimH(c, 60, 140, 86, "L2", true);
    dimH(c, 140, 170, 86, "L3", true);
    dimV(c, 100, 56, 76, "W");
    return c.bmp();
}

std::vector<std::uint8_t> UpgradePicture() {
    // Up the picture a road drawn by hand, its lines in broken pieces; below the arrow the same road
    // as a road entity: paved between its kerbs, sidewalks either side, the centre line dashed.
    constexpr int w = 100, h = 240;
    Canvas c(w, h, kPaper);
    constexpr int centre = 50, kerb = 22, outer = 34;
    for (int side : {-1, 1})
        for (int x : {centre + side * kerb, centre + side * outer})
            for (int y = 8; y < 100; y += 18) c.line(x, y, x + (y / 18 % 2), y + 13, kEdge);
    for (int y = 8; y < 100; y += 18) c.line(centre, y, centre, y + 9, kLabel);
    c.line(centre, 106, centre, 128, kArrow, 3);
    c.arrowHead(centre, 132, 0, 1, 8, kArrow);
    c.fillRect(centre - outer, 140, centre + outer + 1, h - 8, kStall);
    c.fillRect(centre - kerb, 140, centre + kerb + 1, h - 8, kPaving);
    for (int x : {centre - outer, centre + outer}) c.line(x, 140, x, h - 9, kEdge);
    for (int x : {centre - kerb, centre + kerb}) c.line(x, 140, x, h - 9, kEdge, 2);
    c.dashedLine(centre, 144, centre, h - 12, kLabel, 6, 4);
    return c.bmp();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllFacilitySketches() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> all;
    for (int way = 0; way < 8; ++way) all.emplace_back("park_small" + std::to_string(way) + ".bmp", ParkingPicture(0, way));
    for (int way = 0; way < 5; ++way) all.emplace_back("park_large" + std::to_string(way) + ".bmp", ParkingPicture(1, way));
    for (int shape = 0; shape < 8; ++shape) all.emplace_back("turnaround" + std::to_string(shape) + ".bmp", TurnaroundPicture(shape));
    all.emplace_back("bellmouth.bmp", BellMouthPicture());
    all.emplace_back("harbor.bmp", BusBayPicture());
    all.emplace_back("upgrade.bmp", UpgradePicture());
    return all;
}

}  // namespace sketch
