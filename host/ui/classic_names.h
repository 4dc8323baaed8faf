#pragma once
// The framework under the names dialog code has always used: the class names (CWnd, CDialog,
// CListCtrl, ...), the message-map macros (BEGIN_MESSAGE_MAP, ON_BN_CLICKED, ON_WM_TIMER, ...),
// the data-exchange functions (DDX_Text, DDV_MinMaxDouble, ...), the message, style and key numbers
// (WM_HELP, EN_CHANGE, HTCAPTION, ...), and the host's window accessors. Module code includes this
// one header; the framework itself keeps its modern names.
//
// A handler in a message map is named with its class: ON_BN_CLICKED(IDC_X, &CMyDlg::OnBnClickedX).
// Override points take and return bool (OnInitDialog, OnSetActive, OnWizardFinish, ...).

#include <cstdint>
#include <string>

#include "host/ui/bitmap.h"
#include "host/ui/button.h"
#include "host/ui/combo_box.h"
#include "host/ui/data_exchange.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/edit.h"
#include "host/ui/file_dialog.h"
#include "host/ui/host_dialog.h"
#include "host/ui/host_windows.h"
#include "host/ui/ids.h"
#include "host/ui/list_view.h"
#include "host/ui/menu.h"
#include "host/ui/message_map.h"
#include "host/ui/painter.h"
#include "host/ui/progress_bar.h"
#include "host/ui/property_sheet.h"
#include "host/ui/services.h"
#include "host/ui/static_control.h"
#include "host/ui/tool_tip.h"
#include "host/ui/up_down.h"
#include "host/ui/window.h"

// ---- numbers
using namespace host::ui::ids;

// ---- plain types
using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = host::ui::WParam;
using LPARAM = host::ui::LParam;
using LRESULT = host::ui::LResult;
using COLORREF = host::ui::Color;
using HWND = host::ui::WindowHandle;
using TCHAR = wchar_t;
using LPCTSTR = const wchar_t*;
using LPTSTR = wchar_t*;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return host::ui::rgb(r, g, b); }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(host::ui::redOf(c)); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(host::ui::greenOf(c)); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(host::ui::blueOf(c)); }
constexpr WORD LOWORD(std::uintptr_t v) { return host::ui::loWord(v); }
constexpr WORD HIWORD(std::uintptr_t v) { return host::ui::hiWord(v); }
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return host::ui::makeWParam(lo, hi); }
constexpr LPARAM MAKELPARAM(int lo, int hi) { return host::ui::makeLParam(lo, hi); }

// ---- classes
using CWnd = host::ui::Window;
using CDialog = host::ui::Dialog;
using CPropertyPage = host::ui::PropertyPage;
using CPropertySheet = host::ui::PropertySheet;
using CListCtrl = host::ui::ListView;
using CHeaderCtrl = host::ui::HeaderCtrl;
using CEdit = host::ui::Edit;
using CComboBox = host::ui::ComboBox;
using CButton = host::ui::Button;
using CStatic = host::ui::Static;
using CSpinButtonCtrl = host::ui::UpDown;
using CProgressCtrl = host::ui::ProgressBar;
using CToolTipCtrl = host::ui::ToolTip;
using CAdUiBaseDialog = host::ui::HostDialog;
using CAcUiDialog = host::ui::HostDialog;
using CAcUiTrueColorComboBox = host::ui::ColorComboBox;
using CDataExchange = host::ui::DataExchange;
using CRect = host::ui::Rect;
using CPoint = host::ui::Point;
using CSize = host::ui::Size;
using CDC = host::ui::Painter;
using CPaintDC = host::ui::PaintDC;
using CClientDC = host::ui::ClientDC;
using CFont = host::ui::Font;
using CPen = host::ui::Pen;
using CBrush = host::ui::Brush;
using CBitmap = host::ui::Bitmap;
using CMenu = host::ui::Menu;
using CFileDialog = host::ui::FileDialog;

