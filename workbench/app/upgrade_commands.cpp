// The road upgrade command of the command module: it puts the seven wizard pages into a wizard sheet
// in their order and runs it; the pages select the road lines and have the road base library convert
// them. Afterwards the road entities the drawing gained are handed on, each with its widths.
#include <algorithm>

#include "addon/roadbase/road_base.h"
#include "application.h"
#include "commands.h"
#include "host/db/database.h"
#include "host/ui/classic_names.h"
#include "module/upgrade/filter_page.h"
#include "module/upgrade/finish_page.h"
#include "module/upgrade/intro_page.h"
#include "module/upgrade/mode_page.h"
#include "module/upgrade/object_page.h"
#include "module/upgrade/tolerance_page.h"
#include "module/upgrade/upgrading_page.h"
#include "records_report.h"

namespace roadui {

namespace {

// UPGRADEROAD: the road upgrade wizard "道路升级向导". After Finish the record handed on names how
// many road entities the drawing holds, per new road in handle order its red-line width and
// section ("新道路1" = "18(0+3+12+3+0)"), and how many current corner entities there are.
void upgradeRoads(Application& app) {
    host::Database& db = app.requireDrawing().database();
    std::vector<host::ObjectId> before = db.entitiesWithXData(GetRoadZxFilterAppName());

    CIntroPage intro;
    CObjectPage objects;
    CModePage mode;
    CFilterPage filter;
    CTolerancePage tolerance;
    CUpgradingPage upgrading;
    CFinishPage finish;
    CPropertySheet sheet(L"道路升级向导", acedGetAcadFrame());
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&intro, &objects, &mode, &filter, &tolerance, &upgrading, &finish})
        sheet.addPage(page);
    sheet.setWizardMode();
    if (sheet.doModal() != ID_WIZFINISH) {
        app.out() << "道路升级向导: cancelled\n";
        return;
    }

    const std::vector<host::ObjectId> after = db.entitiesWithXData(GetRoadZxFilterAppName());
    HandedRecord handed{L"道路升级", L"道路升级向导", {}};
    handed.fields.emplace_back(L"道路数", std::to_wstring(after.size()));
    int n = 0;
    for (host::ObjectId id : after) {
        if (std::binary_search(before.begin(), before.end(), id)) continue;
        ROADPARAM road;
        if (!vela_dl_Get_Xdata(id, road)) continue;
        handed.fields.emplace_back(L"新道路" + std::to_wstring(++n), NumberText(records::RedLineWidth(road)) + L"(" + vela_dl_SectionText(road) + L")");
    }
    handed.fields.emplace_back(L"新道路数", std::to_wstring(n));
    handed.fields.emplace_back(L"圆切角数", std::to_wstring(db.entitiesWithXData(kRoadCornerApp).size()));
    app.out() << "道路升级向导: " << n << " new roads\n";
    app.handBack(std::move(handed));
}

}  // namespace

std::vector<Command> UpgradeCommands() {
    return {
        {L"UPGRADEROAD", L"道路升级向导", "the road upgrade wizard: turns older or hand-drawn road lines into road entities", &upgradeRoads},
    };
}

}  // namespace roadui
