#include "module/facility/park_design_dlg.h"

#include "addon/roadbase/road_base.h"
#include "host/ui/data_exchange.h"
#include "module/facility/park_tables.h"
#include "module/resources/resource.h"

namespace park = roaddesignui::park;

BEGIN_MESSAGE_MAP(CParkDesignDlg, CRecordPanel<PARKPARAM>)
ON_CBN_SELCHANGE(IDC_PARK_COMBO_CARTYPE, &CParkDesignDlg::OnSelchangeComboCartype)
ON_CBN_SELCHANGE(IDC_PARK_COMBO_PARKWAY, &CParkDesignDlg::OnSelchangeComboParkway)
ON_CBN_SELCHANGE(IDC_PARK_COMBO_DESIGNMODE, &CParkDesignDlg::OnSelchangeComboDesignmode)
ON_EN_CHANGE(IDC_PARK_EDIT_PARKDIST, &CParkDesignDlg::OnChangeEditParkdist)
ON_EN_CHANGE(IDC_PARK_EDIT_WIDTHFORPARK, &CParkDesignDlg::OnChangeEditWidthforpark)
ON_EN_CHANGE(IDC_PARK_EDIT_WIDTHFORPATH, &CParkDesignDlg::OnChangeEditWidthforpath)
ON_EN_CHANGE(IDC_PARK_EDIT_WIDTHFORPATH2, &CParkDesignDlg::OnChangeEditWidthforpath2)
END_MESSAGE_MAP()

namespace {

constexpr ControlBinding kControls[] = {
    {IDC_PARK_COMBO_DESIGNMODE, L"nDesignMode", Shown::ListIndex},
    {IDC_PARK_COMBO_CARTYPE, L"nCarType", Shown::ListIndex},
    {IDC_PARK_COMBO_PARKWAY, L"nParkWay", Shown::ListIndex},
    {IDC_PARK_EDIT_PARKDIST, L"dParkDist"},
    {IDC_PARK_EDIT_WIDTHFORPARK, L"dWidthForPark"},
    {IDC_PARK_EDIT_WIDTHFORPATH, L"dWidthForPath"},
    {IDC_PARK_EDIT_WIDTHFORPATH2, L"dWidthForPath2"},
    {IDC_PARK_EDIT_WIDTH, L"dParkWidth"},
    {IDC_PARK_EDIT_LENGTH, L"dParkLength"},
};
const RecordFormSpec<PARKPARAM> kSpec{&records::parkParamTable, kControls, RecordOpening::AtInitDialog,
                                      RecordWriteBack::WindowDestroyed, 0, L"道路停车场"};

constexpr int kFrames[] = {IDC_PARK_GROUP_TYPE, IDC_PARK_GROUP_MODE, IDC_PARK_GROUP_SIZE, IDC_PARK_GROUP_SKETCH};

// Texts the panel sets itself: its own edit notifications are not the planner's typing.
struct Quiet {
    explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
    ~Quiet() { --depth_; }
    int& depth_;
};

// B, L, S, S2 of the table for the record's class and way, in drawing units.
void applyStall(PARKPARAM& record) {
    const park::StallGeometry stall = park::Stall(record.nCarType, record.nParkWay);
    const double dimlfac = GetSysVarDimlfac();
    record.dParkDist = stall.B / dimlfac;
    record.dWidthForPark = stall.L / dimlfac;
    record.dWidthForPath = stall.S / dimlfac;
    record.dWidthForPath2 = stall.S2 / dimlfac;
}

}  // namespace

CParkDesignDlg::CParkDesignDlg(CWnd* parent) : CRecordPanel<PARKPARAM>(IDD_PARKDESIGN, parent, kSpec) {
    applyStall(m_record);  // the table's other defaults are the record table's
    CalcUnitInfo();
}

CParkDesignDlg::~CParkDesignDlg() = default;

int CParkDesignDlg::GetDataFromDb(PARKPARAM* record) { return records::LoadFromDrawing(records::parkParamTable(), record); }
int CParkDesignDlg::SetDataToDb(PARKPARAM* record) { return records::StoreInDrawing(records::parkParamTable(), record); }

bool CParkDesignDlg::OnInitDialog() {
    // The lists hold their entries before the record is shown in them.
    auto* classes = dlgItemAs<CComboBox>(IDC_PARK_COMBO_CARTYPE);
    for (std::wstring_view name : park::CarClasses()) classes->addString(name);
    auto* modes = dlgItemAs<CComboBox>(IDC_PARK_COMBO_DESIGNMODE);
    for (std::wstring_view name : park::DesignModes()) modes->addString(name);
    AddParkWayItem();
    if (!CRecordPanel<PARKPARAM>::OnInitDialog()) return false;  // the stored record, or the defaults written
    setText(L"停车场设计");
    for (int i = 0; i < 4; ++i) m_frames[i].RepleaceFrm(this, kFrames[i], 1);
    SetCurSketch();
    SetCtrlValid();
    m_quiet = 0;
    return true;
}

bool CParkDesignDlg::MappingData(int toRecord) {
    if (!isWindow()) return false;
    if (toRecord) return CRecordPanel<PARKPARAM>::MappingData(1);
    Quiet quiet(m_quiet);
    AddParkWayItem();
    CalcUnitInfo();
    const bool shown = CRecordPanel<PARKPARAM>::MappingData(0);
    ShowUnitInfo();
    ShowSizeCaptions();
    return shown;
}

void CParkDesignDlg::InitData() {
    PARKPARAM defaults;
    Table().applyDefaults(defaults, GetSysVarDimlfac());  // mode 0, class 0, way 0, width 100 m, length 60 m
    defaults.nDesignMode = 0;
    defaults.nCarType = 0;
    defaults.nParkWay = 0;
    applyStall(defaults);
    m_record = defaults;
    MappingData(0);
}

