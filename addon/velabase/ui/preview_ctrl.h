#pragma once
// CGsPreviewCtrl: a picture of a block of a library drawing, drawn to fit the control: the elevation
// blocks (trees, lamps) the cross-section places. A dialog takes over one of its static controls
// with InitCtrl and names the block to show with SetDwgBlkName.

#include <string>
#include <vector>

#include "host/db/geometry.h"
#include "host/ui/classic_names.h"

namespace vela {

class CGsPreviewCtrl : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    // Takes over the dialog's control. False when the dialog has no such control.
    bool InitCtrl(CWnd* dialog, int controlId);
    // Shows the block of the drawing; an empty name, a drawing that cannot be read or a block it
    // does not define shows nothing.
    void SetDwgBlkName(const std::wstring& drawing, const std::wstring& block);

    const std::wstring& BlockName() const { return m_block; }
    // The block's paths in its own coordinates, as they are painted.
    const std::vector<std::vector<host::Point3d>>& Outline() const { return m_outline; }

protected:
    void OnPaint();

private:
    std::wstring m_block;
    std::vector<std::vector<host::Point3d>> m_outline;
};

}  // namespace vela
