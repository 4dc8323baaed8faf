#pragma once
// The host's editor calls under their own names, as the add-on and the module call them: points as
// three doubles, entity and selection-set names as pairs of 64-bit integers, results as RT codes.

#include <cstdint>

#include "host/db/object_id.h"
#include "host/db/resbuf.h"
#include "host/db/result_codes.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int64_t[2];

// Asks for a point, with a rubber band from base when it is not null. RTNORM with the point,
// RTNONE, RTCAN, or RTKWORD when a typed line answered (acedGetInput gives it).
int acedGetPoint(const ads_real* base, const wchar_t* prompt, ads_point result);
// Asks for one entity. RTNORM with its name and the pick point, RTERROR when the pick missed,
// RTCAN when cancelled.
int acedEntSel(const wchar_t* prompt, ads_name entity, ads_point pickPoint);
// Asks for a text (spaces allowed when cronly is non-zero).
int acedGetString(int cronly, const wchar_t* prompt, wchar_t* result, std::size_t capacity = 512);
// The keyword of the last request answered with RTKWORD.
int acedGetInput(wchar_t* result, std::size_t capacity = 512);

// Selection sets. mode: null (the user selects), L"X" (whole drawing), L"C" or L"W" (crossing or
// window between pt1 and pt2). RTNORM with a set to free with acedSSFree, RTERROR when nothing
// was selected or the filter is malformed, RTCAN when cancelled.
int acedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set);
int acedSSFree(const ads_name set);
int acedSSLength(const ads_name set, std::int32_t* length);
int acedSSName(const ads_name set, std::int32_t index, ads_name entity);

int acdbGetObjectId(host::ObjectId& id, const ads_name entity);
int acdbGetAdsName(ads_name entity, host::ObjectId id);

// printf-style output to the command line (wide format, %s takes a wide string).
int acutPrintf(const wchar_t* format, ...);

// System and header variables of the current drawing; the value comes back as a one-value chain
// with an RT code (rt::Real, rt::Short, rt::String, rt::Point3d, rt::Long).
int acedGetVar(const wchar_t* name, resbuf* result);
int acedSetVar(const wchar_t* name, const resbuf* value);

// The status bar's progress meter.
int acedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos);
int acedSetStatusBarProgressMeterPos(int pos);
void acedRestoreStatusBar();
