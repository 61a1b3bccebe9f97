#pragma once
// The Mods menu's run state and the pieces its files share.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "packs/pack_record.h"

namespace packs {

struct ModsState {
    int listPage = -1;  // -1: the page that holds the active entry
    int optionsPage = 0;
    std::map<std::string, std::string> thumbnails;  // thumbnail path -> page reference (empty: none)
    bool testCommandsRun = false;
    std::set<std::string> unlinkableLogged;  // option names already reported
    // The listed packs (mods_pack_list.cpp) and what says they are current.
    std::vector<PackRecord> packList;
    std::string packListRoot;
    std::filesystem::file_time_type packListFolderTime;
    std::filesystem::file_time_type packListMade;
};

ModsState& Mods();

// "&", "<", ">" as entities; '"' and '^' as apostrophes; all else copied.
std::string EscapePackText(std::string_view text);

// The browser reads a page a line of 1023 bytes at a time and drops the
// rest of a longer line, tags included; a pack text is therefore cut (never
// inside an entity) so that every generated line keeps its tags.
inline constexpr size_t kLongestPackLabel = 255;
inline constexpr size_t kLongestPackDescription = 767;
std::string PageText(std::string_view text, size_t longest = kLongestPackLabel);

// The packs as the pack page lists them, read again when the "shaders"
// folder changes.
const std::vector<PackRecord>& ModsPackList();

// An option's widget on the options page.
std::string OptionWidget(const PackOption& option);

// A number in a command, as atoi reads it, clamped to int's range.
int CommandNumber(std::string_view text);

// CORVUS_MENU_COMMANDS, on the first asking of the run.
void RunTestCommands();

}  // namespace packs
