/*
 * Builds the modern look's settings record from a table with one row per key. Each row gives its
 * parsing kind, fallback text, optional clamp and a reader of its corvus_re.ini text.
 * ReadGraphicsSettings parses each row's file text, lets a pack option of the same name replace
 * it, then applies the CORVUS_* switches in turn and stores the result in a file-level record.
 * CurrentGraphicsSettings and GraphicsVariable read that record. Rows must stay in GraphicsKey
 * order, because values and kSwitchable both index kRows by the key.
 */
#include "render/settings/graphics_settings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "startup/log.h"
#include "startup/port_settings.h"
#include "startup/switches.h"

namespace render {

namespace {

// The kind decides the shaping: toggles become 0 or 1, integers and tone maps are rounded and
// clamped, and reals pass through unchanged.
enum class Kind { Toggle, Integer, Real, ToneMapName };

struct Row {
    GraphicsKey key;
    const char* name;  // the corvus_re.ini key and the graph variable
    Kind kind;
    const char* fallback;
    // The clamp applies only when low < high. ShadowSize 5000 becomes 4096, while CloudSteps (0,
    // 0) keeps any rounded value.
    double low, high;  // clamp for integers; equal: none
    // The key's text in corvus_re.ini, spelled out so that the switch table's
    // test finds every key the sources read.
    const char* (*read)();
};

// Each row must sit at the index of its key, since the code reads kRows[int(key)]. The
// static_assert below checks only the count, not the order.
constexpr Row kRows[] = {
    {GraphicsKey::Taa, "taa", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "taa", "1"); }},
    {GraphicsKey::Sky, "sky", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "sky", "1"); }},
    {GraphicsKey::Shadows, "shadows", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "shadows", "1"); }},
    {GraphicsKey::ShadowSize, "shadowsize", Kind::Integer, "2048", 256, 4096,
     [] { return PortSetting("graphics", "shadowsize", "2048"); }},
    {GraphicsKey::ShadowDistance, "shadowdistance", Kind::Real, "2500", 0, 0,
     [] { return PortSetting("graphics", "shadowdistance", "2500"); }},
    {GraphicsKey::Ssao, "ssao", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "ssao", "1"); }},
    {GraphicsKey::SsaoRadius, "ssaoradius", Kind::Real, "3", 0, 0,
     [] { return PortSetting("graphics", "ssaoradius", "3"); }},
    {GraphicsKey::SsaoStrength, "ssaostrength", Kind::Real, "1.2", 0, 0,
     [] { return PortSetting("graphics", "ssaostrength", "1.2"); }},
    {GraphicsKey::Bloom, "bloom", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "bloom", "1"); }},
    {GraphicsKey::BloomStrength, "bloomstrength", Kind::Real, "0.04", 0, 0,
     [] { return PortSetting("graphics", "bloomstrength", "0.04"); }},
    {GraphicsKey::Tonemap, "tonemap", Kind::ToneMapName, "aces", 0, 2,
     [] { return PortSetting("graphics", "tonemap", "aces"); }},
    {GraphicsKey::Exposure, "exposure", Kind::Real, "-0.05", 0, 0,
     [] { return PortSetting("graphics", "exposure", "-0.05"); }},
    {GraphicsKey::Saturation, "saturation", Kind::Real, "1", 0, 0,
     [] { return PortSetting("graphics", "saturation", "1"); }},
    {GraphicsKey::Contrast, "contrast", Kind::Real, "1.08", 0, 0,
     [] { return PortSetting("graphics", "contrast", "1.08"); }},
    {GraphicsKey::Warmth, "warmth", Kind::Real, "0.4", 0, 0,
     [] { return PortSetting("graphics", "warmth", "0.4"); }},
    {GraphicsKey::GreenHue, "greenhue", Kind::Real, "-25", 0, 0,
     [] { return PortSetting("graphics", "greenhue", "-25"); }},
    {GraphicsKey::GreenSaturation, "greensaturation", Kind::Real, "0.8", 0, 0,
     [] { return PortSetting("graphics", "greensaturation", "0.8"); }},
    {GraphicsKey::FoliageHue, "foliagehue", Kind::Real, "4", 0, 0,
     [] { return PortSetting("graphics", "foliagehue", "4"); }},
    {GraphicsKey::FoliageSaturation, "foliagesaturation", Kind::Real, "0.9", 0, 0,
     [] { return PortSetting("graphics", "foliagesaturation", "0.9"); }},
    {GraphicsKey::SplitTone, "splittone", Kind::Real, "0.4", 0, 0,
     [] { return PortSetting("graphics", "splittone", "0.4"); }},
    {GraphicsKey::Vignette, "vignette", Kind::Real, "0.25", 0, 0,
     [] { return PortSetting("graphics", "vignette", "0.25"); }},
    {GraphicsKey::Water, "water", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "water", "1"); }},
    {GraphicsKey::Foliage, "foliage", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "foliage", "1"); }},
    {GraphicsKey::LightScale, "lightscale", Kind::Real, "1", 0, 0,
     [] { return PortSetting("graphics", "lightscale", "1"); }},
    {GraphicsKey::AmbientScale, "ambientscale", Kind::Real, "1", 0, 0,
     [] { return PortSetting("graphics", "ambientscale", "1"); }},
    {GraphicsKey::Clouds, "clouds", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "clouds", "1"); }},
    {GraphicsKey::CloudSteps, "cloudsteps", Kind::Integer, "64", 0, 0,
     [] { return PortSetting("graphics", "cloudsteps", "64"); }},
    {GraphicsKey::CloudHalfRes, "cloudhalfres", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "cloudhalfres", "1"); }},
    {GraphicsKey::AutoMasks, "automasks", Kind::Toggle, "1", 0, 0,
     [] { return PortSetting("graphics", "automasks", "1"); }},
};
// A missing or extra row fails here, but two swapped rows still compile.
static_assert(std::size(kRows) == size_t(GraphicsKey::Count), "one row per graphics key");

