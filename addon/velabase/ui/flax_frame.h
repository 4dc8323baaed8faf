#pragma once
// A group box made collapsible: a click on its title row folds it to that row, hiding the controls
// inside, and a second click unfolds it. Each change is reported to the dialog as 0x410 (unfolded)
// or 0x411 (folded) with the group box id and the height change in pixels, so that the dialog moves
// what lies below and changes its own height.

#include <vector>

#include "host/ui/classic_names.h"

namespace vela {

inline constexpr UINT WM_FRAME_UNFOLDED = 0x410;
inline constexpr UINT WM_FRAME_FOLDED = 0x411;

class CFlaxFrm : public CWnd {
public:
    // Takes over the dialog's group box. mode 1: the title row folds and unfolds the frame.
    // False when the dialog has no such control.
    bool RepleaceFrm(CWnd* dialog, int groupBoxId, int mode);
    // Folds the frame (nothing when it is folded already).
    void RetractFrm();
    // Unfolds it (nothing when it is unfolded).
    void ExpandFrm();
    bool IsRetracted() const { return retracted_; }
    // Height of the title row, the height of a folded frame.
    int TitleHeight() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void toggle();

    CWnd* dialog_ = nullptr;
    int mode_ = 0;
    bool retracted_ = false;
    int fullHeight_ = 0;
    std::vector<CWnd*> hidden_;  // the controls inside, hidden while folded
};

// Moves a window by the offsets (two ints: dx, dy) that lParam points at; for enumerating a
// window's children. Always continues the enumeration.
BOOL EnumWndMove(HWND window, LPARAM offsets);

}  // namespace vela
