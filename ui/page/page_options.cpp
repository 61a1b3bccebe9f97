// corvus_page's command line: two file names and options, each option's
// value checked where it is read.

#include "ui/page/page_options.h"

#include <cmath>
#include <cstdlib>

namespace page_tool {

namespace {

bool ReadInt(const std::string& text, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    // Rejects empty text, any trailing characters ("12x") and values beyond plus or minus one
    // million.
    if (text.empty() || *end || read < -1000000 || read > 1000000) return false;
    value = int(read);
    return true;
}

// Splits at the first comma: "3,4" gives (3, 4), while "3,4,5" fails because "4,5" has a trailing
// part.
bool ReadPair(const std::string& text, std::pair<int, int>& pair) {
    const std::size_t comma = text.find(',');
    return comma != std::string::npos && ReadInt(text.substr(0, comma), pair.first) &&
           ReadInt(text.substr(comma + 1), pair.second);
}

}  // namespace

bool ReadPageOptions(int argc, char** argv, PageOptions& options, std::string& error) {
    std::optional<int> link, state;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the next argument as the option's value, and fails when the option comes last.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (argument == "--folder") {
            if (!value(options.folder)) return false;
        } else if (argument == "--fonts") {
            if (!value(options.fonts)) return false;
        } else if (argument == "--scale") {
            if (!value(text)) return false;
            // strtof ignores trailing text, so "2x" reads as 2. Unreadable text reads as 0 and is
            // refused by the range check.
            options.scale = std::strtof(text.c_str(), nullptr);
            if (!std::isfinite(options.scale) || options.scale < 1 || options.scale > 8) {
                error = "--scale takes a number from 1 to 8, not " + text;
                return false;
            }
        } else if (argument == "--point") {
            std::pair<int, int> point;
            if (!value(text)) return false;
            if (!ReadPair(text, point)) {
                error = "--point takes X,Y, not " + text;
                return false;
            }
            options.point = point;
        } else if (argument == "--link" || argument == "--state") {
            int number = 0;
            if (!value(text)) return false;
            if (!ReadInt(text, number)) {
                error = argument + " takes a number, not " + text;
                return false;
            }
            (argument == "--link" ? link : state) = number;
        } else if (argument == "--dump") {
            if (!value(options.dump)) return false;
        } else if (argument == "--browser-settings") {
            options.browserSettings = true;
        } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
            error = "unknown option " + argument;
            return false;
        } else if (positional == 0) {
            options.page = argument, ++positional;
        } else if (positional == 1) {
            options.picture = argument, ++positional;
        } else {
            error = "one page and one picture only";
            return false;
        }
    }
    if (positional < 2) {
        error = "a page file and a picture name are needed";
        return false;
    }
    // A link needs a state and a state needs a link.
    if (link.has_value() != state.has_value()) {
        error = "--link and --state go together";
        return false;
    }
    if (link) options.linkState = std::pair<int, int>{*link, *state};
    return true;
}

}  // namespace page_tool
