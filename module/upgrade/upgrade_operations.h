#pragma once
// The road base library's upgrade operations as the upgrading page calls them. The page holds them
// as a table of calls so that a test can watch the order and the lists passed between them.

#include <functional>

#include "addon/roadbase/upgrade.h"

namespace roaddesignui {

struct UpgradeOperations {
    std::function<void(const ads_name, AcDbObjectIdArray&, AcDbObjectIdArray&, AcDbObjectIdArray&, ROADIDENTIFYPARAM&, host::ui::ProgressBar*)> sortRoadSS;
    std::function<void(AcDbObjectIdArray&, AcDbObjectIdArray&, AcDbObjectIdArray&, AcDbObjectIdArray&, double, host::ui::ProgressBar*)> buildupRoad;
    std::function<void(const ads_name, AcDbObjectIdArray&, AcDbObjectIdArray&, host::ui::ProgressBar*)> sortRoadId;
    std::function<int(AcDbObjectIdArray, host::ui::ProgressBar*)> transToRoadLine;
    std::function<int(AcDbObjectIdArray&, host::ui::ProgressBar*)> transToRoadYqj;
};

// The road base library's own operations.
const UpgradeOperations& RoadBaseUpgrade();

}  // namespace roaddesignui
