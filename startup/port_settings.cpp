// "corvus_re.ini": settings of this port that the game's own corvus.ini does
// not carry (frame limits, menu and HUD scale, anti-aliasing, the modern
// look). A small INI overlay: "[section]" lines, "key = value" lines, ';' and
// '#' comments. It is read once, on first use, and never written: the
// display, renderer and shader-pack code each ask for their own keys and own
// their defaults. Names are case-sensitive.

#include "startup/port_settings.h"

#include "platform/os/game_path.h"
#include "startup/log.h"
#include "startup/switch_table.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace {

// 511 characters and the terminator: a longer line is read as several.
constexpr size_t kLineBuffer = 512;

std::string MapKey(const char* section, const char* key) {
    return std::string(section ? section : "") + '/' + (key ? key : "");
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

PortSettingsMap ReadPortSettings(std::FILE* file) {
    PortSettingsMap settings;
    if (!file) return settings;
    std::string section;
    char line[kLineBuffer];
    while (std::fgets(line, sizeof line, file)) {
        size_t length = std::strlen(line);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == ' '))
            line[--length] = '\0';
        const char* text = line;
        while (IsBlank(*text)) ++text;
        if (*text == '\0' || *text == ';' || *text == '#') continue;

        if (*text == '[') {
            const char* close = std::strchr(text + 1, ']');
            section.assign(text + 1, close ? close : text + std::strlen(text));
            continue;
        }
        const char* equals = std::strchr(text, '=');
        if (!equals) continue;
        const char* keyEnd = equals;
        while (keyEnd > text && IsBlank(keyEnd[-1])) --keyEnd;
        const char* value = equals + 1;
        while (IsBlank(*value)) ++value;
        settings[section + '/' + std::string(text, keyEnd)] = value;
    }
    return settings;
}

const char* LookupPortSetting(const PortSettingsMap& settings, const char* section, const char* key,
                              const char* fallback) {
    auto found = settings.find(MapKey(section, key));
    if (found == settings.end() || found->second.empty()) return fallback;
    return found->second.c_str();
}

const char* PortSetting(const char* section, const char* key, const char* fallback) {
    if (!section || !key || !FindSwitch(SwitchKind::IniKey, section, key)) {
        PortLog("corvus_re.ini: [%s] %s is read but has no row in startup/switch_table.h; ignored",
                section ? section : "(null)", key ? key : "(null)");
        return fallback;
    }
    static std::once_flag once;
    static PortSettingsMap settings;
    std::call_once(once, [] {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            std::fopen(port::ResolveGamePath("corvus_re.ini").c_str(), "r"), std::fclose);
        settings = ReadPortSettings(file.get());
    });
    return LookupPortSetting(settings, section, key, fallback);
}
