#include "host/editor/editor.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "host/db/documents.h"

namespace host::editor {

Editor::Editor() = default;

void Editor::reset() {
    script_.clear();
    source_ = &script_;
    commandLine_.reset();
    progress_.reset();
    sets_.clear();
    pickAperture_ = 1.0;
}

namespace {

template <class Answer>
std::optional<Answer> keywordAnswer(CommandLine& line) {
    auto typed = line.takeTypedLine();
    if (!typed) return std::nullopt;
    Answer a;
    a.status = typed->empty() ? InputStatus::None : InputStatus::Keyword;
    if constexpr (requires { a.keyword; }) a.keyword = *typed;
    else a.text = *typed;
    return a;
}

// Snap candidates of one entity for the given modes.
void snapPoints(const Entity& e, int modes, std::vector<Point3d>& out) {
    auto ends = [&](const Point3d& a, const Point3d& b) {
        if (modes & osnap::Endpoint) out.push_back(a), out.push_back(b);
        if (modes & osnap::Midpoint) out.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    };
    if (auto* l = e.geometry.getIf<Line>()) ends(l->start, l->end);
    if (auto* a = e.geometry.getIf<Arc>()) {
        const ArcSpan s{a->center, a->radius, a->startAngle, a->endAngle};
        if (modes & osnap::Endpoint) out.push_back(s.startPoint()), out.push_back(s.endPoint());
        if (modes & osnap::Midpoint) {
            const double sweep = normalizeAngle(a->endAngle - a->startAngle);
            out.push_back(s.pointAt(a->startAngle + sweep / 2));
        }
        if (modes & osnap::Center) out.push_back(a->center);
    }
    if (auto* c = e.geometry.getIf<Circle>(); c && (modes & osnap::Center)) out.push_back(c->center);
    if (auto* p = e.geometry.getIf<Polyline>()) {
        const std::size_t n = p->vertices.size();
        const std::size_t segments = static_cast<std::size_t>(p->segmentCount());
        for (std::size_t i = 0; i < segments; ++i) ends(p->vertices[i].point, p->vertices[(i + 1) % n].point);
    }
}

}  // namespace

Point3d Editor::snap(const Point3d& p) const {
    const Database* db = workingDatabase();
    if (!db) return p;
    const int modes = db->variables().getInt(L"OSMODE");
    if ((modes & osnap::Off) || !(modes & (osnap::Endpoint | osnap::Midpoint | osnap::Center))) return p;
    const Box2d aperture = Box2d::of({p.x - pickAperture_, p.y - pickAperture_, 0}, {p.x + pickAperture_, p.y + pickAperture_, 0});
    std::optional<Point3d> best;
    double bestDistance = pickAperture_;
    std::vector<Point3d> candidates;
    for (ObjectId id : db->entitiesCrossingWindow(aperture)) {
        candidates.clear();
        snapPoints(*db->entity(id), modes, candidates);
        for (const Point3d& c : candidates)
            if (const double d = distance2d(c, p); d <= bestDistance) bestDistance = d, best = c;
    }
    return best.value_or(p);
}

PointAnswer Editor::getPoint(const PointRequest& request) {
    commandLine_.print(request.prompt);
    if (auto k = keywordAnswer<PointAnswer>(commandLine_)) return *k;
    PointAnswer answer = source_->point(request);
    if (answer.status == InputStatus::Value) answer.point = snap(answer.point);
    return answer;
}

EntityAnswer Editor::getEntity(const EntityRequest& request) {
    commandLine_.print(request.prompt);
    if (auto k = keywordAnswer<EntityAnswer>(commandLine_)) return *k;
    EntityAnswer answer = source_->entity(request);
    if (answer.status != InputStatus::Value) return answer;
    const Database* db = workingDatabase();
    if (!answer.id.isNull()) {
        if (!db || !db->entity(answer.id)) answer.status = InputStatus::None;
        return answer;
    }
    // A pick point: the nearest entity within the aperture, or nothing when the pick missed.
    const auto nearest = db && answer.pickPoint ? db->nearestEntity(*answer.pickPoint) : std::nullopt;
    if (!nearest || nearest->distance > pickAperture_) {
        answer.status = InputStatus::None;
        return answer;
    }
    answer.id = nearest->id;
    return answer;
}

StringAnswer Editor::getString(const StringRequest& request) {
    commandLine_.print(request.prompt);
    if (auto k = keywordAnswer<StringAnswer>(commandLine_)) {
        k->status = InputStatus::Value;
        return *k;
    }
    return source_->string(request);
}

Selection Editor::select(SelectionMode mode, const ValueChain* filterChain, const Box2d& window) {
    Selection result;
    const Database* db = workingDatabase();
    if (!db) return result;
    std::optional<SelectionFilter> filter;
    if (filterChain) {
        filter = SelectionFilter::parse(*filterChain);
        if (!filter) return result;
    }
    auto accept = [&](ObjectId id) {
        const Entity* e = db->entity(id);
        return e && (!filter || filter->accepts(*e));
    };

    std::vector<ObjectId> candidates;
    switch (mode) {
    case SelectionMode::User: {
        SelectionAnswer answer = source_->selection({});
        if (answer.status != InputStatus::Value) {
            result.status = answer.status;
            return result;
        }
        candidates = answer.crossingWindow ? db->entitiesCrossingWindow(*answer.crossingWindow) : std::move(answer.ids);
        break;
    }
    case SelectionMode::All:
        if (const std::wstring* app = filter ? filter->onlyApplication() : nullptr) candidates = db->entitiesWithXData(*app);
        else db->forEachEntity([&](const Entity& e) { candidates.push_back(e.id()); });
        break;
    case SelectionMode::Crossing: candidates = db->entitiesCrossingWindow(window); break;
    case SelectionMode::Window:
        for (ObjectId id : db->entitiesCrossingWindow(window)) {
            const Box2d b = db->entity(id)->bounds();
            if (window.contains({b.minX, b.minY, 0}) && window.contains({b.maxX, b.maxY, 0})) candidates.push_back(id);
        }
        break;
    }
    std::unordered_set<ObjectId> seen;
    for (ObjectId id : candidates)
        if (accept(id) && seen.insert(id).second) result.ids.push_back(id);
    result.status = result.ids.empty() ? InputStatus::None : InputStatus::Value;
    return result;
}

std::int64_t Editor::addSelectionSet(std::vector<ObjectId> ids) {
    const std::int64_t name = nextSet_++;
    sets_.emplace(name, std::move(ids));
    return name;
}

const std::vector<ObjectId>* Editor::selectionSet(std::int64_t name) const {
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : &it->second;
}

bool Editor::freeSelectionSet(std::int64_t name) { return sets_.erase(name) > 0; }

Editor& editor() {
    static Editor instance;
    return instance;
}

}  // namespace host::editor
