// The cross-section command of the command module: the dialog draws the sections itself (through the
// road base library); after it the settings it keeps in the drawing are handed on.
#include "addon/records/road_transect_param.h"
#include "application.h"
#include "commands.h"
#include "host/editor/aced.h"
#include "module/transect/road_transect.h"
#include "record_fields.h"

namespace roadui {

namespace {

// ROADTRANSECT: the cross-section dialog (modal) on the drawing's numbered roads. "绘制当前断面" asks
// for the base point and draws the shown road; "绘制所有断面" stacks every numbered road; "退出" keeps
// the settings only. Either way the settings as the dialog left them come back.
void crossSections(Application& app) {
    CRoadTransect dlg(acedGetAcadFrame());
    const bool drawn = dlg.DoModal() == IDOK;
    ROADTRANSECTPARAM3 record;
    CRoadTransect::GetDataFromDb(&record);
    app.out() << (drawn ? "道路横断面设计: drawn\n" : "道路横断面设计: closed\n");
    app.handBack({records::roadTransectParamTable().recordName(), L"道路横断面设计",
                  RecordFields(records::roadTransectParamTable(), record)});
}

}  // namespace

std::vector<Command> TransectCommands() {
    return {
        {L"ROADTRANSECT", L"道路横断面设计", "the cross-section dialog: draws the section of one road or of every numbered road",
         &crossSections},
    };
}

}  // namespace roadui
