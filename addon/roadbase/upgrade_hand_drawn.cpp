// The upgrade of hand-drawn roads: the selected lines sorted by the planner's description, their
// pieces joined, and every centre line with edges beside it built into a road entity.
#include <map>
#include <utility>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_lines.h"
#include "addon/roadbase/upgrade_support.h"
#include "host/db/database.h"
#include "host/db/documents.h"

using roadbase::Progress;

namespace {

// The sine of the largest angle at which a hand-drawn edge still runs beside its centre line.
constexpr double kParallelTolerance = 0.02;
// No road edge lies farther from its centre line than this (metres).
constexpr double kMaxHalfWidthMetres = 60;
constexpr wchar_t kLinkKey[] = L"DLZX_BX";

bool isRoadLineGeometry(const host::Geometry& g) {
    return g.is<host::Line>() || g.is<host::Arc>() || g.is<host::Polyline>();
}

// The layer, colour and linetype an entity shows, ByLayer ones taken from its layer.
class Appearance {
public:
    explicit Appearance(const host::Database& db) : db_(db) {}
    int color(const host::Entity& e) { return e.color == 256 ? layer(e.layer).color : e.color; }
    const std::wstring& linetype(const host::Entity& e) {
        return host::equalsNoCase(e.linetype.str(), L"ByLayer") ? layer(e.layer).linetype : e.linetype.str();
    }

private:
    struct Layer {
        int color = 7;
        std::wstring linetype = L"Continuous";
    };
    const Layer& layer(const std::wstring& name) {
        auto it = layers_.find(name);
        if (it != layers_.end()) return it->second;
        Layer l;
        if (const auto* r = db_.get<host::LayerRecord>(db_.findRecord(host::SymbolTable::Layer, name))) {
            l.color = std::abs(r->color);  // negative: the layer is off, its colour the same
            l.linetype = r->linetype;
        }
        return layers_.emplace(name, std::move(l)).first->second;
    }
    const host::Database& db_;
    std::map<std::wstring, Layer, std::less<>> layers_;
};

}  // namespace

void SortRoadSS(const ads_name selection, AcDbObjectIdArray& list1, AcDbObjectIdArray& list2, AcDbObjectIdArray& list3,
                ROADIDENTIFYPARAM& param, host::ui::ProgressBar* bar) {
    const host::Database* db = host::workingDatabase();
    const std::vector<host::ObjectId>& ids = roadbase::Selected(selection);
    Progress progress(bar, ids.size());
    if (!db || !(param.bLayer || param.bColor || param.bLinetype)) return;
    struct Kind {
        AcDbObjectIdArray& list;
        const std::wstring& layer;
        int color;
        const std::wstring& linetype;
    };
    const Kind kinds[] = {{list1, param.strCenterLayer, param.nCenterColor, param.strCenterLinetype},
                          {list2, param.strLaneLayer, param.nLaneColor, param.strLaneLinetype},
                          {list3, param.strWalkLayer, param.nWalkColor, param.strWalkLinetype}};
    Appearance look(*db);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.step(i);
        const host::Entity* e = db->entity(ids[i]);
        if (!e || !isRoadLineGeometry(e->geometry)) continue;
        for (const Kind& kind : kinds) {
            if (param.bLayer && !host::equalsNoCase(e->layer.str(), kind.layer)) continue;
            if (param.bColor && look.color(*e) != kind.color) continue;
            if (param.bLinetype && !host::equalsNoCase(look.linetype(*e), kind.linetype)) continue;
            kind.list.push_back(ids[i]);
            break;
        }
    }
}

