#pragma once
// The Mods menu's run state and the pieces its files share.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "packs/pack_record.h"

namespace packs {

struct ModsState {
    int listPage = -1;  // -1: the page that holds the active entry
    int optionsPage = 0;
    std::map<std::string, std::string> thumbnails;  // thumbnail path -> page reference (empty: none)
    bool testCommandsRun = false;
    std::set<std::string> unlinkableLogged;  // option names already reported
};

ModsState& Mods();

// "&", "<", ">" as entities; '"' and '^' as apostrophes; all else copied.
std::string EscapePackText(std::string_view text);

// An option's widget on the options page.
std::string OptionWidget(const PackOption& option);

// A number in a command, as atoi reads it, clamped to int's range.
int CommandNumber(std::string_view text);

// CORVUS_MENU_COMMANDS, on the first asking of the run.
void RunTestCommands();

}  // namespace packs
