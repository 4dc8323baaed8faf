#include "pictures.h"

#include <cmath>

#include "canvas.h"

namespace sketch {

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kAsphalt{90, 90, 96};
constexpr Rgb kNonMotor{176, 120, 104};  // the reddish surface of cycle lanes
constexpr Rgb kWalk{226, 210, 176};
constexpr Rgb kGreen{110, 176, 90};
constexpr Rgb kTree{52, 120, 52};
constexpr Rgb kYellow{240, 200, 40};
constexpr Rgb kRed{200, 30, 30};
constexpr Rgb kLabel{150, 0, 0};
constexpr Rgb kGround{236, 244, 228};

enum class Part { Walk, NonMotor, Sep, Motor };

struct Strip {
    Part part;
    int width;
    int direction;  // for lanes: -1 traffic down the picture, +1 up, 0 both (split by a centre line)
    int lanes;
};

// Left to right; the widths add up to the road's width in pixels.
std::vector<Strip> layout(int boards) {
    switch (boards) {
    case 1: return {{Part::Walk, 40, 0, 0}, {Part::Motor, 140, 0, 4}, {Part::Walk, 40, 0, 0}};
    case 2:
        return {{Part::Walk, 30, 0, 0}, {Part::Motor, 70, -1, 2}, {Part::Sep, 20, 0, 0}, {Part::Motor, 70, 1, 2}, {Part::Walk, 30, 0, 0}};
    case 3:
        return {{Part::Walk, 25, 0, 0},     {Part::NonMotor, 25, -1, 1}, {Part::Sep, 12, 0, 0}, {Part::Motor, 96, 0, 4},
                {Part::Sep, 12, 0, 0},      {Part::NonMotor, 25, 1, 1},  {Part::Walk, 25, 0, 0}};
    default:
        return {{Part::Walk, 20, 0, 0},  {Part::NonMotor, 20, -1, 1}, {Part::Sep, 10, 0, 0},      {Part::Motor, 55, -1, 2},
                {Part::Sep, 10, 0, 0},   {Part::Motor, 55, 1, 2},     {Part::Sep, 10, 0, 0},      {Part::NonMotor, 20, 1, 1},
                {Part::Walk, 20, 0, 0}};
    }
}

void arrow(Canvas& c, int x, int yMid, int direction) {
    const int half = 9;
    c.line(x, yMid - half, x, yMid + half, kWhite, 2);
    if (direction > 0) c.arrowHead(x, yMid - half, 0, -1, 5, kWhite);
    else c.arrowHead(x, yMid + half, 0, 1, 5, kWhite);
}

// Lane lines and arrows of a strip of lanes: dashed white between lanes of one direction, a double
// yellow line where the directions meet.
void lanes(Canvas& c, int x0, const Strip& s, int height) {
    const int laneWidth = s.width / s.lanes;
    for (int i = 0; i < s.lanes; ++i) {
        const int left = x0 + i * laneWidth;
        const int direction = s.direction != 0 ? s.direction : (i < s.lanes / 2 ? -1 : 1);
        const int centre = left + laneWidth / 2;
        arrow(c, centre, height / 4, direction);
        arrow(c, centre, height * 3 / 4, direction);
        if (i == 0) continue;
        if (s.direction == 0 && i == s.lanes / 2) {
            c.line(left - 2, 0, left - 2, height - 1, kYellow);
            c.line(left + 1, 0, left + 1, height - 1, kYellow);
        } else {
            c.dashedLine(left, 0, left, height - 1, kWhite, 10, 8);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> RoadBoardPicture(int boards) {
    const int width = 240, height = 140, margin = 10;
    Canvas c(width, height, kGround);
    int x = margin;
    for (const Strip& s : layout(boards)) {
        switch (s.part) {
        case Part::Walk:
            c.fillRect(x, 0, x + s.width, height, kWalk);
            for (int y = 12; y < height; y += 24) c.fillCircle(x + s.width / 2, y, 3, kTree);  // street trees
            break;
        case Part::Sep:
            c.fillRect(x, 0, x + s.width, height, kGreen);
            for (int y = 8; y < height; y += 16) c.fillCircle(x + s.width / 2, y, s.width / 4, kTree);
            break;
        case Part::NonMotor:
            c.fillRect(x, 0, x + s.width, height, kNonMotor);
            lanes(c, x, s, height);
            break;
        case Part::Motor:
            c.fillRect(x, 0, x + s.width, height, kAsphalt);
            lanes(c, x, s, height);
            break;
        }
        // Kerb lines between raised and lowered parts.
        if (x > margin) c.line(x, 0, x, height - 1, kBlack);
        x += s.width;
    }
    // Red lines at both edges of the road.
    c.line(margin - 1, 0, margin - 1, height - 1, kRed, 2);
    c.line(x, 0, x, height - 1, kRed, 2);
    return c.bmp();
}

namespace {

// The roundabout's sizes in pixels (a sketch, not to scale).
constexpr int kSize = 240, kCx = 120, kCy = 120;
constexpr int kR = 48;   // kerb line around the central island
constexpr int kW2 = 8;   // inner sidewalk, inside the kerb line
constexpr int kW = 32;   // ring carriageway
constexpr int kW1 = 10;  // outer sidewalk
constexpr int kHalf = 16;  // half the approach carriageway
constexpr int kFillet = 20;
constexpr int kRo = kR + kW;  // outer edge of the ring carriageway

// The fillet centre of one corner in folded coordinates (u across the approach, v along it).
double filletU() { return kHalf + kFillet; }
double filletV() {
    const double a = kRo + kFillet, b = kHalf + kFillet;
    return std::sqrt(a * a - b * b);
}

// Whether the point, folded into one eighth of the picture, lies in the ring and approach shape
// grown outward by `grow` pixels (0: the carriageway; W1: carriageway and outer sidewalk).
bool inShape(double u, double v, double grow) {
    if (u * u + v * v <= (kRo + grow) * (kRo + grow)) return true;
    if (u <= kHalf + grow) return true;  // the approach road
    // The fillet between the approach's edge and the ring: outside the fillet circle, on the approach's
    // side of the line from the centre through the fillet centre.
    const double fu = filletU(), fv = filletV();
    const double du = u - fu, dv = v - fv;
    return u <= fu && v <= fv && u * fv <= v * fu && du * du + dv * dv >= (kFillet - grow) * (kFillet - grow);
}

}  // namespace

std::vector<std::uint8_t> RoundaboutPicture() {
    Canvas c(kSize, kSize, kGround);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double ax = std::abs(x - kCx), ay = std::abs(y - kCy);
            const double u = std::min(ax, ay), v = std::max(ax, ay);
            const double d2 = ax * ax + ay * ay;
            Rgb colour = kGround;
            if (d2 < (kR - kW2) * (kR - kW2)) colour = kGreen;
            else if (d2 < kR * kR) colour = kWalk;
            else if (inShape(u, v, 0)) colour = kAsphalt;
            else if (inShape(u, v, kW1)) colour = kWalk;
            c.set(x, y, colour);
        }
    }
    // Dashed lane line in the middle of the ring: dashes by the diamond angle |dy| / (|dx| + |dy|),
    // which needs no trigonometry.
    const int mid = kR + kW / 2;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = x - kCx, dy = y - kCy;
            const int d2 = dx * dx + dy * dy;
            if (d2 < (mid - 1) * (mid - 1) || d2 > (mid + 1) * (mid + 1)) continue;
            const int quadrant = (dx >= 0 ? 0 : 1) + (dy >= 0 ? 0 : 2);
            const int step = std::abs(dy) * 12 / (std::abs(dx) + std::abs(dy));
            if ((step + quadrant) % 2 == 0 && std::abs(dx) > kHalf + 2 && std::abs(dy) > kHalf + 2) c.set(x, y, kWhite);
        }
    }
    for (int t = 0; t < 6; ++t) c.fillCircle(kCx - 20 + t * 8, kCy - 6 + (t % 2) * 12, 4, kTree);