namespace {

// The pieces of one list: their paths and where they came from.
struct Pieces {
    std::vector<roadbase::Path> paths;
    std::vector<const host::Entity*> sources;
};

Pieces piecesOf(const host::Database& db, const AcDbObjectIdArray& ids) {
    Pieces out;
    out.paths.reserve(ids.size());
    out.sources.reserve(ids.size());
    for (host::ObjectId id : ids) {
        const host::Entity* e = db.entity(id);
        if (!e) continue;
        if (auto path = roadbase::PathOf(e->geometry)) {
            out.paths.push_back(std::move(*path));
            out.sources.push_back(e);
        }
    }
    return out;
}

void erasePieces(host::Database& db, const Pieces& pieces, const roadbase::Chain& chain) {
    for (const auto& [index, reversed] : chain.pieces) db.erase(pieces.sources[index]->id());
}

// The joined line that takes the place of its pieces: a polyline looking like the first of them.
host::ObjectId addJoined(host::Database& db, const Pieces& pieces, const roadbase::Chain& chain, const roadbase::Path& path) {
    const host::Entity& first = *pieces.sources[chain.pieces.front().first];
    host::Polyline poly;
    poly.vertices = path;
    poly.closed = chain.closed;
    if (poly.closed && poly.vertices.size() > 2 && host::distance2d(poly.vertices.front().point, poly.vertices.back().point) == 0)
        poly.vertices.pop_back();
    poly.elevation = path.front().point.z;
    host::Entity e(std::move(poly));
    e.layer = first.layer;
    e.color = first.color;
    e.linetype = first.linetype;
    return db.addEntity(std::move(e));
}

// A one-board road of the measured widths: the carriageway to the kerbs, the sidewalks from there
// to the outer edges. A side without edges takes the other side's widths.
ROADPARAM roadOf(const roadbase::RoadEdges& edges) {
    using roadbase::EdgeKind;
    double motor[2] = {0, 0}, walk[2] = {0, 0};
    bool found[2] = {false, false};
    for (int side = 0; side < 2; ++side) {
        const auto& lane = edges.at(EdgeKind::Lane, static_cast<roadbase::Side>(side));
        const auto& outer = edges.at(EdgeKind::Walk, static_cast<roadbase::Side>(side));
        found[side] = lane || outer;
        motor[side] = lane ? lane->distance : outer ? outer->distance : 0;
        walk[side] = lane && outer && outer->distance > lane->distance ? outer->distance - lane->distance : 0;
    }
    for (int side = 0; side < 2; ++side)
        if (!found[side]) {
            motor[side] = motor[1 - side];
            walk[side] = walk[1 - side];
        }
    ROADPARAM road;
    road.nRoadType = 1;
    road.nBoard = 0;
    road.dLeftMotor = motor[0];
    road.dRightMotor = motor[1];
    road.dLeftWalk = walk[0];
    road.dRightWalk = walk[1];
    const bool kerbs = edges.at(EdgeKind::Lane, roadbase::kLeft) || edges.at(EdgeKind::Lane, roadbase::kRight);
    road.nDrawMode = kerbs ? 1 : 0;
    road.strSection = vela_dl_SectionText(road);
    return road;
}

}  // namespace

namespace {

// The carriageway and sidewalk edges, joined, for the centre lines to find beside them; an edge
// becomes a line of the drawing in place of its pieces when a road takes it (its pieces erased
// first, the line made afterwards).
class EdgeLines {
public:
    EdgeLines(host::Database& db, const Pieces& lanes, const Pieces& walks, double maxGap)
        : db_(db), lanes_(lanes), walks_(walks), laneChains_(roadbase::JoinPieces(lanes.paths, maxGap)),
          walkChains_(roadbase::JoinPieces(walks.paths, maxGap)), finder_(edgesOf(), kParallelTolerance), ids_(finder_.edges().size()) {}

    const roadbase::EdgeFinder& finder() const { return finder_; }

    // Erases the pieces of the edges the road takes, then makes their lines.
    void erasePiecesOf(const roadbase::RoadEdges& found) { forEachEdge(found, [this](std::size_t edge) { eraseEdge(edge); }); }
    void makeLinesOf(const roadbase::RoadEdges& found) { forEachEdge(found, [this](std::size_t edge) { lineOf(edge); }); }