// ---- records
using MSG = host::ui::Message;
using NMHDR = host::ui::NotifyHeader;
using NMLISTVIEW = host::ui::ListViewNotify;
using NM_LISTVIEW = host::ui::ListViewNotify;
using NMITEMACTIVATE = host::ui::ItemActivateNotify;
using LVITEM = host::ui::ListViewItem;
using LV_ITEM = host::ui::ListViewItem;
using NMLVDISPINFO = host::ui::ListViewDisplayInfo;
using LV_DISPINFO = host::ui::ListViewDisplayInfo;
using NMLVKEYDOWN = host::ui::ListViewKeyDown;
using NMHEADER = host::ui::HeaderNotify;
using HD_NOTIFY = host::ui::HeaderNotify;
using NMUPDOWN = host::ui::UpDownNotify;
using HELPINFO = host::ui::HelpInfo;
using LVHITTESTINFO = host::ui::ListViewHitTest;
using CREATESTRUCT = host::ui::CreateParams;
using DRAWITEMSTRUCT = host::ui::DrawItem;
using MEASUREITEMSTRUCT = host::ui::MeasureItem;

// ---- data exchange
template <class T> void DDX_Text(CDataExchange* dx, int id, T& value) { host::ui::exchangeText(*dx, id, value); }
inline void DDX_CBIndex(CDataExchange* dx, int id, int& index) { host::ui::exchangeCBIndex(*dx, id, index); }
inline void DDX_CBString(CDataExchange* dx, int id, std::wstring& value) { host::ui::exchangeCBString(*dx, id, value); }
inline void DDX_CBStringExact(CDataExchange* dx, int id, std::wstring& value) { host::ui::exchangeCBStringExact(*dx, id, value); }
inline void DDX_Check(CDataExchange* dx, int id, int& state) { host::ui::exchangeCheck(*dx, id, state); }
inline void DDX_Radio(CDataExchange* dx, int firstId, int& index) { host::ui::exchangeRadio(*dx, firstId, index); }
inline void DDX_Control(CDataExchange* dx, int id, CWnd& control) { host::ui::exchangeControl(*dx, id, control); }
inline void DDV_MaxChars(CDataExchange* dx, const std::wstring& value, int maxChars) { host::ui::validateMaxChars(*dx, value, maxChars); }
inline void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) { host::ui::validateMinMax(*dx, value, lo, hi); }
inline void DDV_MinMaxUInt(CDataExchange* dx, unsigned value, unsigned lo, unsigned hi) { host::ui::validateMinMax(*dx, value, lo, hi); }
inline void DDV_MinMaxLong(CDataExchange* dx, long value, long lo, long hi) { host::ui::validateMinMax(*dx, value, lo, hi); }
inline void DDV_MinMaxDouble(CDataExchange* dx, double value, double lo, double hi) { host::ui::validateMinMax(*dx, value, lo, hi); }
inline void DDV_MinMaxFloat(CDataExchange* dx, float value, float lo, float hi) { host::ui::validateMinMax(*dx, value, lo, hi); }

// ---- the host's windows and dialog library
inline CWnd* acedGetAcadTextCmdLine() { return host::ui::hostCommandLine(); }
inline CWnd* acedGetAcadFrame() { return host::ui::hostMainWindow(); }
inline CWnd* acedGetAcadDwgView() { return host::ui::hostDrawingView(); }
inline void InitAcUiDLL() {}
// Negative while the key is held down.
inline short GetKeyState(int key) { return host::ui::desktop().isKeyDown(static_cast<std::uint32_t>(key)) ? short(-128) : short(0); }
inline BOOL GetCursorPos(CPoint* p) {
    *p = host::ui::desktop().cursorPos();
    return TRUE;
}
inline CWnd* GetFocus() { return CWnd::focus(); }
inline CWnd* GetCapture() { return CWnd::capture(); }
inline DWORD GetTickCount() { return static_cast<DWORD>(host::ui::desktop().now()); }

// ---- message maps
#define DECLARE_MESSAGE_MAP() UI_DECLARE_MESSAGE_MAP()
#define BEGIN_MESSAGE_MAP(theClass, baseClass) UI_BEGIN_MESSAGE_MAP(theClass, baseClass)
#define END_MESSAGE_MAP() UI_END_MESSAGE_MAP()

