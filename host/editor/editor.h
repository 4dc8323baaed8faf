#pragma once
// The editor: asks the user for points, entities and selections through its input source, prints
// prompts on the command line, snaps points by OSMODE, and keeps the selection sets and the
// progress meter. Requests work on the current document's drawing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/editor/command_line.h"
#include "host/editor/input.h"
#include "host/editor/progress_meter.h"
#include "host/editor/scripted_input.h"
#include "host/editor/selection_filter.h"

namespace host::editor {

// Object snap modes of OSMODE that the editor applies to given points.
namespace osnap {
inline constexpr int Endpoint = 1;
inline constexpr int Midpoint = 2;
inline constexpr int Center = 4;
inline constexpr int Off = 0x4000;  // snapping suspended
}  // namespace osnap

enum class SelectionMode { User, All, Crossing, Window };

struct Selection {
    InputStatus status = InputStatus::Cancel;
    std::vector<ObjectId> ids;
};

class Editor {
public:
    Editor();

    // Where answers come from; the editor's own scripted queue unless another source is set.
    void setInputSource(InputSource* source) { source_ = source ? source : &script_; }
    ScriptedInput& script() { return script_; }
    CommandLine& commandLine() { return commandLine_; }
    ProgressMeter& progressMeter() { return progress_; }

    // A typed line waiting on the command line answers the next request as a keyword, as the host's
    // prompt would take it.
    PointAnswer getPoint(const PointRequest& request);
    EntityAnswer getEntity(const EntityRequest& request);
    StringAnswer getString(const StringRequest& request);
    // User selection asks the input source; All, Crossing and Window select from the model space.
    // Nothing selected answers None; a malformed filter answers Cancel with nothing printed.
    Selection select(SelectionMode mode, const ValueChain* filter = nullptr, const Box2d& window = {});

    // Pick aperture in drawing units (the view's scale times PICKBOX); a pick point finds the nearest
    // entity within it.
    void setPickAperture(double units) { pickAperture_ = units; }
    double pickAperture() const { return pickAperture_; }

    // Selection sets handed out by name, released by the caller.
    std::int64_t addSelectionSet(std::vector<ObjectId> ids);
    const std::vector<ObjectId>* selectionSet(std::int64_t name) const;
    bool freeSelectionSet(std::int64_t name);
    std::size_t openSelectionSets() const { return sets_.size(); }

    // Back to a fresh editor: empty queue and command line, no sets, the scripted source.
    void reset();

    // The point p snaps to by OSMODE (end, mid, centre points within the pick aperture); p itself
    // when nothing is near or snapping is off. Views show it as the cursor moves.
    Point3d snap(const Point3d& p) const;

private:

    ScriptedInput script_;
    InputSource* source_ = &script_;
    CommandLine commandLine_;
    ProgressMeter progress_;
    double pickAperture_ = 1.0;
    std::map<std::int64_t, std::vector<ObjectId>> sets_;
    std::int64_t nextSet_ = 1;
};

// The process's editor.
Editor& editor();

}  // namespace host::editor
