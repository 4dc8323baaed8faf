#pragma once
// The add-on's folders. Everything the add-on reads or writes lives under one root folder:
//   system/     installation files (the layout pictures)
//   config/     common files (road data, board defaults, road attributes, crossing table, settings)
//   help/       the help file
//   standards/<standard name>/  the design standards sets (参数配置/, 图例图库/...)
// The root is, in this order: the folder set by CKsSetting::SetSoftPath, the environment variable
// ROADDESIGN_HOME, "root" in section [paths] of $XDG_CONFIG_HOME/roaddesignui/roaddesign.ini, else
// the per-user folder $XDG_DATA_HOME/roaddesignui (~/.local/share/roaddesignui). On first use in a
// process the root is seeded from the shipped data folder: every shipped file it lacks is copied in,
// none of its own is replaced. The shipped folder (ROADDESIGN_DATA, else share/roaddesignui/ of the
// installed copy this library belongs to, else the build's data/) is never written to: a root that names it is passed over for the next candidate.

#include <filesystem>
#include <string>

namespace planbase {

inline constexpr char kHomeVariable[] = "ROADDESIGN_HOME";
inline constexpr char kDataVariable[] = "ROADDESIGN_DATA";
inline constexpr wchar_t kDefaultStandard[] = L"国家标准";

// The root, resolved and seeded; empty when no folder could be made.
std::filesystem::path AddonRoot();
std::filesystem::path ShippedDataFolder();

// Copies into root every file of the shipped folder that root lacks (atomically, file by file).
// False when the root cannot be made or a copy failed.
bool SeedFrom(const std::filesystem::path& shipped, const std::filesystem::path& root);

// The root's text with a trailing separator, as the add-on's callers append to it.
std::wstring RootText();

}  // namespace planbase
