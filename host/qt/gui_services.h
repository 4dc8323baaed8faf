#pragma once
// The desktop's services shown for real: modal windows run a Qt event loop until they end, message
// boxes and file dialogs are Qt's, help and opening files go to the desktop. Installed for a GUI
// session and removed again by the guard's destructor.

namespace host::qt {

class GuiServices {
public:
    GuiServices();
    ~GuiServices();
    GuiServices(const GuiServices&) = delete;
    GuiServices& operator=(const GuiServices&) = delete;
};

}  // namespace host::qt
