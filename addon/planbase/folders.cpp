#include "addon/planbase/folders.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"

#ifndef RDUI_SHIPPED_DATA_DIR
#define RDUI_SHIPPED_DATA_DIR ""
#endif
#ifndef RDUI_INSTALLED_DATA_FROM_LIB
#define RDUI_INSTALLED_DATA_FROM_LIB ""
#endif

namespace planbase {

namespace fs = std::filesystem;

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

// The root set by CKsSetting::SetSoftPath.
fs::path& settingRoot() {
    static fs::path root;
    return root;
}

// Roots seeded in this process.
std::set<fs::path>& seeded() {
    static std::set<fs::path> roots;
    return roots;
}

fs::path fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

fs::path homeFolder() {
    if (fs::path home = fromEnv("HOME"); !home.empty()) return home;
    return fs::temp_directory_path();
}

fs::path userConfigRoot() {
    fs::path config = fromEnv("XDG_CONFIG_HOME");
    if (config.empty()) config = homeFolder() / ".config";
    const fs::path file = config / "roaddesignui" / "roaddesign.ini";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    const fileutil::CIniFile ini(fileutil::PathText(file), false);
    const std::wstring root = ini.GetValue(L"paths", L"root");
    return root.empty() ? fs::path() : fileutil::NativePath(root);
}

fs::path defaultRoot() {
    fs::path data = fromEnv("XDG_DATA_HOME");
    if (data.empty()) data = homeFolder() / ".local" / "share";
    return data / "roaddesignui";
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The data folder of an installed copy, found from where this library lies (lib/roaddesignui/ and
// share/roaddesignui/ under one prefix): an installed program needs no source tree and no variable.
fs::path installedDataFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ShippedDataFolder), &info) || !info.dli_fname) return {};
    std::error_code ec;
    const fs::path library = fs::canonical(info.dli_fname, ec);
    if (ec) return {};
    const fs::path data = (library.parent_path() / RDUI_INSTALLED_DATA_FROM_LIB).lexically_normal();
    return fs::is_directory(data / "config", ec) ? data : fs::path();
}

}  // namespace

fs::path ShippedDataFolder() {
    if (fs::path p = fromEnv(kDataVariable); !p.empty()) return p;
    if (fs::path p = installedDataFolder(); !p.empty()) return p;
    return fs::path(RDUI_SHIPPED_DATA_DIR);
}

bool SeedFrom(const fs::path& shipped, const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(root, ec)) return false;
    if (shipped.empty() || !fs::is_directory(shipped, ec)) return true;
    bool ok = true;
    for (auto it = fs::recursive_directory_iterator(shipped, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path target = root / fs::relative(it->path(), shipped, ec);
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            continue;
        }
        if (!it->is_regular_file(ec) || fs::exists(target, ec)) continue;
        std::string bytes;
        ok = fileutil::ReadFileBytes(it->path(), bytes) && fileutil::WriteFileAtomic(target, bytes) && ok;
    }
    return ok && !ec;
}

fs::path AddonRoot() {
    const fs::path shipped = ShippedDataFolder();
    std::lock_guard guard(lock());
    fs::path candidates[] = {settingRoot(), fromEnv(kHomeVariable), userConfigRoot(), defaultRoot()};
    for (const fs::path& candidate : candidates) {
        if (candidate.empty() || sameFolder(candidate, shipped)) continue;
        const fs::path root = candidate.lexically_normal();
        if (seeded().count(root)) return root;
        if (!SeedFrom(shipped, root)) {
            std::error_code ec;
            if (!fs::is_directory(root, ec)) continue;  // cannot be made: try the next candidate
        }
        seeded().insert(root);
        return root;
    }
    return {};
}

std::wstring RootText() {
    const fs::path root = AddonRoot();
    if (root.empty()) return {};
    std::wstring text = fileutil::PathText(root);
    if (text.back() != L'/') text += L'/';
    return text;
}

}  // namespace planbase

namespace KS_PATH {

std::wstring VGetCommonKESTAPath() { return planbase::RootText(); }

}  // namespace KS_PATH

namespace {

std::wstring settingsFile() { return planbase::RootText() + L"config/PlanBase.ini"; }

}  // namespace

int CKsSetting::GetHelpFile(std::wstring& path) {
    const std::wstring root = planbase::RootText();
    if (root.empty() || !fileutil::FileExist(root + L"help/RoadDesign.html")) return 0;
    path = root + L"help/RoadDesign.html";
    return 1;
}

int CKsSetting::GetSoftPath(std::wstring& path) {
    const std::wstring root = planbase::RootText();
    if (root.empty()) return 0;
    path = root;
    return 1;
}

void CKsSetting::SetSoftPath(const std::wstring& root) {
    std::lock_guard guard(planbase::lock());
    planbase::settingRoot() = root.empty() ? std::filesystem::path() : fileutil::NativePath(root);
}

std::wstring CVelaDataSet::VGetStandardName() {
    const std::wstring name = fileutil::CIniFile(settingsFile(), false).GetValue(L"standard", L"name");
    return name.empty() ? planbase::kDefaultStandard : name;
}

int CVelaDataSet::VSetStandardName(const std::wstring& name) {
    if (name.empty() || name.find_first_of(L"/\\") != std::wstring::npos) return 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(fileutil::NativePath(planbase::RootText() + L"standards/" + name), ec)) return 0;
    return fileutil::CIniFile(settingsFile(), true).SetValue(L"standard", L"name", name) ? 1 : 0;
}

int CVelaDataSet::VGetGStandardOneFilePath(std::wstring& out, const std::wstring& subfolder, const std::wstring& fileName,
                                           const std::wstring& standardName, int mustExist) {
    const std::wstring root = planbase::RootText();
    if (root.empty() || fileName.empty()) return 0;
    const std::wstring standard = standardName.empty() ? VGetStandardName() : standardName;
    std::wstring folder = subfolder;
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'/';
    // Normalised once here, so callers can compare and show the path.
    const std::wstring path = fileutil::PathText(fileutil::NativePath(root + L"standards/" + standard + L"/" + folder + fileName));
    if (mustExist && !fileutil::FileExist(path)) return 0;
    out = path;
    return 1;
}

int CVelaDataSet::VGetCurGHTypePara(std::wstring& type) {
    type = fileutil::CIniFile(settingsFile(), false).GetValue(L"standard", L"type");
    if (type.empty()) type = L"城市道路";
    return 1;
}
