#include "host/ui/file_dialog.h"

#include <filesystem>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"

namespace host::ui {

FileDialog::FileDialog(bool open, std::wstring defaultExt, std::wstring fileName, std::uint32_t flags, std::wstring filter, Window*) {
    request_.open = open;
    request_.defaultExt = std::move(defaultExt);
    request_.fileName = std::move(fileName);
    request_.flags = flags;
    request_.filter = std::move(filter);
}

int FileDialog::doModal() {
    auto chosen = desktop().services().fileDialog(request_);
    if (!chosen) return ids::IDCANCEL;
    path_ = *chosen;
    return ids::IDOK;
}

std::wstring FileDialog::fileName() const { return std::filesystem::path(path_).filename().wstring(); }

std::wstring FileDialog::fileExt() const {
    std::wstring e = std::filesystem::path(path_).extension().wstring();
    return e.empty() ? e : e.substr(1);
}

std::wstring FileDialog::fileTitle() const { return std::filesystem::path(path_).stem().wstring(); }

}  // namespace host::ui
