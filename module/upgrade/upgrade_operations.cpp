#include "module/upgrade/upgrade_operations.h"

namespace roaddesignui {

const UpgradeOperations& RoadBaseUpgrade() {
    static const UpgradeOperations ops{&SortRoadSS, &BuildupRoad, &SortRoadId, &TransToRoadLine, &TransToRoadYqj};
    return ops;
}

}  // namespace roaddesignui
