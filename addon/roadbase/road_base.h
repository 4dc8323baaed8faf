#pragma once
// RoadBase: roads as the add-on keeps them. A road centre line carries its ROADPARAM as extended
// data of the application GetRoadZxFilterAppName(); the same record also travels as a text (the road
// data text). Both formats, the settings file and the crossing table file are described in
// docs/formats.md.

#include <string>
#include <vector>

#include "addon/roadbase/jck_data.h"
#include "addon/roadbase/upgrade.h"  // the upgrade of earlier roads into road entities
#include "addon/records/road_param.h"
#include "addon/records/road_transect_param.h"
#include "host/db/object_id.h"

// The drawing's DIMLFAC, never 0: a drawing holding 0 (or none open) gives 1, a negative value (the
// host's convention for paper space) is used by its size.
double GetSysVarDimlfac();

// ---- the road record on a road entity and as text ------------------------------------------------

// Non-zero when the entity carries road data of the centre-line application and it filled the record.
int vela_dl_Get_Xdata(host::ObjectId road, ROADPARAM& param);
// Writes the record as the entity's road data, registering the application. Non-zero on success.
int vela_dl_Set_Xdata(host::ObjectId road, const ROADPARAM& param);
// Non-zero when the text filled the record: either a full road data text (as vela_dl_RoadDataText
// writes; every field) or a section string (the widths and green belts of the layout it fits).
int vela_dl_getRdData(const std::wstring& text, ROADPARAM& param);
// The full road data text of a record: "ROADPARAM/1;" then "key=value" fields separated by ";".
std::wstring vela_dl_RoadDataText(const ROADPARAM& param);
// The section string of the record's board layout (long form, green belts at both ends).
std::wstring vela_dl_SectionText(const ROADPARAM& param);

// Whether the entity is a road centre line (carries the centre-line application's road data).
int ksIsZxByXdata_PLAN_TEST(host::ObjectId id);
// The ids an entity keeps under a key of its extension dictionary (an xrecord of hard pointers, code
// 340; soft pointers are read too). Non-zero when at least one of them is still in the drawing.
int ksGetIdFromDict_PLAN_TEST(host::ObjectId id, const std::wstring& key, std::vector<host::ObjectId>& ids);
int ksSetIdToDict_PLAN_TEST(host::ObjectId id, const std::wstring& key, const std::vector<host::ObjectId>& ids);
// The objects of the road an entity belongs to: a centre line answers itself (n 1); a road line linked
// to its centre line under "DLZX_BX" answers the centre line first, then its other linked lines (n 2 or
// 3). Non-zero when a centre line was found.
int ksGetRoadSegObjIds_PLAN_TEST(host::ObjectId id, std::vector<host::ObjectId>& ids, int& n);

// ---- cross-sections ------------------------------------------------------------------------------

// Draws the road's cross-section at transect.ptBase into the current drawing (lines for the surface,
// kerbs and red lines, texts for the parts, widths and label). flags: reserved, pass 0. Non-zero when
// something was drawn; pMin and pMax are then the corners of what was drawn, in drawing units.
int RoadTransect_New2(ROADTRANSECTPARAM3 transect, ROADPARAM road, int flags, host::Point3d& pMin, host::Point3d& pMax);
int RoadTransect_New3(ROADTRANSECTPARAM3 transect, ROADPARAM road, int flags);
// The current standard's library drawing of elevation trees ("立面树.dwg") or lamps ("立面灯.dwg") in
// its "图例图库\\SysLib2k\\道路图库\\" folder; empty when the standard has none.
std::wstring GetElevationBlockLibrary(bool trees);

// ---- road data kept beside the record ------------------------------------------------------------

class CRoadXdata {
public:
    // The current cross-section number text (kept in the settings file).
    static std::wstring GetRoadHdmNum();
    static void SetRoadHdmNum(const std::wstring& number);
    // Remark and implementation status of a road: texts of the applications "QS_DLBZ" and "QS_SSQK".
    static std::wstring GetRoadRemark(host::ObjectId road);
    static int SetRoadRemark(host::ObjectId road, const std::wstring& remark);
    static std::wstring GetRoadSsqk(host::ObjectId road);
    static int SetRoadSsqk(host::ObjectId road, const std::wstring& status);
    // The red-line width (the nine widths) of a road, 0 when the entity is no road.
    static double GetRoadWidth(host::ObjectId road);
};

// ---- the road data file ---------------------------------------------------------------------------

class CKsRoadGradeData {
public:
    // Splits at every separator (empty parts kept). Non-zero, with the parts in order, unless the
    // text or the separator is empty.
    static int BreakString(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& parts);
};

// ---- switches that outlive a dialog (the settings file) -------------------------------------------

// Whether a road drawing command is running (a state of this process, set by the command).
int IsStartDrawRoad();
void SetStartDrawRoad(int started);
// Draw the red line where a sidewalk has no width.
int IsDrawNoWidthRx();
void SetDrawNoWidthRx(int draw);
// Initial state of "draw separators".
int JudgeDrawFgd();
void SetDrawFgd(int draw);
// Fillets at both ends where the kerb line is cut (on above 0.001).
double GetTwoYqjRadius();
void SetTwoYqjRadius(double value);
// The tangent length of cut corners ("内切外切"), drawing units (kept in metres).
double GetNqWqTangentDist();
void SetNqWqTangentDist(double drawingUnits);

class CRoadYQJRadiuOpr {
public:
    // 1: the crossing radius follows the crossing angle (the settings of 道路半径推算.ini).
    static int GetRadiuType();
    static void SetRadiuType(int type);
    // The corner parameter is taken as the tangent length.
    static int IsViewTriAngle();
    static void SetViewTriAngle(int view);
    // The radius for a crossing at angleDegrees: the base radius changed by the radius-by-angle settings
    // of the current standard (D = R*[1+FIX((B+A-C)/B)*F%] below 90 degrees, D = R*[1+FIX((B+C-A)/B)*F%]
    // above, the FIX term never below 0) and rounded by their method. The base radius when the settings are
    // missing or malformed, or when the radius type is 0.
    static double AdjustRadius(double radius, double angleDegrees);
};

// Index in the road attribute file's road class list ("QS_TYPE") for a road of that red-line width
// (drawing units, turned into metres by DIMLFAC): the first entry whose minimum width in "WIDTH" the
// road reaches; built-in minimums 50, 40, 24, 0 metres when the file gives none or a malformed list.
int GetRoadTypeIndex(double totalWidth);

// Non-zero and the path of the road attribute file / board-defaults INI file (config/ of the common
// folder) when it exists.
int GetRoadAttributeFile(std::wstring& path);
int GetRoadBoardFile(std::wstring& path);
// The road base library's settings file (config/RoadBaseSettings.ini of the common folder).
std::wstring GetRoadBaseSettingsFile();

// The edition ("Version" in the settings file, default "标准版"; "云岫版" changes a few rules).
std::wstring GetRoadVersion();
// The application whose extended data marks a road centre line.
std::wstring GetRoadZxFilterAppName();
