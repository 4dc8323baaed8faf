// Cross-sections: the road's parts drawn side by side from the left red line, raised parts (sidewalks,
// separators, green belts) one kerb height above the carriageway, with names, widths and the label.
#include <algorithm>
#include <array>
#include <memory>
#include <cmath>

#include "addon/roadbase/road_base.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"
#include "addon/velacad/custom_param.h"
#include "addon/veladwglib/block_import.h"
#include "addon/veladwglib/dwglib.h"
#include "host/db/documents.h"

namespace {

// Every entity of the section goes on this layer, which Drawer creates when the drawing lacks it.
constexpr wchar_t kLayer[] = L"道路横断面";

// raised parts sit one kerb height above the carriageway; left marks parts of the left half, which
// places the centre line and the sidewalk trees and lamps.
struct Part {
    const wchar_t* name;
    double width;
    bool raised;
    enum Kind { Green, Walk, Lane, Sep, MidSep } kind;
    bool left;
};

// The parts are listed in drawing order from the left red line to the right one.
std::vector<Part> partsOf(const ROADPARAM& r, const ROADTRANSECTPARAM3& t) {
    std::vector<Part> all = {
        {L"绿化带", t.dLeftGreen, true, Part::Green, true},
        {L"人行道", r.dLeftWalk, true, Part::Walk, true},
        {L"非机动车道", r.dLeftNonMotor, false, Part::Lane, true},
        {L"分隔带", r.dLeftSep, true, Part::Sep, true},
        {L"机动车道", r.dLeftMotor, false, Part::Lane, true},
        {L"中央分隔带", r.dMidSep, true, Part::MidSep, true},
        {L"机动车道", r.dRightMotor, false, Part::Lane, false},
        {L"分隔带", r.dRightSep, true, Part::Sep, false},
        {L"非机动车道", r.dRightNonMotor, false, Part::Lane, false},
        {L"人行道", r.dRightWalk, true, Part::Walk, false},
        {L"绿化带", t.dRightGreen, true, Part::Green, false},
    };
    std::vector<Part> drawn;
    for (const Part& p : all)
        if (p.width > 1e-9 && std::isfinite(p.width)) drawn.push_back(p);
    return drawn;
}

// Draws onto the given database and grows a box over what it draws, which RoadTransect_New2
// reports as pMin and pMax.
class Drawer {
public:
    Drawer(host::Database& db, const vela::TEXTPARAM& style) : db_(db), style_(style) {
        if (db_.findRecord(host::SymbolTable::Layer, kLayer).isNull()) db_.addLayer(kLayer);
    }

    // The default colour 256 takes the layer's colour, the same ByLayer value the upgrade code
    // resolves through the layer.
    void line(host::Point3d a, host::Point3d b, std::int16_t color = 256) {
        host::Entity e(host::Line{a, b});
        e.layer = kLayer;
        e.color = color;
        db_.addEntity(std::move(e));
        box_.include(a);
        box_.include(b);
    }

    void polyline(const std::vector<host::Point3d>& points) {
        host::Polyline p;
        // Each vertex has bulge 0, so the surface is made of straight segments.
        for (const auto& pt : points) p.vertices.push_back({pt, 0}), box_.include(pt);
        host::Entity e(std::move(p));
        e.layer = kLayer;
        db_.addEntity(std::move(e));
    }

    // Centred on `at` horizontally, its base line at at.y.
    void text(host::Point3d at, const std::wstring& value, double height) {
        host::Text t;
        t.position = at;
        t.alignmentPoint = at;
        t.height = height;
        t.widthFactor = style_.dWidthFactor > 0 ? style_.dWidthFactor : 1;
        t.horizontalAlignment = 1;
        t.value = value;
        if (style_.szStyle[0]) t.style = style_.szStyle;
        // The half width is estimated from the character count, not from measured glyphs: 4
        // characters at height 0.35 with factor 1 give 0.7.
        const double half = height * t.widthFactor * static_cast<double>(value.size()) / 2;
        host::Entity e(std::move(t));
        e.layer = kLayer;
        db_.addEntity(std::move(e));
        box_.include(host::Point3d{at.x - half, at.y, 0});
        box_.include(host::Point3d{at.x + half, at.y + height, 0});
    }

    void block(const std::wstring& name, host::Point3d at, double scale) {
        // A block is placed only when the drawing defines it; an empty or unknown name is skipped
        // silently.
        if (name.empty() || db_.findRecord(host::SymbolTable::BlockRecord, name).isNull()) return;
        host::Entity e(host::BlockReference{name, at, {scale, scale, scale}, 0});
        e.layer = kLayer;
        db_.addEntity(std::move(e));
        // Only the insertion point enters the box, not the block's extent.
        box_.include(at);
    }

