#pragma once
// Whole-file reading and atomic writing. A write goes to a temporary file in the target's folder and is
// renamed over the target only when complete, so a failed write leaves the old file as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace fileutil {

// Files larger than this are not read: none of the add-on's files comes near it, and a stray large
// file must not exhaust memory.
inline constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// False when the file is missing, unreadable, not a regular file or too large.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Replaces the file's contents atomically (keeping its permissions when it exists). False, with the
// old file untouched and no temporary left behind, when anything fails: a read-only file is not
// replaced (as on the Windows side, where the add-on's files come from).
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Why the last write of this thread failed, in words for the user ("<file>: No space left on
// device"); empty after a write that succeeded.
const std::wstring& LastWriteError();
void SetLastWriteError(const std::filesystem::path& path, std::string_view why);
void SetLastWriteError(std::wstring why);

// Non-zero when a regular file exists at the path ("\\" separators allowed).
int FileExist(const std::wstring& path);

}  // namespace fileutil