#define ON_COMMAND(id, fn) ::host::ui::mm::command<fn>(id),
#define ON_COMMAND_RANGE(first, last, fn) ::host::ui::mm::commandRange<fn>(first, last),
#define ON_CONTROL(code, id, fn) ::host::ui::mm::control<fn>(code, id),
#define ON_CONTROL_REFLECT(code, fn) ::host::ui::mm::controlReflect<fn>(code),
#define ON_NOTIFY(code, id, fn) ::host::ui::mm::notify<fn>(code, id),
#define ON_NOTIFY_REFLECT(code, fn) ::host::ui::mm::notifyReflect<fn>(code),
#define ON_MESSAGE(msg, fn) ::host::ui::mm::message<fn>(msg),

#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

#define ON_WM_TIMER() ::host::ui::mm::timer<&ThisClass::OnTimer>(),
#define ON_WM_MOVE() ::host::ui::mm::move<&ThisClass::OnMove>(),
#define ON_WM_SIZE() ::host::ui::mm::size<&ThisClass::OnSize>(),
#define ON_WM_NCHITTEST() ::host::ui::mm::ncHitTest<&ThisClass::OnNcHitTest>(),
#define ON_WM_LBUTTONDOWN() ::host::ui::mm::mouse<&ThisClass::OnLButtonDown>(WM_LBUTTONDOWN),
#define ON_WM_LBUTTONUP() ::host::ui::mm::mouse<&ThisClass::OnLButtonUp>(WM_LBUTTONUP),
#define ON_WM_LBUTTONDBLCLK() ::host::ui::mm::mouse<&ThisClass::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
#define ON_WM_RBUTTONDOWN() ::host::ui::mm::mouse<&ThisClass::OnRButtonDown>(WM_RBUTTONDOWN),
#define ON_WM_RBUTTONUP() ::host::ui::mm::mouse<&ThisClass::OnRButtonUp>(WM_RBUTTONUP),
#define ON_WM_MOUSEMOVE() ::host::ui::mm::mouse<&ThisClass::OnMouseMove>(WM_MOUSEMOVE),
#define ON_WM_KEYDOWN() ::host::ui::mm::key<&ThisClass::OnKeyDown>(WM_KEYDOWN),
#define ON_WM_KEYUP() ::host::ui::mm::key<&ThisClass::OnKeyUp>(WM_KEYUP),
#define ON_WM_CHAR() ::host::ui::mm::key<&ThisClass::OnChar>(WM_CHAR),
#define ON_WM_SETFOCUS() ::host::ui::mm::focus<&ThisClass::OnSetFocus>(WM_SETFOCUS),
#define ON_WM_KILLFOCUS() ::host::ui::mm::focus<&ThisClass::OnKillFocus>(WM_KILLFOCUS),
#define ON_WM_CLOSE() ::host::ui::mm::plain<&ThisClass::OnClose>(WM_CLOSE),
#define ON_WM_DESTROY() ::host::ui::mm::plain<&ThisClass::OnDestroy>(WM_DESTROY),
#define ON_WM_PAINT() ::host::ui::mm::plain<&ThisClass::OnPaint>(WM_PAINT),
#define ON_WM_HELPINFO() ::host::ui::mm::helpInfo<&ThisClass::OnHelpInfo>(),
#define ON_WM_HSCROLL() ::host::ui::mm::scroll<&ThisClass::OnHScroll>(WM_HSCROLL),
#define ON_WM_VSCROLL() ::host::ui::mm::scroll<&ThisClass::OnVScroll>(WM_VSCROLL),
#define ON_WM_CONTEXTMENU() ::host::ui::mm::contextMenu<&ThisClass::OnContextMenu>(),
#define ON_WM_SHOWWINDOW() ::host::ui::mm::showWindow<&ThisClass::OnShowWindow>(),
#define ON_WM_ACTIVATE() ::host::ui::mm::activate<&ThisClass::OnActivate>(),
#define ON_WM_CREATE() ::host::ui::mm::create<&ThisClass::OnCreate>(),
#define ON_WM_GETDLGCODE() ::host::ui::mm::getDlgCode<&ThisClass::OnGetDlgCode>(),
#define ON_WM_CAPTURECHANGED() ::host::ui::mm::captureChanged<&ThisClass::OnCaptureChanged>(),
