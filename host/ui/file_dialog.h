#pragma once
// The file open and save dialogs: a request (filter, default extension, flags) handed to the
// desktop's file dialog service, which answers with a path or cancels.

#include <string>

#include "host/ui/services.h"
#include "host/ui/window.h"

namespace host::ui {

class FileDialog {
public:
    FileDialog(bool open, std::wstring defaultExt = {}, std::wstring fileName = {}, std::uint32_t flags = 0x6 /* hide read-only,
               overwrite prompt */, std::wstring filter = {}, Window* parent = nullptr);
    int doModal();  // IDOK or IDCANCEL
    std::wstring pathName() const { return path_; }
    std::wstring fileName() const;   // with the extension
    std::wstring fileExt() const;    // without the dot
    std::wstring fileTitle() const;  // without the extension
    FileDialogRequest& request() { return request_; }

private:
    FileDialogRequest request_;
    std::wstring path_;
};

}  // namespace host::ui
