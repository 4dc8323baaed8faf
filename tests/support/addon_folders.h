#pragma once
// The add-on's folders for one test: a fresh root in a temporary folder (ROADDESIGN_HOME), seeded
// from the shipped data/ unless the test names another shipped folder; everything is put back when
// the test ends, so no test touches the user's own folder.

#include <cstdlib>
#include <optional>
#include <string>

#include "addon/fileutil/encoding.h"
#include "addon/planbase/planbase.h"
#include "temp_folder.h"

namespace addontest {

class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class AddonFolders {
public:
    explicit AddonFolders(std::optional<std::filesystem::path> shipped = std::nullopt)
        : home_(planbase::kHomeVariable, (temp_.path() / "root").string()),
          data_(planbase::kDataVariable, shipped ? std::optional<std::string>(shipped->string()) : std::nullopt) {
        CKsSetting::SetSoftPath(L"");
    }

    std::filesystem::path root() const { return temp_.path() / "root"; }
    std::filesystem::path temp() const { return temp_.path(); }
    std::wstring rootText() const { return fileutil::PathText(root()) + L"/"; }

private:
    TempFolder temp_;
    EnvGuard home_;
    EnvGuard data_;
};

}  // namespace addontest
