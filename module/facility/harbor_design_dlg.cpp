#include "module/facility/harbor_design_dlg.h"

#include "module/resources/resource.h"

namespace {

constexpr ControlBinding kControls[] = {{IDC_HARBOR_EDIT_L1, L"dLength1"},
                                        {IDC_HARBOR_EDIT_L2, L"dLength2"},
                                        {IDC_HARBOR_EDIT_L3, L"dLength3"},
                                        {IDC_HARBOR_EDIT_W, L"dWidth"}};

const RecordFormSpec<HARBORPARAM> kSpec{&records::harborParamTable, kControls, RecordOpening::AtInitDialog,
                                        RecordWriteBack::WindowDestroyed, 0, L"道路车港"};

}  // namespace

CHarborDesignDlg::CHarborDesignDlg(CWnd* parent) : CRecordPanel<HARBORPARAM>(IDD_HARBOR, parent, kSpec) {}

CHarborDesignDlg::~CHarborDesignDlg() = default;

int CHarborDesignDlg::GetDataFromDb(HARBORPARAM* param) { return records::LoadFromDrawing(records::harborParamTable(), param); }
int CHarborDesignDlg::SetDataToDb(HARBORPARAM* param) { return records::StoreInDrawing(records::harborParamTable(), param); }

bool CHarborDesignDlg::OnInitDialog() {
    if (!CRecordPanel<HARBORPARAM>::OnInitDialog()) return false;
    setText(L"车港设计");
    AddFrames({IDC_HARBOR_GROUP_PARAM, IDC_HARBOR_GROUP_SKETCH});
    return true;
}
