// Choosing the active pack, listing the packs, and the operations the Mods
// menu uses: set the active pack, set an option, reset the options.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "packs/pack_state.h"
#include "packs/shader_packs.h"
#include "platform/os/game_path.h"
#include "startup/log.h"
#include "startup/port_settings.h"
#include "startup/switches.h"

namespace packs {

namespace {

// Written as the header comment of shaders/options.ini whenever this file rewrites it.
constexpr char kChoiceComment[] = "The active shader pack (the Mods menu writes this file).";
constexpr char kOptionsComment[] = "This pack's options (Mods, Shader Pack, Options writes this file).";

// Callers pass the name lower-cased, so "None" also means no pack.
bool NamesNoPack(const std::string& name) { return name.empty() || name == "none" || name == "0"; }

std::string OptionsFile(const PackRecord& record) { return record.folder + "options.ini"; }

// The values of an INI file's section, or nothing.
std::map<std::string, std::string> SectionOf(const std::string& path, const char* name) {
    // Keys from every section with that name are merged, later ones overwriting earlier ones.
    std::map<std::string, std::string> values;
    std::string text;
    if (!ReadTextFile(path, text)) return values;
    for (const PackSection& section : ReadPackIni(text))
        if (section.name == name)
            for (const auto& [key, value] : section.keys) values[key] = value;
    return values;
}

// %g keeps six significant digits, so 0.1234567 is stored as "0.123457".
std::string FormatG(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Older files kept every pack's options in shaders/options.ini, one section
// per pack: those move into the packs' own files (keys already there win),
// and shaders/options.ini keeps [packs] only.
void MoveOldOptions() {
    // Only a section whose name has no '/', '\\' or '.' and whose shaders/NAME/pipeline.ini exists
    // is moved; other sections are skipped.
    PackState& state = Packs();
    const std::string path = state.root + "options.ini";
    std::string text;
    if (!ReadTextFile(path, text)) return;
    IniFile kept;
    bool moved = false;
    for (const PackSection& section : ReadPackIni(text)) {
        if (section.name == "packs") {
            for (const auto& [key, value] : section.keys) kept["packs"][key] = value;
            continue;
        }
        const std::string folder = PackFolder(section.name);
        std::error_code error;
        if (section.name.find_first_of("/\\.") != std::string::npos ||
            !std::filesystem::exists(port::ResolveGamePath(folder + "pipeline.ini"), error))
            continue;
        IniFile options;
        options["options"] = SectionOf(folder + "options.ini", "options");
        // emplace never overwrites, so a key the pack's own options.ini already holds keeps its
        // value.
        for (const auto& [key, value] : section.keys) options["options"].emplace(key, value);
        WritePackIni(folder + "options.ini", kOptionsComment, options);
        moved = true;
    }
    // The rewritten file holds only [packs], and it is rewritten only when at least one section
    // was moved.
    if (moved) WritePackIni(path, kChoiceComment, kept);
}

}  // namespace

// A function-local static, so every file shares one state that is built on first use.
PackState& Packs() {
    static PackState state;
    return state;
}

void SetPacksRoot(const std::string& root) {
    std::string folder = root;
    // Appends a '/' when missing, so folder names can be concatenated directly.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    Packs().root = folder;
}

const std::string& PacksRoot() { return Packs().root; }

std::string PackFolder(const std::string& name) {
    // A bare name lives under the root; a name containing a separator is taken as a path and only
    // gets a trailing '/'.
    if (name.find_first_of("/\\") == std::string::npos) return Packs().root + name + "/";
    return name.back() == '/' || name.back() == '\\' ? name : name + "/";
}

std::string SelectedPackName() {
    PackState& state = Packs();
    // The old-file migration runs once per run, before the choice is read from
    // shaders/options.ini.
    if (!state.oldOptionsMoved) {
        state.oldOptionsMoved = true;
        MoveOldOptions();
    }
    std::string name;
    // The Mods menu's choice in this run wins, then the CORVUS_PACK switch, then [packs] active in
    // shaders/options.ini, then the [graphics] pack setting.
    if (state.runChoice) name = *state.runChoice;
    else if (const char* variable = SwitchText("CORVUS_PACK")) name = variable;
    else {
        const auto packs = SectionOf(state.root + "options.ini", "packs");
        auto active = packs.find("active");
        name = active != packs.end() ? active->second : PortSetting("graphics", "pack", "");
    }
    name = std::string(Trimmed(name));
    // Empty, "none" and "0" in any case all mean no pack and give an empty name.
    return NamesNoPack(LowerCase(name)) ? std::string() : name;
}

void ApplyOptionValues(PackRecord& record) {
    // Each later layer overwrites the earlier one: the pack's options.ini, then
    // CORVUS_PACK_OPTIONS, then this run's values.
    std::map<std::string, std::string> values = SectionOf(OptionsFile(record), "options");
    if (const char* list = SwitchText("CORVUS_PACK_OPTIONS")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view pair = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            const size_t equals = pair.find('=');
            // The switch holds comma-separated NAME=VALUE pairs, for example "bloom=0.5, fog=1"; a
            // piece without '=' is skipped.
            if (equals == std::string_view::npos) continue;
            values[LowerCase(Trimmed(pair.substr(0, equals)))] = std::string(Trimmed(pair.substr(equals + 1)));
        }
    }
    auto run = Packs().runValues.find(record.folderName);
    if (run != Packs().runValues.end())
        for (const auto& [name, value] : run->second) values[name] = value;
    for (PackOption& option : record.options) {
        // Resetting to the default first means that an option whose saved value is gone,
        // unparsable or non-finite falls back to the default.
        option.value = option.defaultValue;
        auto it = values.find(option.name);
        double value = 0;
        if (it != values.end() && ParseFinite(it->second, value)) option.value = value;
    }
}

std::vector<PackRecord> ListPacks() {
    std::vector<PackRecord> packs;
    std::error_code error;
    const std::filesystem::path root = port::ResolveGamePath(Packs().root);
    // Iteration stops quietly on the first filesystem error.
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_directory(error)) continue;
        const std::string name = it->path().filename().string();
        // Hidden folders are skipped, and so are folders without pipeline.ini, because
        // ReadPackRecord returns false for them.
        if (name.empty() || name.front() == '.') continue;
        PackRecord record;
        if (!ReadPackRecord(name, Packs().root + name + "/", record)) continue;
        ApplyOptionValues(record);
        packs.push_back(std::move(record));
    }
    // The list is ordered by display name, ignoring case.
    std::sort(packs.begin(), packs.end(), [](const PackRecord& a, const PackRecord& b) {
        return LowerCase(a.name) < LowerCase(b.name);
    });
    return packs;
}

