#pragma once
// The input script for unattended runs: a text file (named by
// CORVUS_INPUT_SCRIPT) of timed SDL events, one a line:
//
//   <milliseconds since SDL started> <command> [<first> [<second>]]
//
// Commands: "move dx dy" (mouse motion), "down n" / "up n" (mouse button n),
// "key name state" (an SDL scan-code name, underscores for blanks; a release
// when state is "up", else a press) and "quit". Lines starting with "#" and
// lines of fewer than two fields are skipped; only the first 255 characters
// of a line count. The events go through SDL's queue, so everything that
// handles real events handles them.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace port::input {

struct ScriptEvent {
    std::uint32_t timeMs;  // times past 2^32 - 1 stay at that
    SDL_Event event;
};

// The events of a script's text, in file order; each bad line is logged
// ("input script: unknown command %s", "input script: unknown key %s") and
// skipped.
std::vector<ScriptEvent> ParseInputScript(std::string_view text);

// Reads the script file and logs how many events it holds; a file that
// cannot be read is logged and gives no events.
std::vector<ScriptEvent> LoadInputScript(const std::string& path);

// Plays a script's events into SDL's queue as their times come.
class ScriptPlayer {
public:
    // The first call loads the file CORVUS_INPUT_SCRIPT names (when set);
    // later calls do nothing.
    void LoadOnce();
    // Pushes every event whose time is `nowMs` or earlier, in file order;
    // what SDL's full queue refuses waits for the next call (an event that
    // SDL's event filter drops is gone).
    void PushDue(std::uint64_t nowMs);
    bool Loaded() const { return loaded_; }
    std::size_t Pending() const { return events_.size() - next_; }

private:
    bool loaded_ = false;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace port::input
