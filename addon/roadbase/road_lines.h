#pragma once
// The geometry behind the upgrade of hand-drawn roads, free of the drawing: pieces of lines joined
// into continuous lines where their ends lie within a gap, and the distances from a centre line to
// the edges running parallel beside it. Both go through the host's spatial index, so that a drawing
// of a million pieces costs n log n, not n².

#include <array>
#include <memory>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "host/db/entity.h"

namespace roadbase {

// An open path: each vertex's bulge is that of the segment starting there (the last one's is 0).
using Path = std::vector<host::PolylineVertex>;

// The path of a line, an arc (halved beyond a half turn, so that no bulge exceeds 1) or a polyline
// (a closed one ends where it began); nothing for other entities.
std::optional<Path> PathOf(const host::Geometry& geometry);

// A continuous line made of pieces: each piece by index, walked backwards when `reversed`.
struct Chain {
    std::vector<std::pair<std::size_t, bool>> pieces;
    bool closed = false;
};

// Joins the pieces end to end where one end lies within maxGap of exactly one end of another piece
// and that end has no other partner either; where three or more ends meet (a crossing) the lines
// stop. Every piece is in exactly one chain; a closed piece is a closed chain of its own.
std::vector<Chain> JoinPieces(const std::vector<Path>& pieces, double maxGap);
// The chain's path, a gap between two pieces bridged by a straight segment.
Path ChainPath(const std::vector<Path>& pieces, const Chain& chain);
double PathLength(const Path& path);

// An edge line beside a centre line: a carriageway edge (kerb) or a sidewalk edge (red line).
enum class EdgeKind { Lane = 0, Walk = 1 };
enum Side { kLeft = 0, kRight = 1 };

struct EdgeHit {
    double distance = 0;  // from the centre line
    std::size_t edge = 0;  // index in the finder's edge list
};
// Per kind and side (left: to the left of the centre line's direction), the edge found beside the
// centre line along most of its length, at its median distance.
struct RoadEdges {
    std::array<std::array<std::optional<EdgeHit>, 2>, 2> hits;  // [kind][side]
    // Every edge found there at some station (an edge broken at a crossing is several lines).
    std::array<std::array<std::vector<std::size_t>, 2>, 2> lines;
    const std::optional<EdgeHit>& at(EdgeKind kind, Side side) const { return hits[static_cast<int>(kind)][side]; }
    bool any() const;
};

class EdgeFinder {
public:
    struct Edge {
        Path path;
        EdgeKind kind;
    };
    // parallelTolerance: the sine of the largest angle between a centre line and an edge that still
    // counts as parallel.
    EdgeFinder(std::vector<Edge> edges, double parallelTolerance);
    ~EdgeFinder();
    EdgeFinder(const EdgeFinder&) = delete;
    EdgeFinder& operator=(const EdgeFinder&) = delete;

    const std::vector<Edge>& edges() const { return edges_; }
    // Looks across the centre line at a few stations along it, no farther than maxHalfWidth.
    RoadEdges measure(const Path& centre, double maxHalfWidth) const;

private:
    struct Segment;
    struct Index;
    std::vector<Edge> edges_;
    std::vector<Segment> segments_;
    std::unique_ptr<Index> index_;
    double tolerance_;
};

}  // namespace roadbase
