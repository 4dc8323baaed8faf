#pragma once
// What the tests of the two road dialogs share: the add-on's folders with or without the road data
// file, the drawing's "ROADPARAM", and reading the controls as the planner sees them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addon/planbase/folders.h"
#include "addon/records/dictionaries.h"
#include "addon/records/road_param.h"
#include "addon_folders.h"
#include "dialog_testing.h"
#include "host/ui/classic_names.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/resources/resource.h"

namespace roadtest {

// The nine width edits in the order the planner reads them: motor, non-motor, sidewalk (left and
// right), centre separator, side separators (left and right).
inline constexpr int kWidthEdits[] = {IDC_ROAD_EDIT_LEFTMOTOR,  IDC_ROAD_EDIT_RIGHTMOTOR, IDC_ROAD_EDIT_LEFTNONMOTOR,
                                      IDC_ROAD_EDIT_RIGHTNONMOTOR, IDC_ROAD_EDIT_LEFTWALK, IDC_ROAD_EDIT_RIGHTWALK,
                                      IDC_ROAD_EDIT_MIDSEP,     IDC_ROAD_EDIT_LEFTSEP,   IDC_ROAD_EDIT_RIGHTSEP};
using Texts = std::vector<std::wstring>;

class RoadDialogTest : public ::testing::Test {
protected:
    RoadDialogTest() {
        EXPECT_TRUE(parent_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {100, 80, 400, 600}, nullptr, 0));
    }

    std::filesystem::path dataFile() const { return planbase::AddonRoot() / "config" / "RoadDesignData.ss"; }
    void removeDataFile() { std::filesystem::remove(dataFile()); }
    void writeDataFile(const std::string& text) { addontest::writeBytes(dataFile(), text); }
    void setDimlfac(double dimlfac) { host_.db().variables().set(L"DIMLFAC", dimlfac); }

    const host::ValueChain* stored() {
        return host_.db().xrecordData(host_.db().dictionaryEntry(host_.db().namedObjectsDictionary(), records::kRecordDictionary), L"ROADPARAM");
    }
    ROADPARAM storedRecord() {
        ROADPARAM r;
        EXPECT_TRUE(stored() && records::roadParamTable().read(*stored(), r, GetSysVarDimlfac()));
        return r;
    }
    // Another writer's "ROADPARAM" (the road drawing dialog keeps all 28 values).
    void store(const ROADPARAM& r, std::size_t values = 0) {
        host_.db().setXrecord(host_.db().ensureDictionary(host_.db().namedObjectsDictionary(), records::kRecordDictionary), L"ROADPARAM",
                              records::roadParamTable().write(r, GetSysVarDimlfac(), values));
    }

    static std::wstring text(const CWnd& dlg, int id) { return dlg.dlgItem(id)->text(); }
    static bool enabled(const CWnd& dlg, int id) { return dlg.dlgItem(id)->isEnabled(); }
    static bool visible(const CWnd& dlg, int id) { return dlg.dlgItem(id)->isVisible(); }
    static CComboBox& combo(const CWnd& dlg, int id) { return *dlg.dlgItemAs<CComboBox>(id); }
    static Texts entries(const CWnd& dlg, int id) { return combo(dlg, id).items(); }
    static Texts widths(const CWnd& dlg) {
        Texts out;
        for (int id : kWidthEdits) out.push_back(text(dlg, id));
        return out;
    }
    static std::vector<bool> widthsEnabled(const CWnd& dlg) {
        std::vector<bool> out;
        for (int id : kWidthEdits) out.push_back(enabled(dlg, id));
        return out;
    }
    // Types the nine widths, in the order above, where they differ from what the edits show.
    static void typeWidths(CWnd& dlg, const Texts& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (text(dlg, kWidthEdits[i]) != values[i]) host::ui::user::typeInto(*dlg.dlgItem(kWidthEdits[i]), values[i]);
    }

    host::ui::DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    CWnd parent_;
};

}  // namespace roadtest
