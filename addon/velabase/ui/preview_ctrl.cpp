#include "addon/velabase/ui/preview_ctrl.h"

#include <algorithm>
#include <cmath>

#include "addon/veladwglib/block_outline.h"
#include "addon/veladwglib/dwglib.h"

namespace vela {

BEGIN_MESSAGE_MAP(CGsPreviewCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

bool CGsPreviewCtrl::InitCtrl(CWnd* dialog, int controlId) { return dialog && subclassDlgItem(controlId, dialog); }

void CGsPreviewCtrl::SetDwgBlkName(const std::wstring& drawing, const std::wstring& block) {
    m_block.clear();
    m_outline.clear();
    if (!block.empty())
        if (const auto db = dwglib::ReadDwg(drawing)) {
            m_outline = dwglib::BlockOutline(*db, block);
            if (!m_outline.empty()) m_block = block;
        }
    if (isWindow()) redrawWindow();
}

void CGsPreviewCtrl::OnPaint() {
    CPaintDC dc(*this);
    const CRect area = clientRect();
    dc.fillSolidRect(area, RGB(255, 255, 255));
    dc.frameRect(area, CBrush{RGB(128, 128, 128)});
    if (m_outline.empty()) return;
    host::Box2d box;
    for (const auto& path : m_outline)
        for (const host::Point3d& p : path) box.include(p);
    // Fit with a margin, the drawing's y axis up.
    const double margin = 4;
    const double w = std::max(box.maxX - box.minX, 1e-9), h = std::max(box.maxY - box.minY, 1e-9);
    const double scale = std::min((area.width() - 2 * margin) / w, (area.height() - 2 * margin) / h);
    const double left = (area.width() - w * scale) / 2, top = (area.height() - h * scale) / 2;
    const auto pixel = [&](const host::Point3d& p) {
        return CPoint{static_cast<int>(std::lround(left + (p.x - box.minX) * scale)),
                      static_cast<int>(std::lround(top + (box.maxY - p.y) * scale))};
    };
    dc.selectPen(CPen{RGB(0, 128, 0)});
    for (const auto& path : m_outline) {
        if (path.empty()) continue;
        dc.moveTo(pixel(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) dc.lineTo(pixel(path[i]));
    }
}

}  // namespace vela
