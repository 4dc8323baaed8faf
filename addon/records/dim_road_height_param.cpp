#include "addon/records/dim_road_height_param.h"

namespace records {

const RecordTable<DIMROADHEIGHTPARAM>& dimRoadHeightParamTable() {
    using D = DIMROADHEIGHTPARAM;
    static const RecordTable<D> table(L"DIMROADHEIGHTPARAM", L"", L"",
                                      {
                                          field<&D::nDimType>(L"nDimType"),
                                          field<&D::ptPeg>(L"ptPeg"),
                                          field<&D::ptLeader>(L"ptLeader"),
                                          field<&D::dExistElev>(L"dExistElev"),
                                          field<&D::dPlanElev>(L"dPlanElev"),
                                      });
    return table;
}

}  // namespace records
