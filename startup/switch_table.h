#pragma once
// Every environment switch and every corvus_re.ini key the port reads, one
// row each. Code reads variables through startup/switches.h, which accepts
// only names of this table (checked when compiling), and keys through
// PortSetting, which refuses keys without a row. Tests hold the table
// against README.md (each row has its line there, each switch named there
// has its row) and against the sources (each string literal that starts
// with CORVUS_ is a row's name).

#include <string_view>

enum class SwitchKind {
    Variable,  // an environment variable
    IniKey,    // a key of corvus_re.ini
};

enum class SwitchType {
    Flag,     // any value, even an empty one, means on
    Toggle,   // on unless empty or starting with 0
    Number,   // a decimal number
    HexByte,  // a hexadecimal byte
    Choice,   // one of a few words
    Folder,   // a folder's path
    File,     // a file's path
};

struct SwitchRow {
    SwitchKind kind;
    std::string_view section;  // of corvus_re.ini, without brackets; empty for a variable
    std::string_view name;
    SwitchType type;
    std::string_view fallback;  // what holds when it is absent
    std::string_view readme;    // the README.md section ("## ...") that documents it
};

// The README sections of the switch lists.
inline constexpr std::string_view kReadmeVariables = "Environment switches";
inline constexpr std::string_view kReadmeSettings = "Settings";

inline constexpr SwitchRow kSwitchTable[] = {
    // Start-up and diagnostics.
    {SwitchKind::Variable, "", "CORVUS_DATA", SwitchType::Folder, "the folder of corvus_port, else the current one",
     kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_HANG_DUMP", SwitchType::Number, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_FIRST_CHANCE", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_FILLMEM", SwitchType::HexByte, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_GL_DEBUG", SwitchType::Toggle, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_GFX_DIAG", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_FRAME_LOG", SwitchType::Flag, "off", kReadmeVariables},
    // Frame pacing.
    {SwitchKind::Variable, "", "CORVUS_FPS", SwitchType::Number, "0 (none)", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MENU_FPS", SwitchType::Number, "60", kReadmeVariables},
    {SwitchKind::IniKey, "port", "fps", SwitchType::Number, "0 (none)", kReadmeSettings},
    {SwitchKind::IniKey, "port", "menufps", SwitchType::Number, "60", kReadmeSettings},
    // Window and screenshots.
    {SwitchKind::Variable, "", "CORVUS_BACKGROUND", SwitchType::Flag, "off", kReadmeVariables},
    // Input.
    {SwitchKind::Variable, "", "CORVUS_INPUT_SCRIPT", SwitchType::File, "none", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_SCREENSHOT", SwitchType::Number, "0 (none)", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_SCREENSHOT_SERIES", SwitchType::Flag, "off", kReadmeVariables},
    // Menu and HUD scale.
    {SwitchKind::Variable, "", "CORVUS_MENU_NOSCALE", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MENU_STRETCH", SwitchType::Number, "1", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MENU_NOSTRETCH", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::IniKey, "port", "stretchmenu", SwitchType::Number, "1", kReadmeSettings},
    {SwitchKind::Variable, "", "CORVUS_HUD_SCALE", SwitchType::Number, "screen height / 720, at least 1",
     kReadmeVariables},
    {SwitchKind::IniKey, "port", "hudscale", SwitchType::Number, "screen height / 720, at least 1", kReadmeSettings},
    // Drawing.
    {SwitchKind::Variable, "", "CORVUS_AA", SwitchType::Choice, "off", kReadmeVariables},
    {SwitchKind::IniKey, "port", "antialias", SwitchType::Choice, "off", kReadmeSettings},
    {SwitchKind::Variable, "", "CORVUS_NOINSTANCE", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_LAND_CHUNKS", SwitchType::Number, "2", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_NOINTERP", SwitchType::Flag, "off", kReadmeVariables},
    // The game.
    {SwitchKind::Variable, "", "CORVUS_VIEWS", SwitchType::Number, "1", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MENU_PAGE", SwitchType::File, "none (the title, then main)", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MISSION", SwitchType::Number, "none (the menus)", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_RESTART_AFTER", SwitchType::Number, "none (no restart)", kReadmeVariables},
    // The modern look: the render graph, graphics settings and shader packs.
    {SwitchKind::Variable, "", "CORVUS_GFX", SwitchType::Number, "on when the active pack is modern", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_TONEMAP", SwitchType::Choice, "aces", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_GFX_OFF", SwitchType::Choice, "none", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_GFX_DEBUG", SwitchType::Choice, "none", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_GFX_PROFILE", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_TIME", SwitchType::Number, "the mission's (none: the game's light)",
     kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_CLOUDS", SwitchType::Number, "the mission's", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_LIGHTNING", SwitchType::Number, "the mission's", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_CAMERA", SwitchType::Choice, "none (the game's camera)", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_PACK", SwitchType::Folder, "the saved choice", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_PACK_OPTIONS", SwitchType::Choice, "none", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_WRITE_NEUTRAL_LUT", SwitchType::Flag, "off", kReadmeVariables},
    // The Mods menu.
    {SwitchKind::Variable, "", "CORVUS_MENU_COMMANDS", SwitchType::Choice, "none", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_MENU_DUMP", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::IniKey, "graphics", "pack", SwitchType::Folder, "none", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "taa", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "sky", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "shadows", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "shadowsize", SwitchType::Number, "2048", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "shadowdistance", SwitchType::Number, "2500", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "ssao", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "ssaoradius", SwitchType::Number, "3", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "ssaostrength", SwitchType::Number, "1.2", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "bloom", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "bloomstrength", SwitchType::Number, "0.04", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "tonemap", SwitchType::Choice, "aces", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "exposure", SwitchType::Number, "-0.05", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "saturation", SwitchType::Number, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "contrast", SwitchType::Number, "1.08", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "warmth", SwitchType::Number, "0.4", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "greenhue", SwitchType::Number, "-25", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "greensaturation", SwitchType::Number, "0.8", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "foliagehue", SwitchType::Number, "4", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "foliagesaturation", SwitchType::Number, "0.9", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "splittone", SwitchType::Number, "0.4", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "vignette", SwitchType::Number, "0.25", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "water", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "foliage", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "lightscale", SwitchType::Number, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "ambientscale", SwitchType::Number, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "clouds", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "cloudsteps", SwitchType::Number, "64", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "cloudhalfres", SwitchType::Toggle, "1", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "automasks", SwitchType::Toggle, "1", kReadmeSettings},
};

// The row of a variable (section empty) or of a key, or null.
constexpr const SwitchRow* FindSwitch(SwitchKind kind, std::string_view section, std::string_view name) {
    for (const SwitchRow& row : kSwitchTable)
        if (row.kind == kind && row.section == section && row.name == name) return &row;
    return nullptr;
}

// The rules every row keeps: variables are CORVUS_ names without a section,
// keys belong to [port] or [graphics], each is documented and declared once.
constexpr bool SwitchRowsWellFormed() {
    for (const SwitchRow& row : kSwitchTable) {
        if (row.kind == SwitchKind::Variable && (!row.section.empty() || !row.name.starts_with("CORVUS_")))
            return false;
        if (row.kind == SwitchKind::IniKey && row.section != "port" && row.section != "graphics") return false;
        if (row.name.empty() || row.readme.empty() || row.fallback.empty()) return false;
        if (FindSwitch(row.kind, row.section, row.name) != &row) return false;
    }
    return true;
}
static_assert(SwitchRowsWellFormed(), "a row of kSwitchTable breaks the table's rules");
