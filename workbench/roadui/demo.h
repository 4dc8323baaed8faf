#pragma once
#include <ostream>

namespace roadui {

// Walks through what the host offers on a small site plan and reports it to out; 0 on success.
int runHostDemo(std::ostream& out);

}  // namespace roadui
