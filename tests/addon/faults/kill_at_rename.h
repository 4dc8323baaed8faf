#pragma once
// The moment between writing a temporary file and renaming it over the target: this test program
// puts its own rename() before the C library's, so that a child can be killed exactly there.

namespace faults {

// From now on in this process, the first rename of a temporary file (".name.XXXXXX") kills it.
void KillAtNextRename();

}  // namespace faults
