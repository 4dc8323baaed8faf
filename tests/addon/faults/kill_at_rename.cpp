#include "kill_at_rename.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>

#include <cstring>

namespace {

bool killAtRename = false;

}  // namespace

namespace faults {

void KillAtNextRename() { killAtRename = true; }

}  // namespace faults

// The writers of the libraries call rename(); the executable's definition is the one they bind to.
extern "C" int rename(const char* from, const char* to) noexcept {
    const char* base = std::strrchr(from, '/');
    base = base ? base + 1 : from;
    if (killAtRename && base[0] == '.') ::raise(SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