    // R: from the centre to the kerb line, down and to the left.
    const double s = std::sqrt(0.5);
    auto along = [&](double r, int sx, int sy) {
        return std::pair<int, int>{kCx + static_cast<int>(std::lround(sx * r * s)), kCy + static_cast<int>(std::lround(sy * r * s))};
    };
    const auto [rx, ry] = along(kR, -1, 1);
    c.line(kCx, kCy, rx, ry, kBlack);
    c.arrowHead(rx, ry, -1, 1, 5, kBlack);
    c.fillCircle(kCx, kCy, 2, kBlack);
    c.text("R", kCx - 30, kCy + 6, 2, kLabel, 2);

    // W and W1 across the ring and the outer sidewalk, down and to the right, with ticks at the edges.
    auto tick = [&](double r) {
        const auto [tx, ty] = along(r, 1, 1);
        c.line(tx - 3, ty + 3, tx + 3, ty - 3, kBlack);
    };
    const auto [w0x, w0y] = along(kR, 1, 1);
    const auto [w1x, w1y] = along(kRo + kW1, 1, 1);
    c.line(w0x, w0y, w1x, w1y, kBlack);
    tick(kR);
    tick(kRo);
    tick(kRo + kW1);
    const auto [wx, wy] = along(kR + kW / 2, 1, 1);
    c.text("W", wx + 6, wy - 16, 2, kLabel, 2);
    c.text("W1", w1x + 2, w1y + 2, 2, kLabel, 2);

    // W2 across the inner sidewalk, up and to the right.
    const auto [i0x, i0y] = along(kR - kW2, 1, -1);
    const auto [i1x, i1y] = along(kR, 1, -1);
    c.line(i0x, i0y, i1x, i1y, kBlack);
    c.line(i0x - 3, i0y - 3, i0x + 3, i0y + 3, kBlack);
    c.line(i1x - 3, i1y - 3, i1x + 3, i1y + 3, kBlack);
    c.text("W2", i0x - 30, i0y - 18, 2, kLabel, 2);

    // r: from the centre of the upper right fillet to where it meets the ring.
    const double fu = filletU(), fv = filletV();
    const int fx = kCx + static_cast<int>(std::lround(fu)), fy = kCy - static_cast<int>(std::lround(fv));
    const double k = static_cast<double>(kRo) / (kRo + kFillet);
    const int tx = kCx + static_cast<int>(std::lround(fu * k)), ty = kCy - static_cast<int>(std::lround(fv * k));
    c.line(fx, fy, tx, ty, kBlack);
    c.arrowHead(tx, ty, tx - fx, ty - fy, 4, kBlack);
    c.fillCircle(fx, fy, 1, kBlack);
    c.text("r", fx + 5, fy - 14, 2, kLabel, 2);
    return c.bmp();
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllPictures() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> all;
    for (int b = 1; b <= 4; ++b) all.emplace_back("RoadBk" + std::to_string(b) + ".bmp", RoadBoardPicture(b));
    all.emplace_back("环岛.bmp", RoundaboutPicture());
    return all;
}

}  // namespace sketch