// The names CORVUS_GFX_OFF may turn off.
constexpr GraphicsKey kSwitchable[] = {GraphicsKey::Shadows, GraphicsKey::Ssao,  GraphicsKey::Bloom,
                                       GraphicsKey::Sky,     GraphicsKey::Taa,   GraphicsKey::Water,
                                       GraphicsKey::Foliage, GraphicsKey::Clouds};

// The index is the ToneMap value, and ParseToneMap returns that index.
constexpr const char* kToneMapNames[] = {"none", "aces", "agx"};
// Index 0 means no debug view. The lookup starts at 1, so an empty switch text leaves debugView at
// 0.
constexpr const char* kDebugViews[] = {"", "ao", "shadow", "normal", "light", "ssr"};

// Holds the last record read; all values are zero until the first ReadGraphicsSettings.
GraphicsSettings g_settings;

// Strips blanks and tabs from both ends, plus carriage returns from the end, and lower-cases ASCII
// letters only.
std::string LowerTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    std::string lower(text);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

bool ParseNumber(std::string_view text, double& value) {
    const std::string trimmed = LowerTrimmed(text);
    // Skips one leading '+', which from_chars does not accept.
    const char* begin = trimmed.data() + (!trimmed.empty() && trimmed.front() == '+');
    const char* end = trimmed.data() + trimmed.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed, non-empty and finite. " +2.5 " gives 2.5, while
    // "2.5x", "+", "" and "inf" are rejected.
    return error == std::errc() && stop == end && begin != end && std::isfinite(value);
}

// A tone map by name or number; -1 when it is neither.
int ParseToneMap(std::string_view text) {
    // Names are matched after lower-casing, so "AgX" gives 2.
    const std::string name = LowerTrimmed(text);
    for (int i = 0; i < 3; ++i)
        if (name == kToneMapNames[i]) return i;
    double number = 0;
    // Numbers between 0 and 2 are rounded: "1.4" gives 1, and "2.6" gives -1 because the range
    // check comes before rounding.
    if (ParseNumber(name, number) && number >= 0 && number <= 2) return int(std::lround(number));
    return -1;
}

// The row's value from a number (a pack option's or a file's).
double Shaped(const Row& row, double value) {
    // A toggle of 0.5 gives 1, and an integer of 2047.6 gives 2048 before clamping.
    switch (row.kind) {
    case Kind::Toggle: return value != 0 ? 1 : 0;
    case Kind::Integer:
    case Kind::ToneMapName: {
        double rounded = std::round(value);
        if (row.low < row.high) rounded = std::fmin(std::fmax(rounded, row.low), row.high);
        return rounded;
    }
    case Kind::Real: return value;
    }
    return value;
}

