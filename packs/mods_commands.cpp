// The Mods menu's links ("command:pack...") and the test commands of
// CORVUS_MENU_COMMANDS. Every Mods command leads back to the page it was
// chosen on, which is generated again and so shows the change.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "packs/mods_menu.h"
#include "packs/mods_state.h"
#include "packs/shader_packs.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace packs {

namespace {

// The next page's text is bounded like the menu loop's 256-byte buffer.
constexpr size_t kMostPageNameBytes = 255;

void ChoosePack(std::string_view argument) {
    if (argument == "none") SetActivePack("none", true);
    else {
        const int index = CommandNumber(argument);
        // The list the page showed, whose positions the links name.
        const std::vector<PackRecord>& packs = ModsPackList();
        if (index >= 0 && size_t(index) < packs.size()) {
            const std::string folderName = packs[size_t(index)].folderName;
            SetActivePack(folderName, true);
        }
    }
    Mods().optionsPage = 0;
    Mods().listPage = -1;
}

// NAME, ":" and VALUE; without that ":" nothing changes.
void SetOption(std::string_view argument) {
    const size_t colon = argument.find(':');
    if (colon == std::string_view::npos) return;
    const std::string value(argument.substr(colon + 1));
    SetPackOption(std::string(argument.substr(0, colon)), std::strtod(value.c_str(), nullptr), true);
}

void RestoreDefaults(std::string_view) { ResetPackOptions(); }
void ShowListPage(std::string_view argument) { Mods().listPage = CommandNumber(argument); }
void ShowOptionsPage(std::string_view argument) { Mods().optionsPage = CommandNumber(argument); }

struct ModsCommandRow {
    std::string_view text;  // the whole command, or its prefix
    bool whole;
    void (*action)(std::string_view argument);
};

constexpr ModsCommandRow kModsCommands[] = {
    {"command:packset:", false, ChoosePack},
    {"command:packopt:", false, SetOption},
    {"command:packdefaults", true, RestoreDefaults},
    {"command:packlist:", false, ShowListPage},
    {"command:packpage:", false, ShowOptionsPage},
};

}  // namespace

int CommandNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        magnitude = std::min<long long>(magnitude * 10 + (text[at] - '0'), 1LL + INT_MAX);
    const long long value = negative ? -magnitude : magnitude;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool ModsHandleCommand(const std::string& command, const std::string& rememberedPage, std::string& nextPage) {
    const std::string_view text = command;
    for (const ModsCommandRow& row : kModsCommands) {
        const bool matches = row.whole ? text == row.text : text.starts_with(row.text);
        if (!matches) continue;
        row.action(text.substr(row.text.size()));
        nextPage = rememberedPage.substr(0, kMostPageNameBytes);
        return true;
    }
    return false;
}

void RunTestCommands() {
    if (Mods().testCommandsRun) return;
    Mods().testCommandsRun = true;
    const char* list = SwitchText("CORVUS_MENU_COMMANDS");
    if (!list) return;
    std::string_view rest = list;
    std::string ignored;
    for (;;) {
        const size_t semicolon = rest.find(';');
        const std::string piece(rest.substr(0, semicolon));
        PortLog("Menus: test command %s", piece.c_str());
        ModsHandleCommand(piece, "", ignored);
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
}

}  // namespace packs
