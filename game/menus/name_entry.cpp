// Name entry: a pilot's name is typed on the roster page. Letters and the
// space come from the keyboard device's key events, in capitals while a
// Shift key is held, up to 21 characters; Backspace removes the last one
// and Return ends a name that is not empty.
//
// Key events know keys, not characters, so digits and the national letters
// come from the window's character messages (typed text of one Latin-1
// character), while the name has fewer than 18 characters. A character
// message of a letter the key events already gave is left out: each press
// types one character. Key-down window messages carry virtual-key codes
// (letters as capitals, repeats as further presses) and are not used.

#include "game/menus/name_entry.h"

#include <cctype>
#include <string_view>

#include "platform/input/key_codes.h"
#include "platform/os_component/interfaces.h"

namespace game {

namespace {

constexpr std::size_t kKeyedNameLimit = 21;
constexpr std::size_t kTypedNameLimit = 18;

// Latin-1: ü ö ë Ä Ë Ö Ü ß ä.
constexpr std::string_view kNationalLetters = "\xFC\xF6\xEB\xC4\xCB\xD6\xDC\xDF\xE4";

bool IsTypedCharacter(std::uint32_t character) {
    if (character >= '0' && character <= '9') return true;
    return character <= 0xFF && kNationalLetters.find(char(character)) != std::string_view::npos;
}

std::string g_typedCharacters;
IVeWin32* g_characterWindow = nullptr;

}  // namespace

NameEntry::Step NameEntry::OnKey(std::uint32_t key, bool pressed) {
    using namespace port::input;
    if (key == kKeyLeftShift) leftShift_ = pressed;
    if (key == kKeyRightShift) rightShift_ = pressed;
    if (!pressed) return Step::kNothing;
    if (((key >= 'a' && key <= 'z') || key == ' ') && name_.size() < kKeyedNameLimit) {
        const bool shift = leftShift_ || rightShift_;
        name_ += shift ? char(std::toupper(int(key))) : char(key);
        return Step::kChanged;
    }
    if (key == kKeyBackspace && !name_.empty()) {
        name_.pop_back();
        return Step::kChanged;
    }
    if (key == kKeyReturn && !name_.empty()) return Step::kDone;
    return Step::kNothing;
}

NameEntry::Step NameEntry::OnCharacter(std::uint32_t character) {
    if (!IsTypedCharacter(character) || name_.size() >= kTypedNameLimit) return Step::kNothing;
    name_ += char(character);
    return Step::kChanged;
}

namespace typed_characters {

void Start(IVeWin32* window) {
    Stop();
    g_typedCharacters.clear();
    if (window && window->AddMessageHandler(Collect) == kVeOk) {
        g_characterWindow = window;
        g_characterWindow->AddRef();
    }
}

void Stop() {
    if (g_characterWindow) {
        g_characterWindow->RemoveMessageHandler(Collect);
        g_characterWindow->Release();
        g_characterWindow = nullptr;
    }
    g_typedCharacters.clear();
}

std::string Take() {
    std::string taken;
    taken.swap(g_typedCharacters);
    return taken;
}

std::int32_t Collect(void*, std::uint32_t message, std::uint32_t first, std::uint32_t) {
    // A flood of text events before the entry takes them is cut, not kept.
    constexpr std::size_t kLongestWaiting = 64;
    if (message == kWmChar && first <= 0xFF && g_typedCharacters.size() < kLongestWaiting) g_typedCharacters += char(first);
    return -1;
}

}  // namespace typed_characters

}  // namespace game
