#pragma once
// UTF-8 at the boundary (console, messages, file names); wide text inside.

#include <string>
#include <string_view>

namespace host {

std::string toUtf8(std::wstring_view text);
// UTF-8 bytes as wide text; a byte that starts no valid sequence becomes U+FFFD.
std::wstring fromUtf8(std::string_view bytes);

}  // namespace host
