// The input script reader and player. See script.h.

#include "platform/input/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "startup/log.h"
#include "startup/switches.h"

namespace port::input {
namespace {

// Lines are cut to this many characters before splitting, so any word past that column is lost.
constexpr std::size_t kScriptLineLength = 255;
// The widths of the command and its two arguments; longer words are cut.
constexpr std::array<std::size_t, 3> kScriptWordLengths = {31, 63, 31};

// '\n' is not a blank because ParseInputScript has already cut lines on it.
bool IsScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Up to four blank-separated words of one line.
std::vector<std::string_view> SplitScriptLine(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    // Four words at most: the time, the command and two arguments; "10 move 1 2 extra" loses
    // "extra".
    while (words.size() < 4) {
        while (at < line.size() && IsScriptBlank(line[at])) ++at;
        if (at == line.size()) break;
        std::size_t end = at;
        while (end < line.size() && !IsScriptBlank(line[end])) ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// A decimal time, saturating at the largest 32-bit value; false when the
// word is not a number.
bool ParseScriptTime(std::string_view word, std::uint32_t* time) {
    // Digits only; a sign or any other character makes the line skipped.
    if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Accumulating in 64 bits and stopping at the first value past the 32-bit limit keeps the
    // multiply from overflowing: "99999999999" gives 4294967295.
    std::uint64_t value = 0;
    for (char c : word) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            value = std::numeric_limits<std::uint32_t>::max();
            break;
        }
    }
    *time = static_cast<std::uint32_t>(value);
    return true;
}

// A number argument as atoi reads it, clamped to [low, high]; 0 when absent.
long ScriptNumber(std::string_view word, long low, long high) {
    long value = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars refuses a leading '+', which atoi accepts, so it is stepped over here; a
    // non-number leaves value at 0, and trailing characters are ignored, so "12px" gives 12.
    if (first != last && *first == '+') ++first;
    const std::from_chars_result result = std::from_chars(first, last, value);
    // On overflow from_chars leaves value untouched, so the sign picks the bound instead.
    if (result.ec == std::errc::result_out_of_range) value = (first != last && *first == '-') ? low : high;
    // Example: "300" with the range 0 to 255 gives 255.
    return std::clamp(value, low, high);
}

SDL_Event MouseMotion(long dx, long dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = static_cast<Sint32>(dx);
    event.motion.yrel = static_cast<Sint32>(dy);
    return event;
}

SDL_Event MouseButton(bool down, long button) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    return event;
}

// sym stays zero here; PushDue fills it from the keyboard layout at play time.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    return event;
}

// The event of one line's words (time already read); false after logging
// why the line is skipped.
bool ScriptLineEvent(const std::vector<std::string>& words, SDL_Event* event) {
    const std::string& command = words[0];
    // A missing argument becomes an empty string, which ScriptNumber reads as 0 and which "key"
    // takes as a press.
    const std::string first = words.size() > 1 ? words[1] : std::string();
    const std::string second = words.size() > 2 ? words[2] : std::string();
    if (command == "move") {
        *event = MouseMotion(ScriptNumber(first, INT_MIN, INT_MAX), ScriptNumber(second, INT_MIN, INT_MAX));
    } else if (command == "down" || command == "up") {
        *event = MouseButton(command == "down", ScriptNumber(first, 0, UCHAR_MAX));
    } else if (command == "key") {
        std::string name = first;
        // Lets SDL key names with blanks fit in one word: "Left_Shift" is looked up as "Left
        // Shift".
        std::replace(name.begin(), name.end(), '_', ' ');
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN) {
            PortLog("input script: unknown key %s", first.c_str());
            return false;
        }
        *event = KeyEvent(scancode, second != "up");
    } else if (command == "quit") {
        *event = SDL_Event{};
        event->type = SDL_QUIT;
    } else {
        PortLog("input script: unknown command %s", command.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::vector<ScriptEvent> ParseInputScript(std::string_view text) {
    std::vector<ScriptEvent> events;
    while (!text.empty()) {
        // find gives npos when no newline is left; min turns that into the end of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, std::min(end, kScriptLineLength));
        // end + 1 also drops the newline; min keeps a last line without one from running past the
        // text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Only a '#' in the very first column makes a comment; one after blanks does not.
        if (!line.empty() && line.front() == '#') continue;
        const std::vector<std::string_view> fields = SplitScriptLine(line);
        ScriptEvent scripted{};
        // A line needs a time and a command; a bad time drops the line without a log entry, unlike
        // a bad command.
        if (fields.size() < 2 || !ParseScriptTime(fields[0], &scripted.timeMs)) continue;
        std::vector<std::string> words;
        for (std::size_t i = 1; i < fields.size(); ++i)
            words.emplace_back(fields[i].substr(0, kScriptWordLengths[i - 1]));
        // Events stay in file order and are not sorted by time; because PushDue stops at the first
        // event not yet due, an early time after a later one waits behind it.
        if (ScriptLineEvent(words, &scripted.event)) events.push_back(scripted);
    }
    return events;
}

std::vector<ScriptEvent> LoadInputScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        PortLog("input script: cannot open %s", path.c_str());
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<ScriptEvent> events = ParseInputScript(text.str());
    PortLog("input script: %u events from %s", static_cast<unsigned>(events.size()), path.c_str());
    return events;
}

void ScriptPlayer::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    // loaded_ is set before loading, so a missing or unreadable script is not tried again.
    if (const char* path = SwitchText("CORVUS_INPUT_SCRIPT")) events_ = LoadInputScript(path);
}

void ScriptPlayer::PushDue(std::uint64_t nowMs) {
    // nowMs is 64-bit, so comparing it with the 32-bit time cannot wrap.
    while (next_ < events_.size() && events_[next_].timeMs <= nowMs) {
        SDL_Event event = events_[next_].event;
        // The key's character comes from the keyboard layout as it is now
        // (the video subsystem sets it up).
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        // On a refused push next_ is not advanced, so the same event is tried again on the next
        // call.
        if (SDL_PushEvent(&event) < 0) break;
        ++next_;
    }
}

}  // namespace port::input
