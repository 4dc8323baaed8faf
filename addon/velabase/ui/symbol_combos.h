#pragma once
// Drop-down lists of the working drawing's layers and linetypes, filled when the list is made or
// subclassed from a dialog's control. Layers in the drawing's order; linetypes with ByLayer and
// ByBlock first, as the host's own lists offer them.

#include <string>

#include "host/ui/combo_box.h"

namespace vela {

class CLayerComboBox : public host::ui::ComboBox {
public:
    void PreSubclassWindow() override { Fill(); }
    void Fill();
};

class CLinetypeComboBox : public host::ui::ComboBox {
public:
    void PreSubclassWindow() override { Fill(); }
    void Fill();
};

}  // namespace vela
