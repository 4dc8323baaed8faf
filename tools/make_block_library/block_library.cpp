#include "block_library.h"

#include <array>
#include <initializer_list>

#include "host/db/database.h"
#include "host/dxf/dxf.h"

namespace blocklib {

namespace {

using host::Point3d;

constexpr std::int16_t kCrown = 3;   // green
constexpr std::int16_t kTrunk = 33;  // brown
constexpr std::int16_t kSteel = 8;   // grey

class Block {
public:
    Block(host::Database& db, const std::wstring& name) : db_(db), id_(db.addBlock(name)) {}

    void line(Point3d a, Point3d b, std::int16_t color) {
        host::Entity e(host::Line{a, b});
        e.color = color;
        db_.addEntity(std::move(e), id_);
    }
    // A closed outline through (x, y, bulge) vertices; bulges make the arcs, so no angle is computed.
    void outline(std::initializer_list<std::array<double, 3>> vertices, std::int16_t color) {
        host::Polyline p;
        for (const auto& v : vertices) p.vertices.push_back({{v[0], v[1], 0}, v[2]});
        p.closed = true;
        host::Entity e(std::move(p));
        e.color = color;
        db_.addEntity(std::move(e), id_);
    }
    // A round crown of radius r centred at height h.
    void crown(double h, double r) { outline({{-r, h, 1}, {r, h, 1}}, kCrown); }
    void trunk(double top) { line({0, 0, 0}, {0, top, 0}, kTrunk); }

private:
    host::Database& db_;
    host::ObjectId id_;
};

std::string trees() {
    host::Database db;
    {  // a round crown
        Block b(db, L"立面树1");
        b.trunk(3.5);
        b.crown(5.5, 2.0);
    }
    {  // an oval crown
        Block b(db, L"立面树2");
        b.trunk(3.0);
        b.outline({{-1.5, 4.0, 0.4}, {1.5, 4.0, 0.6}, {1.5, 7.0, 0.4}, {-1.5, 7.0, 0.6}}, kCrown);
    }
    {  // a cone
        Block b(db, L"立面树3");
        b.trunk(1.5);
        b.outline({{-2.0, 1.5, 0}, {2.0, 1.5, 0}, {0, 8.0, 0}}, kCrown);
    }
    {  // a column
        Block b(db, L"立面树4");
        b.trunk(1.5);
        b.outline({{-1.0, 1.5, 0}, {1.0, 1.5, 0.3}, {1.0, 7.5, 1.0}, {-1.0, 7.5, 0.3}}, kCrown);
    }
    {  // two crowns
        Block b(db, L"立面树5");
        b.trunk(4.0);
        b.crown(4.5, 1.5);
        b.crown(6.8, 1.2);
    }
    {  // a palm
        Block b(db, L"立面树6");
        b.trunk(7.0);
        for (double x : {-2.5, -1.5, 1.5, 2.5}) b.line({0, 7.0, 0}, {x, x < -2 || x > 2 ? 5.8 : 7.8, 0}, kCrown);
    }
    {  // a shrub
        Block b(db, L"立面树7");
        b.outline({{-1.0, 0, 0}, {1.0, 0, 1.0}}, kCrown);
    }
    {  // a small round tree for separators
        Block b(db, L"立面树8");
        b.trunk(2.0);
        b.crown(3.0, 1.0);
    }
    return host::dxf::writeDrawingToString(db).text;
}

std::string lamps() {
    host::Database db;
    {  // one arm
        Block b(db, L"立面路灯1");
        b.line({0, 0, 0}, {0, 10.0, 0}, kSteel);
        b.line({0, 10.0, 0}, {1.5, 10.3, 0}, kSteel);
        b.outline({{1.2, 10.0, 0}, {2.0, 10.0, 0}, {2.0, 10.3, 0}, {1.2, 10.3, 0}}, kSteel);
    }
    {  // two arms
        Block b(db, L"立面路灯2");
        b.line({0, 0, 0}, {0, 10.0, 0}, kSteel);
        for (double s : {-1.0, 1.0}) {
            b.line({0, 10.0, 0}, {1.5 * s, 10.3, 0}, kSteel);
            b.outline({{1.2 * s, 10.0, 0}, {2.0 * s, 10.0, 0}, {2.0 * s, 10.3, 0}, {1.2 * s, 10.3, 0}}, kSteel);
        }
    }
    {  // a tall lamp with two arms for the central separator
        Block b(db, L"立面路灯3");
        b.line({0, 0, 0}, {0, 12.0, 0}, kSteel);
        for (double s : {-1.0, 1.0}) {
            b.line({0, 11.5, 0}, {2.5 * s, 12.0, 0}, kSteel);
            b.outline({{2.1 * s, 11.7, 0}, {3.0 * s, 11.7, 0}, {3.0 * s, 12.0, 0}, {2.1 * s, 12.0, 0}}, kSteel);
        }
    }
    return host::dxf::writeDrawingToString(db).text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AllLibraries() { return {{"立面树.dwg", trees()}, {"立面灯.dwg", lamps()}}; }

}  // namespace blocklib
