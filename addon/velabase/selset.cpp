#include "addon/velabase/selset.h"

#include "host/editor/aced.h"

namespace vela {

CVArxSelSet::SelectStatus CVArxSelSet::select(const wchar_t* mode, const host::Point3d* pt1, const host::Point3d* pt2,
                                              const resbuf* filter) {
    clear();
    ads_point a{}, b{};
    if (pt1) a[0] = pt1->x, a[1] = pt1->y, a[2] = pt1->z;
    if (pt2) b[0] = pt2->x, b[1] = pt2->y, b[2] = pt2->z;
    const int rc = acedSSGet(mode, pt1 ? a : nullptr, pt2 ? b : nullptr, filter, set_);
    switch (rc) {
    case RTNORM: held_ = true; return kSelected;
    case RTCAN: return kCanceled;
    case RTREJ: return kRejected;
    default: return kNone;
    }
}

CVArxSelSet::SelectStatus CVArxSelSet::userSelect(const resbuf* filter) { return select(nullptr, nullptr, nullptr, filter); }

CVArxSelSet::SelectStatus CVArxSelSet::allSelect(const resbuf* filter) { return select(L"X", nullptr, nullptr, filter); }

CVArxSelSet::SelectStatus CVArxSelSet::crossingSelect(const host::Point3d& pt1, const host::Point3d& pt2, const resbuf* filter) {
    return select(L"C", &pt1, &pt2, filter);
}

CVArxSelSet::SelectStatus CVArxSelSet::windowSelect(const host::Point3d& pt1, const host::Point3d& pt2, const resbuf* filter) {
    return select(L"W", &pt1, &pt2, filter);
}

void CVArxSelSet::asArray(std::vector<host::ObjectId>& ids) const {
    ids.clear();
    const int n = length();
    for (int i = 0; i < n; ++i) {
        ads_name entity{};
        host::ObjectId id;
        if (acedSSName(set_, i, entity) == RTNORM && acdbGetObjectId(id, entity) == RTNORM) ids.push_back(id);
    }
}

int CVArxSelSet::length() const {
    std::int32_t n = 0;
    if (!held_ || acedSSLength(set_, &n) != RTNORM) return 0;
    return n;
}

void CVArxSelSet::clear() {
    if (held_) acedSSFree(set_);
    held_ = false;
    set_[0] = set_[1] = 0;
}

}  // namespace vela
