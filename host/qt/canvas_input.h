#pragma once
// The editor's input source in the GUI: each request is asked on the drawing canvas and waits, in a
// Qt event loop, for the mouse's answer, Enter, Esc, or a line typed on the command line (a keyword,
// or the keystrokes a panel sends), whichever comes first.

#include <QPointer>

#include "host/editor/input.h"

namespace host::qt {

class DrawingCanvas;

class CanvasInput : public editor::InputSource {
public:
    // The canvas marks where a point would snap to, as the editor snaps it.
    explicit CanvasInput(DrawingCanvas& canvas);

    editor::PointAnswer point(const editor::PointRequest& request) override;
    editor::EntityAnswer entity(const editor::EntityRequest& request) override;
    editor::SelectionAnswer selection(const editor::SelectionRequest& request) override;
    editor::StringAnswer string(const editor::StringRequest& request) override;

private:
    QPointer<DrawingCanvas> canvas_;
};

}  // namespace host::qt
