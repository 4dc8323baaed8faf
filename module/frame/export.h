#pragma once
// What the module shows the command module: its entry points and the dialog classes it creates (with
// their bases). Everything else is the module's own and stays out of its dynamic symbol table.
#define ROADDESIGNUI_API __attribute__((visibility("default")))
