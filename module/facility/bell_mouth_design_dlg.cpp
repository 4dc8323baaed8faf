#include "module/facility/bell_mouth_design_dlg.h"

#include "module/resources/resource.h"

namespace {

constexpr ControlBinding kControls[] = {
    {IDC_BELL_EDIT_A, L"dWidenLength"}, {IDC_BELL_EDIT_B, L"dMouthLength"}, {IDC_BELL_EDIT_C, L"dWidenWidth"}};

const RecordFormSpec<BELLMOUTHEDPARAM> kSpec{&records::bellMouthParamTable, kControls, RecordOpening::AtInitDialog,
                                             RecordWriteBack::WindowDestroyed, 0, L"道路喇叭口"};

}  // namespace

CBellMouthedDesignDlg::CBellMouthedDesignDlg(CWnd* parent) : CRecordPanel<BELLMOUTHEDPARAM>(IDD_BELLMOUTH, parent, kSpec) {}

CBellMouthedDesignDlg::~CBellMouthedDesignDlg() = default;

int CBellMouthedDesignDlg::GetDataFromDb(BELLMOUTHEDPARAM* param) { return records::LoadFromDrawing(records::bellMouthParamTable(), param); }
int CBellMouthedDesignDlg::SetDataToDb(BELLMOUTHEDPARAM* param) { return records::StoreInDrawing(records::bellMouthParamTable(), param); }

bool CBellMouthedDesignDlg::OnInitDialog() {
    if (!CRecordPanel<BELLMOUTHEDPARAM>::OnInitDialog()) return false;
    setText(L"喇叭口设计");
    AddFrames({IDC_BELL_GROUP_PARAM, IDC_BELL_GROUP_SKETCH});
    return true;
}
