// The environment's sources, keys and clamps (see environment.h).

#include "render/modern/environment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx/core/world.h"
#include "platform/os/game_path.h"
#include "render/graph/graph_ini.h"
#include "render/modern/numbers.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace render::modern {

namespace {

using render::graph::IniSection;

// The values every mission starts from; the trenches are a stormy dusk.
constexpr std::string_view kBuiltInDefaults =
    "[environment]\ntime = 14.0\nclouds = 0.5\nlightning = 0\n"
    "[map.trenches]\ntime = 19.2\nclouds = 0.65\nlightning = 1\n";

// A key name is tied to its Environment member and its clamp bounds. Store wraps time and day by
// fixed periods rather than by these bounds.
struct EnvironmentKey {
    const char* name;
    double Environment::*field;
    double low, high;
};

// These bounds are wide enough that clamping passes any finite value.
constexpr double kNoLimit = 1e30;

// Hours and days wrap (they are angles); the rest is clamped.
const EnvironmentKey kKeys[] = {
    {"time", &Environment::time, 0, 24},
    {"latitude", &Environment::latitude, -90, 90},
    {"day", &Environment::day, 0, 365},
    {"north", &Environment::north, -kNoLimit, kNoLimit},
    {"clouds", &Environment::clouds, 0, 1},
    {"cloudbase", &Environment::cloudBase, -kNoLimit, kNoLimit},
    {"cloudtop", &Environment::cloudTop, -kNoLimit, kNoLimit},
    {"clouddensity", &Environment::cloudDensity, 0, kNoLimit},
    {"cloudscale", &Environment::cloudScale, 0.05, kNoLimit},
    {"lightning", &Environment::lightning, 0, 1},
    {"windstrength", &Environment::windStrength, 0, kNoLimit},
    {"haze", &Environment::haze, 0, kNoLimit},
    {"fogblend", &Environment::fogBlend, 0, 1},
    {"moonphase", &Environment::moonPhase, -kNoLimit, kNoLimit},
};

// fmod keeps the sign of the value, so -1 wraps to 23 and 25 wraps to 1.
double Wrapped(double value, double period) {
    const double wrapped = std::fmod(value, period);
    return wrapped < 0 ? wrapped + period : wrapped;
}

void Store(Environment& environment, const EnvironmentKey& key, double value) {
    if (key.field == &Environment::time) value = Wrapped(value, 24);
    else if (key.field == &Environment::day) value = Wrapped(value, 365);
    else value = std::clamp(value, key.low, key.high);
    environment.*key.field = value;
}

// The `%.*s` format is used because string_views need not be null-terminated.
void ReportIgnored(std::string_view where, std::string_view key, std::string_view text, const char* expected) {
    PortLog("graphics: %.*s %.*s = \"%.*s\" ignored: %s", int(where.size()), where.data(), int(key.size()),
            key.data(), int(text.size()), text.data(), expected);
}

void ApplySection(Environment& environment, const IniSection& section, std::string_view where, bool marksTime) {
    for (const auto& [rawKey, text] : section.entries) {
        // Keys are matched in lower case, so "Time" and "TIME" both set time.
        const std::string key = render::graph::Lower(rawKey);
        double values[2];
        // Wind takes two numbers, is not in kKeys and is never clamped.
        if (key == "wind") {
            if (ParseFiniteNumbers(text, values, 2) != 2) {
                ReportIgnored(where, key, text, "two finite numbers expected");
                continue;
            }
            environment.wind[0] = values[0];
            environment.wind[1] = values[1];
            continue;
        }
        const auto found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [&](const EnvironmentKey& entry) { return key == entry.name; });
        // Unknown keys are skipped without a log line.
        if (found == std::end(kKeys)) continue;
        if (ParseFiniteNumbers(text, values, 1) != 1) {
            ReportIgnored(where, key, text, "not a finite number");
            continue;
        }
        Store(environment, *found, values[0]);
        // Only sources that mark time set timeSet. The built-in defaults do not, so their time
        // alone leaves the game's light in place.
        if (found->field == &Environment::time && marksTime) environment.timeSet = true;
    }
}

// The [environment] sections, then the map's, of one source.
void ApplySource(Environment& environment, std::string_view text, std::string_view file, const std::string& mapSection,
                 bool mapSections, bool marksTime) {
    // The text is parsed once for [environment] and again for the map's section. Within one
    // source, the map's values therefore win whatever their order in the text.
    for (const IniSection& section : render::graph::ReadGraphIni(text))
        if (section.name == "environment") ApplySection(environment, section, file, marksTime);
    // mission.ini passes false here, so its map sections are ignored.
    if (!mapSections) return;
    for (const IniSection& section : render::graph::ReadGraphIni(text))
        if (section.name == mapSection) ApplySection(environment, section, file, marksTime);
}

