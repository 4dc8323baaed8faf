#pragma once
// Qt's keys as the framework's virtual-key codes (VK_*); 0 for keys the framework has no use for.

#include <cstdint>

namespace host::qt {

std::uint32_t virtualKey(int qtKey);

}  // namespace host::qt
