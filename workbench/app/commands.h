#pragma once
// The add-on's command module as roadui plays it: one command per dialog of RoadDesignUI. Each
// creates its dialog as the add-on's commands do (a modeless panel with Create, or modal), feeds it,
// answers its keystrokes on the command line, reads its record back and acts on it (stores, draws
// through the road base library, prints).

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "addon/records/road_param.h"
#include "host/db/object_id.h"

namespace roadui {

class Application;

struct Command {
    const wchar_t* name;     // what the user types: "ROADLIST"
    const wchar_t* title;    // the dialog it opens, or what it does, in the system's own words
    const char* summary;     // one line for `roadui commands`
    std::function<void(Application&)> run;
};

// The command module's commands, in the order `roadui commands` lists them.
std::span<const Command> Commands();
// The facility panels' commands (facility_commands.cpp), listed with the others.
std::vector<Command> FacilityCommands();
// The cross-section command (transect_commands.cpp).
std::vector<Command> TransectCommands();
// The road drawing palette's and the road data dialog's commands (road_palette_commands.cpp).
std::vector<Command> RoadPaletteCommands();

// Asks for a road ("请选择道路:", any of its lines) until one is picked: its centre line and record.
// False when the planner ends the prompt.
bool PickRoad(host::ObjectId& road, ROADPARAM& record);

// The road upgrade wizard's command (upgrade_commands.cpp).
std::vector<Command> UpgradeCommands();

}  // namespace roadui
