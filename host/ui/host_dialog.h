#pragma once
// The host's dialog base class and its colour list. A dialog that asks the editor for a point or an
// entity brackets the request: beginEditorCommand hides the dialog, gives the host's main window the
// focus (and, for a modal dialog, re-enables its owner so the drawing can take input);
// completeEditorCommand shows, enables and focuses the dialog again (and disables the owner again).

#include "host/ui/combo_box.h"
#include "host/ui/dialog.h"

namespace host::ui {

class HostDialog : public Dialog {
public:
    using Dialog::Dialog;
    void beginEditorCommand();
    void completeEditorCommand(bool restoreDialogs = true);
    void cancelEditorCommand() { completeEditorCommand(true); }
    bool inEditorCommand() const { return inEditorCommand_; }

private:
    bool inEditorCommand_ = false;
    bool ownerWasDisabled_ = false;
};

// A list of the host's colours by colour index: ByLayer (256), ByBlock (0) and the seven standard
// colours, each entry's data its index.
class ColorComboBox : public ComboBox {
public:
    void PreSubclassWindow() override { fill(); }
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);
    int selectedColorIndex() const;  // -1 when nothing is selected
    bool setSelectedColorIndex(int colorIndex);
    int addColor(int colorIndex);

private:
    void fill();
};

}  // namespace host::ui
