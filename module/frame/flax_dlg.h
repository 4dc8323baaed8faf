#pragma once
// CFlaxDlg: the base of the module's panels. A borderless popup with a thin caption bar of its own
// (help, window-lock and close buttons, dragged by the bar), that snaps to the edges of the drawing
// view or the main window when moved near them, and that collapses to a strip when it is docked, not
// locked and the mouse leaves it (and expands again when the mouse comes back).

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "addon/velabase/ui/caption_buttons.h"
#include "addon/velabase/ui/flax_frame.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

// The private messages of the panels.
inline constexpr UINT WM_FLAX_CURSOR_INSIDE = 0x7101;  // answers 1 when the cursor was over the panel

class ROADDESIGNUI_API CFlaxDlg : public CAcUiDialog {
    DECLARE_MESSAGE_MAP()
public:
    // Dock sides: 1 to 4 the left, top, right and bottom edge of the drawing view, 5 to 8 the same
    // edges of the main window; 0 not docked.
    enum DockSide { kNotDocked = 0 };
    static constexpr int kCaptionHeight = 12;
    static constexpr UINT_PTR kCollapseTimer = 10000;
    static constexpr unsigned kCollapsePeriod = 500;

    CFlaxDlg(UINT templateId, CWnd* parent);

    // Creates the panel modeless from its template.
    bool Create(CWnd* parent);

    bool PreCreateWindow(CREATESTRUCT& params) override;
    bool OnInitDialog() override;
    bool PreTranslateMessage(MSG& message) override;
    // A panel's close box or Esc: a modal panel ends with Cancel, a modeless one goes (its window is
    // destroyed, which is when record panels write their record).
    void OnCancel() override;

    int GetDockSide() const { return m_dockSide; }
    bool IsExpanded() const { return m_expanded != 0; }
    bool IsCursorInside() const { return m_cursorInside != 0; }
    vela::CSwitchBtn& GetLockSwitch() { return m_lock; }
    CToolTipCtrl& GetToolTips() { return m_toolTips; }
    // The area of the caption bar that drags the panel (client coordinates); empty while collapsed.
    CRect GetDragArea() const;

    // Turns the panel's group boxes into collapsible frames, which the panel owns.
    void AddFrames(std::initializer_list<int> groupIds);
    // The frame made of that group box; null when there is none.
    vela::CFlaxFrm* Frame(int groupId) const;

protected:
    void OnPaint();
    LRESULT OnNcHitTest(CPoint screenPoint);
    void OnMove(int x, int y);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnBnClickedHelp();
    void OnBnClickedClose();
    LRESULT OnCursorInsideQuery(WPARAM, LPARAM);
    LRESULT OnFrameUnfolded(WPARAM groupId, LPARAM heightChange);
    LRESULT OnFrameFolded(WPARAM groupId, LPARAM heightChange);

    // A collapsible frame changed its height by delta (positive: unfolded): the controls below the
    // frame move by it (unfolding moves back what the folding moved; the frame's own controls stay)
    // and the panel's height changes by it. Panels with their own layout rule override this.
    virtual void OnFrameHeightChanged(int groupId, int delta);

private:
    void Snap(bool findDockSide);
    void Collapse();
    void Expand();
    void MoveChildren(int dx, int dy);
    void ShowCaptionButtons(bool show);

    vela::CSwitchBtn m_lock;
    vela::CCaptionBtn m_help;
    vela::CCaptionBtn m_close;
    CToolTipCtrl m_toolTips;
    CRect m_savedRect;
    std::map<int, std::vector<HWND>> m_belowFoldedFrame;  // by frame id: what its folding moved up
    std::vector<std::unique_ptr<vela::CFlaxFrm>> m_frames;
    int m_cursorInside = 0;
    int m_expanded = 1;
    int m_dockSide = kNotDocked;
    int m_snapDistance = 32;
    UINT m_templateId;
    CWnd* m_parent;
};
