#pragma once
// UTF-8 at the boundary (console, messages, file names); wide text inside.

#include <string>
#include <string_view>

namespace host {

std::string toUtf8(std::wstring_view text);

}  // namespace host
