#pragma once
// UTF-8 at the console and in messages; wide text inside.

#include <string>
#include <string_view>

namespace host::editor {

std::string toUtf8(std::wstring_view text);

}  // namespace host::editor
