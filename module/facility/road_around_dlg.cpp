#include "module/facility/road_around_dlg.h"

#include "addon/fileutil/encoding.h"
#include "addon/planbase/planbase.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CRoadAroundDlg, CRecordPanel<ROADAROUNDPARAM2>)
ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr const wchar_t* kCornerTreatments[] = {L"内圆外圆", L"内圆外切", L"内切外切"};

constexpr ControlBinding kControls[] = {
    {IDC_AROUND_EDIT_R, L"dInnerRadius"},     {IDC_AROUND_EDIT_W, L"dRoadWidth"},
    {IDC_AROUND_EDIT_W1, L"dOuterWalkWidth"}, {IDC_AROUND_EDIT_W2, L"dInnerWalkWidth"},
    {IDC_AROUND_EDIT_FILLET, L"dFilletRadius"}, {IDC_AROUND_COMBO_CUT, L"nRoundCutType", Shown::ListIndex}};

const RecordFormSpec<ROADAROUNDPARAM2> kSpec{&records::roadAroundParamTable, kControls, RecordOpening::AtConstruction,
                                             RecordWriteBack::ObjectDestroyed, 0, L"道路环岛"};

}  // namespace

CRoadAroundDlg::CRoadAroundDlg(CWnd* parent) : CRecordPanel<ROADAROUNDPARAM2>(IDD_ROADAROUND, parent, kSpec) {}

CRoadAroundDlg::~CRoadAroundDlg() = default;

int CRoadAroundDlg::GetDataFromDb(ROADAROUNDPARAM2* param) { return records::LoadFromDrawing(records::roadAroundParamTable(), param); }
int CRoadAroundDlg::SetDataToDb(ROADAROUNDPARAM2* param) { return records::StoreInDrawing(records::roadAroundParamTable(), param); }

void CRoadAroundDlg::InitData() {
    Table().applyDefaults(m_record, GetSysVarDimlfac());
    if (isWindow()) MappingData(0);
}

bool CRoadAroundDlg::OnInitDialog() {
    // The treatments are in the list before the record is shown in it.
    auto* cuts = dlgItemAs<CComboBox>(IDC_AROUND_COMBO_CUT);
    for (const wchar_t* name : kCornerTreatments) cuts->addString(name);
    if (!CRecordPanel<ROADAROUNDPARAM2>::OnInitDialog()) return false;
    setText(L"道路环岛设计");
    AddFrames({IDC_AROUND_GROUP_PICTURE, IDC_AROUND_GROUP_SIZE});
    ShowPicture();
    return true;
}

// The add-on's picture "system\\环岛.bmp", centred in its box; none when there is no installation
// folder or the file does not load.
void CRoadAroundDlg::ShowPicture() {
    std::wstring folder;
    if (!CKsSetting::GetSoftPath(folder)) return;
    const CBitmap picture = CBitmap::fromFile(fileutil::NativePath(folder + L"system\\环岛.bmp"));
    auto* box = dlgItemAs<CStatic>(IDC_AROUND_PICTURE);
    if (picture.isNull() || !box) return;
    const CRect frame = box->rectInParent();
    box->moveWindow(frame.left + (frame.width() - picture.width()) / 2, frame.top + (frame.height() - picture.height()) / 2,
                    picture.width(), picture.height());
    box->setBitmap(picture);
}

void CRoadAroundDlg::OnClose() {
    // The close box answers the prompt of the command that runs the panel.
    TypeIntoCommandLine(L"Q\n");
    CRecordPanel<ROADAROUNDPARAM2>::OnClose();
}