double FromText(const Row& row, const char* text) {
    if (row.kind == Kind::ToneMapName) {
        const int tonemap = ParseToneMap(text);
        // Unreadable tone map text falls back to the row's default ("aces", 1).
        return tonemap >= 0 ? tonemap : ParseToneMap(row.fallback);
    }
    double value = 0;
    // Bad text uses the row's fallback text, and 0 if even that fails to parse. The result is
    // shaped either way.
    if (!ParseNumber(text, value) && !ParseNumber(row.fallback, value)) value = 0;
    return Shaped(row, value);
}

// Names separated by commas or blanks.
template <typename Visit>
void ForEachListedName(std::string_view list, Visit visit) {
    size_t start = 0;
    // The loop runs one past the end so that the last name is flushed. "ssao,, bloom" yields
    // "ssao" and "bloom", and the empty piece is skipped because i > start fails.
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',' && list[i] != ' ' && list[i] != '\t') continue;
        if (i > start) visit(LowerTrimmed(list.substr(start, i - start)));
        start = i + 1;
    }
}

}  // namespace

// Out-of-range numbers log as "aces".
const char* ToneMapName(int tonemap) { return tonemap >= 0 && tonemap <= 2 ? kToneMapNames[tonemap] : "aces"; }

const GraphicsSettings& ReadGraphicsSettings(const PackOptionLookup& packOptions, bool packIsModern) {
    // The record starts fresh on each read, so debugView and switch effects from an earlier read
    // do not carry over.
    GraphicsSettings settings;
    settings.modern = packIsModern;
    for (const Row& row : kRows) {
        double& value = settings.values[int(row.key)];
        value = FromText(row, row.read());
        double option = 0;
        // A pack option replaces the file value and is shaped the same way. A non-finite option is
        // ignored, and there is no fallback here.
        if (packOptions && packOptions(row.name, option) && std::isfinite(option)) value = Shaped(row, option);
    }
    // Overrides packIsModern: any nonzero number turns the modern look on, and 0 or unreadable
    // text turns it off.
    if (const char* modern = SwitchText("CORVUS_GFX")) {
        double number = 0;
        settings.modern = ParseNumber(modern, number) && number != 0;
    }
    if (const char* tonemap = SwitchText("CORVUS_TONEMAP")) {
        // An unreadable switch leaves the file or pack tone map in place.
        const int parsed = ParseToneMap(tonemap);
        if (parsed >= 0) settings.values[int(GraphicsKey::Tonemap)] = parsed;
    }
    // Runs after pack options, so it wins. Only kSwitchable names are zeroed, so "shadowsize" in
    // the list is ignored.
    if (const char* off = SwitchText("CORVUS_GFX_OFF")) {
        ForEachListedName(off, [&](const std::string& name) {
            for (GraphicsKey key : kSwitchable)
                if (name == kRows[int(key)].name) settings.values[int(key)] = 0;
        });
    }
    if (const char* debug = SwitchText("CORVUS_GFX_DEBUG")) {
        const std::string name = LowerTrimmed(debug);
        // An unknown name leaves debugView at 0.
        for (int i = 1; i < int(std::size(kDebugViews)); ++i)
            if (name == kDebugViews[i]) settings.debugView = i;
    }
    // The reference returned below is g_settings, which the next read overwrites.
    g_settings = settings;
    PortLog("graphics: modern %s (shadows %d, ssao %d, bloom %d, sky %d, tonemap %s)", settings.modern ? "on" : "off",
            settings.On(GraphicsKey::Shadows), settings.On(GraphicsKey::Ssao), settings.On(GraphicsKey::Bloom),
            settings.On(GraphicsKey::Sky), ToneMapName(int(settings.Value(GraphicsKey::Tonemap))));
    return g_settings;
}

const GraphicsSettings& CurrentGraphicsSettings() { return g_settings; }

bool GraphicsVariable(std::string_view name, double& value) {
    // No row is named "debug", so this check cannot shadow a setting.
    if (name == "debug") {
        value = g_settings.debugView;
        return true;
    }
    for (const Row& row : kRows) {
        // Comparison is exact, so callers must pass lower-case names as the rows spell them.
        if (name != row.name) continue;
        value = g_settings.values[int(row.key)];
        return true;
    }
    return false;
}

}  // namespace render
