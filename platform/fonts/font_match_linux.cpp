// Faces by name on Linux. The game's pages name the faces of the TrueType
// files in the data folder, which start-up registers privately; every other
// name goes to fontconfig. The generic family that GDI's family bits stand
// for follows the name in the pattern, so a name fontconfig knows (or has a
// metric-compatible alias for) wins, and an unknown one falls to serif, sans
// or monospace as the page asked, not to whatever the system prefers.

#include "platform/fonts/font_match_linux.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/os/fonts.h"
#include "startup/log.h"

namespace port {

namespace {

// GDI's family bits (the high nibble) and its fixed-pitch bit.
constexpr std::uint8_t kFamilyRoman = 0x10, kFamilyModern = 0x30, kFamilyScript = 0x40;
constexpr std::uint8_t kFixedPitch = 1;

const char* GenericFamily(std::uint8_t pitchAndFamily) {
    const std::uint8_t family = pitchAndFamily & 0xF0;
    if (family == kFamilyModern || (pitchAndFamily & 3) == kFixedPitch) return "monospace";
    if (family == kFamilyRoman || family == kFamilyScript) return "serif";
    return "sans-serif";
}

struct LowerLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

using MatchKey = std::tuple<std::string, bool, bool, std::uint8_t>;

struct MatchState {
    // fontconfig hides a block of a loaded configuration from leak checkers
    // until the configuration is destroyed.
    ~MatchState() {
        if (config) FcConfigDestroy(config);
    }
    std::mutex mutex;
    FcConfig* config = nullptr;
    bool configTried = false;
    std::map<MatchKey, std::optional<FontFile>> found;
    std::set<std::string, LowerLess> logged;
};

MatchState& State() {
    static MatchState state;
    return state;
}

std::optional<FontFile> MatchThroughFontconfig(FcConfig* config, const GlyphFace& face) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(face.pitchAndFamily)));
    FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(match);
    return file;
}

}  // namespace

std::optional<FontFile> FindFontFile(const GlyphFace& face) {
    MatchState& state = State();
    std::lock_guard lock(state.mutex);
    std::string lowered = face.name;
    for (char& c : lowered) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    const MatchKey key{lowered, face.bold, face.italic, face.pitchAndFamily};
    if (auto known = state.found.find(key); known != state.found.end()) return known->second;

    std::optional<FontFile> file;
    if (std::string privateFile = PrivateFontFile(face.name); !privateFile.empty()) {
        file = FontFile{privateFile, 0};
    } else {
        if (!state.configTried) {
            state.configTried = true;
            state.config = FcInitLoadConfigAndFonts();
            if (!state.config) PortLog("Fonts: fontconfig could not load its configuration");
        }
        if (state.config) file = MatchThroughFontconfig(state.config, face);
    }
    if (state.logged.insert(face.name).second) {
        if (file)
            PortLog("Fonts: face \"%s\" from %s", face.name.c_str(), file->path.c_str());
        else
            PortLog("Fonts: no font file for face \"%s\"", face.name.c_str());
    }
    state.found[key] = file;
    return file;
}

}  // namespace port
