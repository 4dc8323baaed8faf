#pragma once
// Selection sets of the current drawing through the host's selection calls: one set per object,
// released when the object goes or selects again.

#include <cstdint>
#include <vector>

#include "host/db/geometry.h"
#include "host/db/object_id.h"
#include "host/db/resbuf.h"

namespace vela {

class CVArxSelSet {
public:
    enum SelectStatus { kSelected, kNone, kCanceled, kRejected };

    CVArxSelSet() = default;
    ~CVArxSelSet() { clear(); }
    CVArxSelSet(const CVArxSelSet&) = delete;
    CVArxSelSet& operator=(const CVArxSelSet&) = delete;

    // The user selects (the prompt is the caller's, printed before).
    SelectStatus userSelect(const resbuf* filter = nullptr);
    // Every model-space entity that passes the filter.
    SelectStatus allSelect(const resbuf* filter = nullptr);
    // The entities passing through or inside the window between the two corners (any two opposite ones).
    SelectStatus crossingSelect(const host::Point3d& pt1, const host::Point3d& pt2, const resbuf* filter = nullptr);
    // The entities wholly inside the window.
    SelectStatus windowSelect(const host::Point3d& pt1, const host::Point3d& pt2, const resbuf* filter = nullptr);

    // The selected entities in selection order; empty without a set.
    void asArray(std::vector<host::ObjectId>& ids) const;
    int length() const;
    bool isEmpty() const { return length() == 0; }
    void clear();

private:
    SelectStatus select(const wchar_t* mode, const host::Point3d* pt1, const host::Point3d* pt2, const resbuf* filter);
    std::int64_t set_[2] = {0, 0};
    bool held_ = false;
};

}  // namespace vela
