// Ids shared by the module's resource script and its code.
#pragma once

// ---- caption bar of the panels
#define IDC_FLAX_LOCK 10001
#define IDC_FLAX_HELP 10002
#define IDC_FLAX_CLOSE 10003
