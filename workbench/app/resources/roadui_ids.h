// Ids of roadui's own windows (the command module's stand-in), in its resource script and its code.
#pragma once

// ---- the board window (ROADBOARDS)
#define IDD_BOARD_WINDOW 100
#define IDC_BOARD_SWITCH 1001
#define IDC_BOARD_FRAME 1002
