/*
 * Parses corvus_view's arguments into ViewOptions. ParseViewOptions walks argv from the second
 * entry. Any argument not starting with "--" is taken as the file. Each option takes the next
 * argument as its value, checked by ParseCount for numbers or matched against fixed words. When an
 * option is repeated, the last one wins. On any error it writes one message and returns false at
 * once, so the options may be left partly filled.
 */
#include "gfx/view/view_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace view {

const char* const kViewUsage =
    "Usage: corvus_view <file.dff|file.bsp> [--frames N] [--light none|directional|point] [--fog on|off] "
    "[--copies K]\n       corvus_view --map NAME [--frames N]   (in the game folder)";

namespace {

// Upper bounds for --frames and --copies; ParseCount rejects anything above them.
constexpr int kMaxFrames = 100000000;
constexpr int kMaxCopies = 1024;

// Returns false with a message naming the option and its range when strtol overflows (errno set),
// reads no digits (""), leaves trailing text ("12x") or lands outside low..high. Because low is 1
// for both callers, "--frames 0" is refused, so frames stays 0 only when the option is left out.
// strtol also accepts leading spaces and a sign, so "+5" gives 5.
bool ParseCount(const char* option, const char* text, int low, int high, int* out, std::string* error) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        *error = std::string(option) + " wants a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not \"" + text + "\"";
        return false;
    }
    *out = int(value);
    return true;
}

struct LightName {
    const char* name;
    LightMode mode;
};
// Word-to-mode table for --light; the names must stay unique, because the lookup keeps the last
// match.
constexpr LightName kLightNames[] = {
    {"none", LightMode::None}, {"directional", LightMode::Directional}, {"point", LightMode::Point}};

}  // namespace

// Resetting to the defaults first means no value left over from an earlier call survives.
bool ParseViewOptions(int argc, const char* const* argv, ViewOptions* options, std::string* error) {
    *options = {};
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Even "-x" counts as a file here, since only a double dash marks an option.
        if (std::strncmp(argument, "--", 2) != 0) {
            if (!options->file.empty()) {
                *error = "only one file can be shown, \"" + std::string(argument) + "\" is a second one";
                return false;
            }
            options->file = argument;
            continue;
        }
        // An option as the last argument has no value, as in "corvus_view a.dff --frames".
        if (i + 1 >= argc) {
            *error = std::string(argument) + " wants a value";
            return false;
        }
        // The value is consumed before the option name is checked, so an unknown option still
        // skips its value before it fails.
        const char* value = argv[++i];
        if (std::strcmp(argument, "--frames") == 0) {
            if (!ParseCount(argument, value, 1, kMaxFrames, &options->frames, error)) return false;
        } else if (std::strcmp(argument, "--copies") == 0) {
            if (!ParseCount(argument, value, 1, kMaxCopies, &options->copies, error)) return false;
        } else if (std::strcmp(argument, "--light") == 0) {
            const LightName* found = nullptr;
            for (const LightName& light : kLightNames)
                if (std::strcmp(value, light.name) == 0) found = &light;
            if (!found) {
                *error = "--light wants none, directional or point, not \"" + std::string(value) + "\"";
                return false;
            }
            options->light = found->mode;
        } else if (std::strcmp(argument, "--fog") == 0) {
            if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) {
                *error = "--fog wants on or off, not \"" + std::string(value) + "\"";
                return false;
            }
            options->fog = std::strcmp(value, "on") == 0;
        } else if (std::strcmp(argument, "--map") == 0) {
            // Any text is taken, even an empty one. An empty map with no file then ends in "no
            // file to show".
            options->map = value;
        } else {
            *error = "unknown option " + std::string(argument);
            return false;
        }
    }
    // A map and a file are exclusive; exactly one of them must be given.
    if (!options->map.empty() && !options->file.empty()) {
        *error = "--map shows a map of the game folder, not \"" + options->file + "\" as well";
        return false;
    }
    if (options->file.empty() && options->map.empty()) {
        *error = "no file to show";
        return false;
    }
    return true;
}

}  // namespace view