void CParkDesignDlg::SetDefaultSize() {
    applyStall(m_record);
    if (!isWindow()) return;
    Quiet quiet(m_quiet);
    ShowReal(IDC_PARK_EDIT_PARKDIST, m_record.dParkDist);
    ShowReal(IDC_PARK_EDIT_WIDTHFORPARK, m_record.dWidthForPark);
    ShowReal(IDC_PARK_EDIT_WIDTHFORPATH, m_record.dWidthForPath);
    ShowReal(IDC_PARK_EDIT_WIDTHFORPATH2, m_record.dWidthForPath2);
}

void CParkDesignDlg::CalcUnitInfo() {
    const PARKPARAM& p = m_record;
    if (p.nCarType == 0 || p.nCarType == 1 || ((p.nCarType == 2 || p.nCarType == 3) && p.nParkWay == 0)) {
        m_dUnitWidth = p.dWidthForPath + 2 * p.dWidthForPark;
        m_dUnitArea = p.dParkDist * p.dWidthForPath / 2;
    } else if (p.nCarType == 2 || p.nCarType == 3) {
        m_dUnitWidth = (p.dWidthForPath + p.dWidthForPath2) / 2 + p.dWidthForPark;
        m_dUnitArea = p.dParkDist * p.dWidthForPath;
    }
}

void CParkDesignDlg::AddParkWayItem() {
    if (!isWindow()) return;
    auto* ways = dlgItemAs<CComboBox>(IDC_PARK_COMBO_PARKWAY);
    ways->resetContent();
    for (std::wstring_view name : park::ParkWays(m_record.nCarType)) ways->addString(name);
}

void CParkDesignDlg::SetCtrlValid() {
    if (!isWindow()) return;
    const bool departure = park::HasDepartureAisle(m_record.nCarType, m_record.nParkWay);
    dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->enableWindow(departure);
    setDlgItemText(IDC_PARK_LABEL_PATH, departure ? L"停车通道宽度(S1)" : L"通道宽度(S)");
}

void CParkDesignDlg::SetCurSketch() {
    if (!isWindow()) return;
    const int id = park::SketchId(m_record.nCarType, m_record.nParkWay);
    dlgItemAs<CStatic>(IDC_PARK_SKETCH)->setBitmap(id ? host::ui::loadBitmap(id) : CBitmap());
}

void CParkDesignDlg::OnSelchangeComboCartype() {
    m_record.nCarType = dlgItemAs<CComboBox>(IDC_PARK_COMBO_CARTYPE)->curSel();
    AddParkWayItem();
    dlgItemAs<CComboBox>(IDC_PARK_COMBO_PARKWAY)->setCurSel(0);
    OnSelchangeComboParkway();
}

void CParkDesignDlg::OnSelchangeComboParkway() {
    m_record.nParkWay = dlgItemAs<CComboBox>(IDC_PARK_COMBO_PARKWAY)->curSel();
    SetDefaultSize();
    CalcUnitInfo();
    ShowUnitInfo();
    SetCtrlValid();
    SetCurSketch();
}

void CParkDesignDlg::OnSelchangeComboDesignmode() {
    auto* modes = dlgItemAs<CComboBox>(IDC_PARK_COMBO_DESIGNMODE);
    const int before = m_record.nDesignMode;
    // Choosing the mode the sizes are in already converts nothing.
    if (modes->curSel() == before) return;
    if (!MappingData(1)) {
        // A field held no number (the planner was told): the mode stays what it was.
        modes->setCurSel(before);
        return;
    }
    ShowSizeCaptions();
    const double dimlfac = GetSysVarDimlfac();
    const double factor = m_record.nDesignMode == 1 ? dimlfac : 1 / dimlfac;
    m_record.dParkWidth *= factor;
    m_record.dParkLength *= factor;
    Quiet quiet(m_quiet);
    ShowReal(IDC_PARK_EDIT_WIDTH, m_record.dParkWidth);
    ShowReal(IDC_PARK_EDIT_LENGTH, m_record.dParkLength);
}

void CParkDesignDlg::OnChangeStallSize() {
    if (m_quiet > 0) return;
    // While a field holds no number (the planner is still typing it) the figures stay.
    const int ids[] = {IDC_PARK_EDIT_PARKDIST, IDC_PARK_EDIT_WIDTHFORPARK, IDC_PARK_EDIT_WIDTHFORPATH, IDC_PARK_EDIT_WIDTHFORPATH2};
    double values[4];
    for (int i = 0; i < 4; ++i)
        if (!host::ui::parseReal(dlgItemText(ids[i]), values[i])) return;
    m_record.dParkDist = values[0];
    m_record.dWidthForPark = values[1];
    m_record.dWidthForPath = values[2];
    m_record.dWidthForPath2 = values[3];
    CalcUnitInfo();
    ShowUnitInfo();
}

void CParkDesignDlg::ShowUnitInfo() {
    ShowReal(IDC_PARK_EDIT_UNITWIDTH, m_dUnitWidth);
    ShowReal(IDC_PARK_EDIT_UNITAREA, m_dUnitArea);
}

void CParkDesignDlg::ShowSizeCaptions() {
    const bool bySpaces = m_record.nDesignMode == 1;
    setDlgItemText(IDC_PARK_LABEL_LENGTH, bySpaces ? L"车位总数" : L"停车场长");
    setDlgItemText(IDC_PARK_LABEL_WIDTH, bySpaces ? L"每排车位数" : L"停车场宽");
}

void CParkDesignDlg::ShowReal(int id, double value) { setDlgItemText(id, host::ui::formatReal(value, 15)); }