    const host::Box2d& box() const { return box_; }

private:
    host::Database& db_;
    const vela::TEXTPARAM& style_;
    host::Box2d box_;
};

// The elevation blocks a section places that the drawing does not define yet come from the current
// standard's library drawings, trees from "立面树.dwg" and lamps from "立面灯.dwg"; a block neither
// defines is left out of the section.
void defineElevationBlocks(host::Database& db, const ROADTRANSECTPARAM3& t) {
    // There are two passes, trees first and then lamps, each opening its library drawing at most
    // once.
    for (const bool trees : {true, false}) {
        const std::array<const std::wstring*, 3> blocks =
            trees ? std::array{&t.strWalkTree, &t.strSepTree, &t.strMidSepTree} : std::array{&t.strWalkLamp, &t.strSepLamp, &t.strMidSepLamp};
        // The library is read only when a named block of this pass is not yet defined.
        const bool missing = std::any_of(blocks.begin(), blocks.end(), [&](const std::wstring* name) {
            return !name->empty() && db.findRecord(host::SymbolTable::BlockRecord, *name).isNull();
        });
        const std::wstring path = missing ? GetElevationBlockLibrary(trees) : std::wstring();
        if (path.empty()) continue;
        const std::unique_ptr<host::Database> source = vela::dwglib::ReadDwg(path);
        if (!source) continue;
        for (const std::wstring* name : blocks) vela::dwglib::ImportBlock(*source, *name, db);
    }
}

// The value is converted to metres and formatted to two decimals before StrTrim0.
std::wstring metres(double drawingUnits, double dimlfac) { return strutil::StrTrim0(strutil::FormatFixed(drawingUnits * dimlfac, 2)); }

}  // namespace

