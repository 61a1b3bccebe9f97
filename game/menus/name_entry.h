#pragma once
// Typing a new pilot's name on the roster page. See name_entry.cpp.

#include <cstdint>
#include <string>

#include "platform/os_component/interfaces.h"

namespace game {

class NameEntry {
public:
    enum class Step {
        kNothing,  // the name stays as it was
        kChanged,  // a character was added or removed
        kDone,     // Return ended the entry
    };

    // A key event of the keyboard device (key code, pressed or released):
    // letters, space, Backspace, Return and the Shift keys.
    Step OnKey(std::uint32_t key, bool pressed);
    // A character message (its Latin-1 code): digits and the national
    // letters only.
    Step OnCharacter(std::uint32_t character);

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    bool leftShift_ = false, rightShift_ = false;
};

// Character messages arrive through the window's message handlers while
// the OS component pumps; they wait here until the name entry takes them.
// Collecting runs from Start to Stop (Stop forgets what was not taken).
namespace typed_characters {

// Registers the collecting handler on the window side.
void Start(IVeWin32* window);
void Stop();
// The characters collected since the last call, oldest first.
std::string Take();
// The window-message handler itself: collects character messages and lets
// every message go on to the other handlers.
std::int32_t Collect(void* window, std::uint32_t message, std::uint32_t first, std::uint32_t second);

}  // namespace typed_characters

}  // namespace game
