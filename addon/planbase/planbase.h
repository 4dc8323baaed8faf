#pragma once
// PlanBase: the add-on's folders, help file and design standards sets (see folders.h for the layout).

#include <string>

#include "addon/planbase/folders.h"

namespace KS_PATH {

// The common folder (holding config/), ending with a path separator.
std::wstring VGetCommonKESTAPath();

}  // namespace KS_PATH

class CKsSetting {
public:
    // Non-zero and the help file (help/RoadDesign.html under the root) when it exists.
    static int GetHelpFile(std::wstring& path);
    // Non-zero and the add-on folder (holding system/), ending with a path separator.
    static int GetSoftPath(std::wstring& path);
    // The setting that names the root for this process; an empty text returns to the environment and
    // the defaults.
    static void SetSoftPath(const std::wstring& root);
};

class CVelaDataSet {
public:
    // The current standards set: "name" in section [standard] of config/PlanBase.ini, else "国家标准".
    static std::wstring VGetStandardName();
    // Makes name the current standards set (its folder must exist). Non-zero on success.
    static int VSetStandardName(const std::wstring& name);
    // The path of subfolder + fileName in the standards set (the current one when standardName is
    // empty); "\\" separators allowed. With mustExist non-zero the answer is 0 when the file is not
    // there; with 0 the path is given for a file still to be made.
    static int VGetGStandardOneFilePath(std::wstring& out, const std::wstring& subfolder, const std::wstring& fileName,
                                        const std::wstring& standardName, int mustExist);
    // The planning type of the current standards set ("type" in section [standard] of
    // config/PlanBase.ini, else "城市道路"). Non-zero always.
    static int VGetCurGHTypePara(std::wstring& type);
};