    // Each edge line of the road keeps its centre line and the main edge of its kind across the road.
    void link(host::ObjectId road, const roadbase::RoadEdges& found) {
        for (int kind = 0; kind < 2; ++kind) {
            host::ObjectId main[2];
            for (int side = 0; side < 2; ++side)
                if (const auto& hit = found.hits[kind][side]) main[side] = lineOf(hit->edge);
            for (int side = 0; side < 2; ++side)
                for (std::size_t edge : found.lines[kind][side]) {
                    std::vector<host::ObjectId> linked{road};
                    if (!main[1 - side].isNull()) linked.push_back(main[1 - side]);
                    ksSetIdToDict_PLAN_TEST(lineOf(edge), kLinkKey, linked);
                }
        }
    }

private:
    template <class F>
    static void forEachEdge(const roadbase::RoadEdges& found, F f) {
        for (const auto& kind : found.lines)
            for (const auto& side : kind)
                for (std::size_t edge : side) f(edge);
    }
    const roadbase::Chain& chainOf(std::size_t edge) const {
        return edge < laneChains_.size() ? laneChains_[edge] : walkChains_[edge - laneChains_.size()];
    }
    const Pieces& piecesFor(std::size_t edge) const { return edge < laneChains_.size() ? lanes_ : walks_; }
    void eraseEdge(std::size_t edge) {
        if (std::exchange(erased_[edge], 1)) return;
        erasePieces(db_, piecesFor(edge), chainOf(edge));
    }
    std::vector<roadbase::EdgeFinder::Edge> edgesOf() const {
        std::vector<roadbase::EdgeFinder::Edge> edges;
        edges.reserve(laneChains_.size() + walkChains_.size());
        for (const roadbase::Chain& c : laneChains_) edges.push_back({roadbase::ChainPath(lanes_.paths, c), roadbase::EdgeKind::Lane});
        for (const roadbase::Chain& c : walkChains_) edges.push_back({roadbase::ChainPath(walks_.paths, c), roadbase::EdgeKind::Walk});
        return edges;
    }
    host::ObjectId lineOf(std::size_t edge) {
        if (ids_[edge].isNull()) {
            eraseEdge(edge);
            ids_[edge] = addJoined(db_, piecesFor(edge), chainOf(edge), finder_.edges()[edge].path);
        }
        return ids_[edge];
    }

    host::Database& db_;
    const Pieces& lanes_;
    const Pieces& walks_;
    std::vector<roadbase::Chain> laneChains_, walkChains_;
    roadbase::EdgeFinder finder_;
    std::vector<host::ObjectId> ids_;  // the lines made so far, by edge
    std::vector<char> erased_ = std::vector<char>(ids_.size(), 0);
};

}  // namespace

void BuildupRoad(AcDbObjectIdArray& roads, AcDbObjectIdArray& list1, AcDbObjectIdArray& list2, AcDbObjectIdArray& list3, double maxGap,
                 host::ui::ProgressBar* bar) {
    host::Database* db = host::workingDatabase();
    if (!db) return;
    const Pieces centre = piecesOf(*db, list1);
    const Pieces lanes = piecesOf(*db, list2);
    const Pieces walks = piecesOf(*db, list3);
    // Joining is about as much work as measuring: half the bar each.
    const std::size_t joinWork = centre.paths.size() + lanes.paths.size() + walks.paths.size();
    Progress progress(bar, 2 * joinWork);
    const std::vector<roadbase::Chain> centreChains = roadbase::JoinPieces(centre.paths, maxGap);
    progress.step(centre.paths.size());
    EdgeLines edges(*db, lanes, walks, maxGap);
    progress.step(joinWork);

    // Every centre line is looked across before the drawing changes; then all pieces that are
    // joined go before the joined lines come, so that the drawing's index takes both in bulk.
    struct Found {
        std::size_t chain;
        roadbase::Path path;
        roadbase::RoadEdges edges;
    };
    std::vector<Found> found;
    const double maxHalfWidth = kMaxHalfWidthMetres / GetSysVarDimlfac();
    for (std::size_t c = 0; c < centreChains.size(); ++c) {
        progress.step(joinWork + c * joinWork / centreChains.size());
        roadbase::Path path = roadbase::ChainPath(centre.paths, centreChains[c]);
        roadbase::RoadEdges beside = edges.finder().measure(path, maxHalfWidth);
        if (beside.any()) found.push_back({c, std::move(path), std::move(beside)});
    }
    for (const Found& f : found) {
        erasePieces(*db, centre, centreChains[f.chain]);
        edges.erasePiecesOf(f.edges);
    }
    std::vector<host::ObjectId> made;
    made.reserve(found.size());
    for (const Found& f : found) {
        made.push_back(addJoined(*db, centre, centreChains[f.chain], f.path));
        edges.makeLinesOf(f.edges);
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        vela_dl_Set_Xdata(made[i], roadOf(found[i].edges));
        edges.link(made[i], found[i].edges);
        roads.push_back(made[i]);
    }
}
