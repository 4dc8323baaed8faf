#pragma once
// What the editor asks the user for, and the answers: every request can be answered with a value,
// with nothing (Enter), with a cancel (Esc) or, where the command line holds a typed line, with a
// keyword; the caller sees which.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/db/geometry.h"
#include "host/db/object_id.h"

namespace host::editor {

enum class InputStatus { Value, None, Cancel, Keyword };

struct PointRequest {
    std::wstring prompt;
    std::optional<Point3d> basePoint;  // draws a rubber band from here
};

struct EntityRequest {
    std::wstring prompt;
};

struct SelectionRequest {
    std::wstring prompt;
};

struct StringRequest {
    std::wstring prompt;
};

struct PointAnswer {
    InputStatus status = InputStatus::Cancel;
    Point3d point;
    std::wstring keyword;
};

// An entity is answered by its id, or by a pick point that the editor resolves to the nearest
// entity within the pick aperture.
struct EntityAnswer {
    InputStatus status = InputStatus::Cancel;
    ObjectId id;
    std::optional<Point3d> pickPoint;
    std::wstring keyword;
};

// A selection is answered by ids, or by a crossing window.
struct SelectionAnswer {
    InputStatus status = InputStatus::Cancel;
    std::vector<ObjectId> ids;
    std::optional<Box2d> crossingWindow;
};

struct StringAnswer {
    InputStatus status = InputStatus::Cancel;
    std::wstring text;
};

// Where answers come from: a scripted queue in tests and scripts, the drawing canvas in the GUI.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual PointAnswer point(const PointRequest& request) = 0;
    virtual EntityAnswer entity(const EntityRequest& request) = 0;
    virtual SelectionAnswer selection(const SelectionRequest& request) = 0;
    virtual StringAnswer string(const StringRequest& request) = 0;
};

// A request that no one answers: an error of the test or script, never a wait.
class UnansweredRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host::editor
