#include "module/facility/turnaround_design_dlg.h"

#include <optional>

#include "addon/roadbase/road_base.h"
#include "host/ui/data_exchange.h"
#include "module/frame/panel_support.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CTurnAroundDesignDlg, CRecordPanel<TURNAROUNDPARAM>)
ON_EN_CHANGE(IDC_TURN_EDIT_TYPE, &CTurnAroundDesignDlg::OnChangeEditType)
ON_BN_CLICKED(IDC_TURN_BTN_MIRROR, &CTurnAroundDesignDlg::OnBnClickedButtonMirror)
END_MESSAGE_MAP()

namespace {

constexpr ControlBinding kControls[] = {
    {IDC_TURN_EDIT_TYPE, L"nType"}, {IDC_TURN_EDIT_A, L"dSizeA"}, {IDC_TURN_EDIT_B, L"dSizeB"}, {IDC_TURN_EDIT_C, L"dSizeC"},
    {IDC_TURN_EDIT_D, L"dSizeD"},   {IDC_TURN_EDIT_L, L"dSizeL"}, {IDC_TURN_EDIT_R, L"dSizeR"},
};
const RecordFormSpec<TURNAROUNDPARAM> kSpec{&records::turnAroundParamTable, kControls, RecordOpening::AtInitDialog,
                                            RecordWriteBack::WindowDestroyed, 0, L"道路回车场"};

// A dimension of a shape: its default in metres, and whether the shape uses it (else its field is
// disabled and keeps the default).
struct Dimension {
    double metres;
    bool on;
};
// Per shape: B, C, D, L, R.
struct Shape {
    Dimension B, C, D, L, R;
};
constexpr Dimension off{0, false};
constexpr Shape kShapeTable[CTurnAroundDesignDlg::kShapes] = {
    {off, off, off, {18, true}, {6, true}},
    {off, off, off, {18, true}, {6, true}},
    {{17.5, true}, off, off, {17, true}, off},
    {{8, true}, {3, true}, {13, true}, {16, true}, off},
    {{6, true}, {4, true}, {1.5, true}, off, off},
    {off, off, off, {25, true}, off},
    {{10, true}, off, off, {22, true}, off},
    {{15, true}, {4.5, true}, {6, true}, {18, true}, {6, true}},
};

const Shape& shapeOf(int type) { return kShapeTable[type >= 0 && type < CTurnAroundDesignDlg::kShapes ? type : 0]; }

// The fields of B, C, D, L, R with their members, in the order of the shape table.
struct SizeField {
    int id;
    double TURNAROUNDPARAM::*member;
    Dimension Shape::*dimension;
};
constexpr SizeField kSizes[] = {
    {IDC_TURN_EDIT_B, &TURNAROUNDPARAM::dSizeB, &Shape::B}, {IDC_TURN_EDIT_C, &TURNAROUNDPARAM::dSizeC, &Shape::C},
    {IDC_TURN_EDIT_D, &TURNAROUNDPARAM::dSizeD, &Shape::D}, {IDC_TURN_EDIT_L, &TURNAROUNDPARAM::dSizeL, &Shape::L},
    {IDC_TURN_EDIT_R, &TURNAROUNDPARAM::dSizeR, &Shape::R},
};

struct Quiet {
    explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
    ~Quiet() { --depth_; }
    int& depth_;
};

}  // namespace

CTurnAroundDesignDlg::CTurnAroundDesignDlg(CWnd* parent) : CRecordPanel<TURNAROUNDPARAM>(IDD_TURNAROUND, parent, kSpec) {
    m_record = TURNAROUNDPARAM{};  // shape 0, all values 0 until the panel opens
}

CTurnAroundDesignDlg::~CTurnAroundDesignDlg() = default;

int CTurnAroundDesignDlg::GetDataFromDb(TURNAROUNDPARAM* record) {
    return records::LoadFromDrawing(records::turnAroundParamTable(), record);
}

int CTurnAroundDesignDlg::SetDataToDb(TURNAROUNDPARAM* record) {
    if (!record) return 0;
    TURNAROUNDPARAM stored = *record;
    stored.dSizeA = 0;
    return records::StoreInDrawing(records::turnAroundParamTable(), &stored);
}

bool CTurnAroundDesignDlg::OnInitDialog() {
    // The spin steps the shape field from 0 to 7 and round again; bound before the record is shown,
    // so that it starts from the shape shown.
    auto* spin = dlgItemAs<CSpinButtonCtrl>(IDC_TURN_SPIN_TYPE);
    spin->setBuddy(dlgItem(IDC_TURN_EDIT_TYPE));
    spin->setRange(0, kShapes - 1);
    if (!CRecordPanel<TURNAROUNDPARAM>::OnInitDialog()) return false;  // the stored record, or shape 0 written
    setText(L"回车场设计");
    m_frames[0].RepleaceFrm(this, IDC_TURN_GROUP_TYPE, 1);
    m_frames[1].RepleaceFrm(this, IDC_TURN_GROUP_SIZE, 1);
    SetCurSketch();
    SetCtrlValid();
    m_quiet = 0;
    return true;
}

bool CTurnAroundDesignDlg::MappingData(int toRecord) {
    if (!isWindow()) return false;
    Quiet quiet(m_quiet);
    m_record.dSizeA = 0;
    const bool mapped = CRecordPanel<TURNAROUNDPARAM>::MappingData(toRecord);
    m_record.dSizeA = 0;
    if (toRecord) setDlgItemText(IDC_TURN_EDIT_A, L"0");
    return mapped;
}

void CTurnAroundDesignDlg::InitData() {
    m_record = TURNAROUNDPARAM{};
    SetDefaultSize();
}

void CTurnAroundDesignDlg::SetDefaultSize() {
    const Shape& shape = shapeOf(m_record.nType);
    const double dimlfac = GetSysVarDimlfac();
    for (const SizeField& f : kSizes) m_record.*f.member = (shape.*f.dimension).metres / dimlfac;
    m_record.dSizeA = 0;
    if (isWindow()) MappingData(0);
}

void CTurnAroundDesignDlg::SetCtrlValid() {
    if (!isWindow()) return;
    const Shape& shape = shapeOf(m_record.nType);
    for (const SizeField& f : kSizes) dlgItem(f.id)->enableWindow((shape.*f.dimension).on);
}

void CTurnAroundDesignDlg::SetCurSketch() {
    if (!isWindow()) return;
    const int type = m_record.nType >= 0 && m_record.nType < kShapes ? m_record.nType : 0;
    dlgItemAs<CStatic>(IDC_TURN_SKETCH)->setBitmap(host::ui::loadBitmap(IDB_SKETCH_TURNAROUND0 + type));
}

void CTurnAroundDesignDlg::OnChangeEditType() {
    if (m_quiet > 0) return;
    const std::wstring text = dlgItemText(IDC_TURN_EDIT_TYPE);
    long long shape = 0;
    // An emptied field is a number still to come: the shape stays until one is typed.
    if (!host::ui::parseInteger(text, shape)) return;
    const long long clamped = shape >= kShapes ? kShapes - 1 : shape < 0 ? 0 : shape;
    if (clamped != shape) {
        // The corrected number is written back; that change applies the shape.
        setDlgItemText(IDC_TURN_EDIT_TYPE, std::to_wstring(clamped));
        return;
    }
    m_record.nType = static_cast<int>(shape);
    SetCurSketch();
    SetCtrlValid();
    SetDefaultSize();
}

void CTurnAroundDesignDlg::OnBnClickedButtonMirror() { TypeIntoCommandLine(L"M\n"); }