void ApplyFogColour(Environment& environment, std::string_view mapIni) {
    for (const IniSection& section : render::graph::ReadGraphIni(mapIni)) {
        if (section.name != "appearance") continue;
        const std::string* text = section.Find("fogcolour");
        if (!text) continue;
        double values[4];
        // Three numbers are enough and alpha is never used. For example, 128 becomes 128 / 255,
        // about 0.502.
        if (ParseFiniteNumbers(*text, values, 4) < 3) {
            ReportIgnored("map.ini [appearance]", "fogcolour", *text, "\"r g b a\" expected");
            continue;
        }
        for (int i = 0; i < 3; ++i) environment.fogColour[i] = float(std::clamp(values[i], 0.0, 255.0) / 255.0);
    }
}

struct SwitchKey {
    VariableSwitch name;
    const char* key;
};

// Each switch feeds one key.
const SwitchKey kSwitches[] = {
    {"CORVUS_TIME", "time"},
    {"CORVUS_CLOUDS", "clouds"},
    {"CORVUS_LIGHTNING", "lightning"},
};

void ApplySwitches(Environment& environment) {
    for (const SwitchKey& entry : kSwitches) {
        const char* text = SwitchText(entry.name);
        if (!text) continue;
        // A one-entry section runs the switch's text through the same parsing, clamping and
        // logging. The switch name serves as the source in the log, and the switch always marks
        // the time.
        IniSection section{"environment", {{entry.key, text}}};
        ApplySection(environment, section, entry.name.Row().name, true);
    }
}

}  // namespace

WorldExtent ExtentOf(gfx::World* world) {
    WorldExtent extent;
    // A null world or a missing box yields the all-zero extent.
    const gfx::BBox* box = world ? gfx::GetWorldBox(world) : nullptr;
    if (!box) return extent;
    extent.lowest = box->inf.y;
    extent.minX = box->inf.x;
    extent.maxX = box->sup.x;
    extent.minZ = box->inf.z;
    extent.maxZ = box->sup.z;
    return extent;
}

Environment ComposeEnvironment(int missionNumber, std::string_view mapName, const EnvironmentTexts& texts,
                               const WorldExtent& extent) {
    Environment environment;
    // With lowest = 30, the cloud layer defaults to 450..1000.
    const float lowest = std::isfinite(extent.lowest) ? extent.lowest : 0.0f;
    environment.cloudBase = lowest + 420.0;
    environment.cloudTop = environment.cloudBase + 550.0;
    environment.mapMinX = extent.minX;
    environment.mapMaxX = extent.maxX;
    environment.mapMinZ = extent.minZ;
    environment.mapMaxZ = extent.maxZ;

    // "Trenches" becomes "map.trenches", which matches the built-in section.
    const std::string mapSection = "map." + render::graph::Lower(mapName);
    // The built-in values are a starting point, not a time of day: without
    // one from a file or switch the game keeps its own light.
    ApplySource(environment, kBuiltInDefaults, "built-in", mapSection, true, false);
    // Each later source overrides the keys it sets, so the switches applied last win.
    ApplySource(environment, texts.environmentIni, "environment.ini", mapSection, true, true);
    ApplySource(environment, texts.mapIni, "map.ini", mapSection, true, true);
    // fogcolour is not a kKeys entry, so only map.ini's [appearance] section can set the fog
    // colour.
    ApplyFogColour(environment, texts.mapIni);
    ApplySource(environment, texts.missionIni, "mission.ini", mapSection, false, true);
    ApplySwitches(environment);

    const std::string name(mapName);
    PortLog("graphics: mission %d on %s, time %s %.2f h, clouds %.2f at %.0f..%.0f, lightning %.2f, "
            "map %.0f..%.0f x %.0f..%.0f",
            missionNumber, name.c_str(), environment.timeSet ? "of day" : "(game light)", environment.time,
            environment.clouds, environment.cloudBase, environment.cloudTop, environment.lightning,
            double(environment.mapMinX), double(environment.mapMaxX), double(environment.mapMinZ),
            double(environment.mapMaxZ));
    return environment;
}

EnvironmentTexts ReadEnvironmentTexts(int missionNumber, std::string_view mapName) {
    EnvironmentTexts texts;
    const std::string name(mapName);
    ReadWholeFile(port::ResolveGamePath("environment.ini"), texts.environmentIni);
    // No map.ini is read when the map name is empty.
    if (!name.empty()) ReadWholeFile(port::ResolveGamePath("maps\\" + name + "\\map.ini"), texts.mapIni);
    ReadWholeFile(port::ResolveGamePath("missions\\" + std::to_string(missionNumber) + "\\mission.ini"),
                  texts.missionIni);
    return texts;
}

bool CloudLayerOn(const Environment& environment, bool cloudsSetting) {
    // A base at or above the top means there is no layer, whatever the cover.
    return cloudsSetting && environment.clouds > 0 && environment.cloudBase < environment.cloudTop;
}

}  // namespace render::modern