const PackRecord* ActivePack() { return Packs().active ? &Packs().record : nullptr; }

bool SetActivePack(const std::string& folderName, bool save) {
    const std::string name(Trimmed(folderName));
    const bool none = NamesNoPack(LowerCase(name));
    if (!none) {
        PackRecord probe;
        // The probe only checks that pipeline.ini can be read; on failure the current choice and
        // the loaded pack stay as they were.
        if (!ReadPackRecord(name, PackFolder(name), probe)) {
            PortLog("shaders: no pack %s (%spipeline.ini missing)", name.c_str(), PackFolder(name).c_str());
            return false;
        }
    }
    PackState& state = Packs();
    // Storing "none" rather than clearing the choice makes SelectedPackName return no pack even
    // when CORVUS_PACK or a saved choice names one.
    state.runChoice = none ? std::string("none") : name;
    if (save) WritePackIni(state.root + "options.ini", kChoiceComment, {{"packs", {{"active", none ? "none" : name}}}});
    LoadActivePack(false);
    PortLog("shaders: active pack %s", state.active ? state.record.name.c_str() : "none");
    return true;
}

bool SetPackOption(const std::string& name, double value, bool save) {
    PackState& state = Packs();
    const std::string lower = LowerCase(Trimmed(name));
    // Requires an active pack, a finite value and an option the record knows by its lower-cased
    // name.
    if (!state.active || !std::isfinite(value) || !state.record.Option(lower)) return false;
    const std::string text = FormatG(value);
    // Run values are keyed by folder name, so they survive switching to another pack and back.
    state.runValues[state.record.folderName][lower] = text;
    if (save) {
        const std::string path = OptionsFile(state.record);
        IniFile file;
        // Read-modify-write, so the other options saved in the file are kept.
        file["options"] = SectionOf(path, "options");
        file["options"][lower] = text;
        WritePackIni(path, kOptionsComment, file);
    }
    LoadActivePack(true);
    return true;
}

bool ResetPackOptions() {
    PackState& state = Packs();
    if (!state.active) return false;
    // Both this run's values and the saved file go; a failed delete is ignored, and the reload
    // then applies the defaults unless CORVUS_PACK_OPTIONS sets values.
    state.runValues.erase(state.record.folderName);
    std::error_code error;
    std::filesystem::remove(port::ResolveGamePath(OptionsFile(state.record)), error);
    LoadActivePack(true);
    return true;
}

void ReloadPack(bool keepTextures) { LoadActivePack(keepTextures); }

void ResetShaderPacksForTests() {
    PackState& state = Packs();
    UnloadPack(false);
    state.runChoice.reset();
    state.runValues.clear();
    // Clearing this flag lets the next SelectedPackName run the old-options migration again.
    state.oldOptionsMoved = false;
}

}  // namespace packs