// Returns 0 when there is no working database or no part of positive width; otherwise returns 1
// and the box of what was drawn.
int RoadTransect_New2(ROADTRANSECTPARAM3 t, ROADPARAM road, int /*flags*/, host::Point3d& pMin, host::Point3d& pMax) {
    host::Database* db = host::workingDatabase();
    if (!db) return 0;
    const std::vector<Part> parts = partsOf(road, t);
    if (parts.empty()) return 0;

    const double dimlfac = GetSysVarDimlfac();
    const double scale = t.dScaleX > 0 ? t.dScaleX : 100;
    // This is the vertical exaggeration: at horizontal 1:500 and vertical 1:100 the kerb is drawn
    // 5 times higher.
    const double exaggeration = t.dScaleX > 0 && t.dScaleY > 0 ? t.dScaleX / t.dScaleY : 1;
    vela::TEXTPARAM style;
    double textMm = t.dTextHeight;
    // The text height comes from t.dTextHeight when positive, then from the custom style's height,
    // then 3.5 mm; the found style also gives the font and width factor.
    if (VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
        store && store->GetTextCustomParam(L"道路横断面标注字符", &style) && textMm <= 0)
        textMm = style.dHeight;
    if (!(textMm > 0)) textMm = 3.5;
    // Paper millimetres at 1:scale, in drawing units (metres ÷ DIMLFAC).
    const double th = textMm * scale / 1000 / dimlfac;
    const double kerb = (t.dCurbHeight > 0 ? t.dCurbHeight : 0.15) / dimlfac * exaggeration;

    // Blocks are defined before any are placed, so the lookup in Drawer::block finds those just
    // imported.
    if (!t.nNoBlocks) defineElevationBlocks(*db, t);
    Drawer draw(*db, style);
    const host::Point3d& base = t.ptBase;
    double total = 0;
    for (const Part& p : parts) total += p.width;

    // The surface, stepping up and down at the kerbs.
    std::vector<host::Point3d> surface;
    double x = base.x;
    // The surface starts at the first part's level; each change of level adds a vertical step at
    // the boundary, so a sidewalk followed by a lane gives (x,k), (x+w,k), (x+w,0) and so on.
    double level = parts.front().raised ? kerb : 0;
    surface.push_back({x, base.y + level, base.z});
    for (const Part& p : parts) {
        const double want = p.raised ? kerb : 0;
        if (want != level) surface.push_back({x, base.y + want, base.z}), level = want;
        x += p.width;
        surface.push_back({x, base.y + level, base.z});
    }
    draw.polyline(surface);

    // Red lines at both ends, the centre line between the halves.
    const double top = base.y + kerb + 3 * th, bottom = base.y - 6 * th;
    draw.line({base.x, bottom, 0}, {base.x, top, 0}, 1);
    draw.line({base.x + total, bottom, 0}, {base.x + total, top, 0}, 1);
    double centre = base.x;
    // The centre is the sum of the left parts other than the central separator, plus half of that
    // separator: left sidewalk 5, left lane 7.5 and separator 2 give base + 13.5.
    for (const Part& p : parts) {
        if (p.kind == Part::MidSep) centre += p.width / 2;
        if (p.left && p.kind != Part::MidSep) centre += p.width;
    }
    draw.line({centre, base.y - th, 0}, {centre, top + th, 0}, 4);

    double at = base.x;
    for (const Part& p : parts) {
        const double mid = at + p.width / 2;
        if (!t.nNoNames) draw.text({mid, base.y + (p.raised ? kerb : 0) + th, 0}, p.name, th);
        if (!t.nNoBlocks) {
            const double blockScale = 1 / dimlfac;
            switch (p.kind) {
            case Part::Walk: {
                // A tree position below 0.5 puts the tree on the outer quarter of both sidewalks,
                // next to the red line; otherwise it goes on the kerb-side quarter, mirrored for
                // the right half.
                const bool outerLeft = p.left == (t.dTreePos < 0.5);
                draw.block(t.strWalkTree, {outerLeft ? at + p.width / 4 : at + p.width * 3 / 4, base.y + kerb, 0}, blockScale);
                // Lamps stand 0.5 m in from the kerb side of each sidewalk.
                draw.block(t.strWalkLamp, {p.left ? at + p.width - 0.5 / dimlfac : at + 0.5 / dimlfac, base.y + kerb, 0}, blockScale);
                break;
            }
            case Part::Sep:
                draw.block(t.strSepTree, {at + p.width / 3, base.y + kerb, 0}, blockScale);
                draw.block(t.strSepLamp, {at + p.width * 2 / 3, base.y + kerb, 0}, blockScale);
                break;
            case Part::MidSep:
                draw.block(t.strMidSepTree, {at + p.width / 3, base.y + kerb, 0}, blockScale);
                draw.block(t.strMidSepLamp, {at + p.width * 2 / 3, base.y + kerb, 0}, blockScale);
                break;
            default: break;
            }
        }
        at += p.width;
    }

    if (!t.nNoDimension) {
        // One dimension row of the parts, one of the red-line width, with ticks at every boundary.
        const double row1 = base.y - 2.5 * th, row2 = base.y - 5 * th;
        draw.line({base.x, row1, 0}, {base.x + total, row1, 0});
        draw.line({base.x, row2, 0}, {base.x + total, row2, 0});
        at = base.x;
        for (const Part& p : parts) {
            draw.line({at, row1 - th / 2, 0}, {at, row1 + th / 2, 0});
            draw.text({at + p.width / 2, row1 + th / 4, 0}, metres(p.width, dimlfac), th * 0.8);
            at += p.width;
        }
        draw.line({at, row1 - th / 2, 0}, {at, row1 + th / 2, 0});
        // The red-line width is the sum of the drawn part widths, in metres.
        draw.text({base.x + total / 2, row2 + th / 4, 0}, L"红线宽度" + metres(total, dimlfac) + L"米", th * 0.8);
    }
    // The label sits two text heights above the red lines at 1.5 times the text height.
    if (!t.strSectionLabel.empty()) draw.text({base.x + total / 2, top + 2 * th, 0}, t.strSectionLabel, th * 1.5);

    // The box is the one Drawer tracked, with z set to zero.
    pMin = {draw.box().minX, draw.box().minY, 0};
    pMax = {draw.box().maxX, draw.box().maxY, 0};
    return 1;
}

std::wstring GetElevationBlockLibrary(bool trees) {
    std::wstring path;
    // An empty path means the current standard lacks the library, and that pass of
    // defineElevationBlocks is skipped.
    if (!CVelaDataSet::VGetGStandardOneFilePath(path, L"图例图库\\SysLib2k\\道路图库\\", trees ? L"立面树.dwg" : L"立面灯.dwg",
                                                CVelaDataSet::VGetStandardName(), 1))
        return {};
    return path;
}

int RoadTransect_New3(ROADTRANSECTPARAM3 transect, ROADPARAM road, int flags) {
    host::Point3d pMin, pMax;
    // Draws the same section and discards its box.
    return RoadTransect_New2(std::move(transect), std::move(road), flags, pMin, pMax);
}
