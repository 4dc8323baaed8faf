#pragma once
// The road base library's upgrade of earlier roads into road entities, in the order the upgrade
// wizard calls it. Roads of the previous generation are recognised by their own extended data;
// roads drawn by hand are sorted by the planner's description (ROADIDENTIFYPARAM), their pieces
// joined and each centre line paired with its parallel edges. docs/formats.md describes the data.
// Every operation moves the progress bar it is given (none: null) from 0 to 100.

#include <string>
#include <vector>

#include "addon/roadbase/road_identify.h"
#include "host/db/object_id.h"
#include "host/editor/aced.h"

namespace host::ui {
class ProgressBar;
}
using AcDbObjectIdArray = std::vector<host::ObjectId>;

// The previous generation's road centre lines and corner entities.
inline constexpr wchar_t kOldRoadApp[] = L"KESTA99_DLZX";
inline constexpr wchar_t kOldCornerApp[] = L"KESTA99_YQJ";
// The corner entities of the current generation.
inline constexpr wchar_t kRoadCornerApp[] = L"KESTA_ROADYQJ";

// Sorts the lines, arcs and polylines of the selection into centre lines (list1), carriageway edges
// (list2) and sidewalk edges (list3): an entity goes to the first kind whose ticked criteria it all
// meets (its layer, its colour and its linetype, ByLayer ones resolved through the layer). With no
// criterion ticked nothing can be told apart and the lists stay empty.
void SortRoadSS(const ads_name selection, AcDbObjectIdArray& list1, AcDbObjectIdArray& list2, AcDbObjectIdArray& list3,
                ROADIDENTIFYPARAM& param, host::ui::ProgressBar* bar);

// Joins the pieces of each list whose ends lie within maxGap into continuous lines and pairs every
// centre line with the carriageway and sidewalk edges running parallel on either side; each centre
// line with an edge becomes a road entity (a polyline with its road data) whose widths are the
// measured distances, and its edges are joined and linked to it. The new road entities are appended
// to roads; pieces that became part of them are erased, others stay as they were.
void BuildupRoad(AcDbObjectIdArray& roads, AcDbObjectIdArray& list1, AcDbObjectIdArray& list2, AcDbObjectIdArray& list3, double maxGap,
                 host::ui::ProgressBar* bar);

// Sorts the selection's previous-generation entities into road centre lines and corner entities.
void SortRoadId(const ads_name selection, AcDbObjectIdArray& roads, AcDbObjectIdArray& corners, host::ui::ProgressBar* bar);

// Gives every previous-generation road centre line of the list the road data of the current
// generation (taken from its section and name). Current road entities count as done; anything
// else is passed over. Answers how many of the list are road entities afterwards.
int TransToRoadLine(AcDbObjectIdArray roads, host::ui::ProgressBar* bar);

// Turns the previous generation's rounded and cut corner entities of the list into current ones;
// other entities are passed over. Answers how many were turned.
int TransToRoadYqj(AcDbObjectIdArray& corners, host::ui::ProgressBar* bar);
