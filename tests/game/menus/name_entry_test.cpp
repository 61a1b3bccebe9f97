// Name entry: what each key event and character message does to the name,
// and the window-message handler that collects character messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/name_entry.h"
#include "platform/input/key_codes.h"
#include "platform/os_component/interfaces.h"

namespace {

using game::NameEntry;
using Step = NameEntry::Step;
using namespace port::input;

// One input event: a key code for a press or release, or a character code for a character message.
struct Input {
    enum Kind { kPress, kRelease, kCharacter } kind;
    std::uint32_t code;
};

Input Press(std::uint32_t key) { return {Input::kPress, key}; }
Input Release(std::uint32_t key) { return {Input::kRelease, key}; }
Input Typed(std::uint32_t character) { return {Input::kCharacter, character}; }

// Presses and releases each letter of `text` in turn.
std::vector<Input> Keys(const std::string& text) {
    std::vector<Input> inputs;
    // Each character of `text` is used directly as its key code, pressed and then released, so the
    // last step of a Keys sequence is that of a release.
    for (const char c : text) inputs.push_back(Press(std::uint32_t(c))), inputs.push_back(Release(std::uint32_t(c)));
    return inputs;
}

// Sends one input to the entry and returns the Step it reports: presses and releases go to OnKey
// with the pressed flag, character messages to OnCharacter.
Step Apply(NameEntry& entry, const Input& input) {
    switch (input.kind) {
    case Input::kPress: return entry.OnKey(input.code, true);
    case Input::kRelease: return entry.OnKey(input.code, false);
    default: return entry.OnCharacter(input.code);
    }
}

// Concatenates the parts in order.
std::vector<Input> Join(std::initializer_list<std::vector<Input>> parts) {
    std::vector<Input> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each case runs on a fresh entry and checks the name and the Step of the last input only. Letters
// and space count only from key events and digits and national letters only from character
// messages, so a real keyboard's pair for one press types once. Key events stop at 21 characters,
// character messages at 18.
TEST(NameEntry, EachPressTypesOneCharacterFromOneSource) {
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        std::string name;
        Step last;
    };
    // 20 + "yz" is 22 letters, of which 21 are kept; 17 + "1" is 18 from a character message, so
    // "2" is dropped but a following key event still types a 19th.
    const std::string twenty(20, 'x');
    const std::string seventeen(17, 'x');
    const Case cases[] = {
        {"letters and space from key events", Keys("bill bow"), "bill bow", Step::kNothing},
        {"capitals while a Shift key is held",
         {Press(kKeyLeftShift), Press('b'), Release(kKeyLeftShift), Press('o')}, "Bo", Step::kChanged},
        {"one Shift still held after the other is released",
         {Press(kKeyLeftShift), Press(kKeyRightShift), Release(kKeyLeftShift), Press('q')}, "Q", Step::kChanged},
        // A real keyboard sends both for one press: the key event of the
        // letter and its character message, of the digit its key event too.
        {"letters only from key events",
         {Press('a'), Typed('a'), Press(kKeyLeftShift), Press('a'), Typed('A'), Press(' '), Typed(' ')}, "aA ",
         Step::kNothing},
        {"digits only from character messages", {Press('1'), Typed('1'), Press('2'), Typed('2')}, "12", Step::kChanged},
        {"national letters from character messages",
         {Typed(0xFC), Typed(0xF6), Typed(0xEB), Typed(0xC4), Typed(0xCB), Typed(0xD6), Typed(0xDC), Typed(0xDF), Typed(0xE4)},
         "\xFC\xF6\xEB\xC4\xCB\xD6\xDC\xDF\xE4", Step::kChanged},
        {"other characters are not typed",
         {Typed(0xE9), Typed('%'), Typed('^'), Typed('\b'), Typed('\r'), Typed(0x7F), Typed(0x100 + 'a'), Press(';')}, "",
         Step::kNothing},
        {"key events stop at 21 characters", Keys(twenty + "yz"), twenty + "y", Step::kNothing},
        {"character messages stop at 18 characters", Join({Keys(seventeen), {Typed('1'), Typed('2')}}),
         seventeen + "1", Step::kNothing},
        {"key events go on after 18 characters", Join({Keys(seventeen), {Typed('1'), Press('a')}}), seventeen + "1a",
         Step::kChanged},
        {"Backspace removes the last character", {Typed(0xDF), Press('a'), Press(kKeyBackspace)}, "\xDF", Step::kChanged},
        {"Backspace on an empty name does nothing", {Press(kKeyBackspace)}, "", Step::kNothing},
        {"Return on an empty name does nothing", {Press(kKeyReturn)}, "", Step::kNothing},
        {"Return ends a name", {Press('a'), Press(kKeyReturn)}, "a", Step::kDone},
        {"released keys type nothing", {Release('a'), Release(kKeyReturn)}, "", Step::kNothing},
    };
    for (const Case& c : cases) {
        NameEntry entry;
        Step last = Step::kNothing;
        // `last` starts at kNothing, so a case with no inputs would expect kNothing.
        for (const Input& input : c.inputs) last = Apply(entry, input);
        EXPECT_EQ(entry.Name(), c.name) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
    }
}

// Collect answers nonzero for every message, character or not. It keeps only kWmChar codes of the
// name's code page, and Take returns what was kept and empties it; the first Take clears anything
// left by earlier tests.
TEST(TypedCharacters, CollectsCharacterMessagesAndPassesEveryMessageOn) {
    namespace typed = game::typed_characters;
    typed::Take();
    EXPECT_NE(typed::Collect(nullptr, kWmChar, 0xFC, 0), 0);
    EXPECT_NE(typed::Collect(nullptr, kWmKeyDown, 'A', 0), 0);
    EXPECT_NE(typed::Collect(nullptr, kWmChar, '7', 0), 0);
    EXPECT_NE(typed::Collect(nullptr, kWmChar, 0x1234, 0), 0);  // not a character of the name's code page
    EXPECT_NE(typed::Collect(nullptr, kWmClose, 0, 0), 0);
    EXPECT_EQ(typed::Take(), "\xFC" "7");
    EXPECT_EQ(typed::Take(), "");
    // Characters nobody takes do not pile up.
    for (int i = 0; i < 1000; ++i) typed::Collect(nullptr, kWmChar, '1', 0);
    // Of 1000 untaken characters only 64 are kept; which 64 is not checked.
    EXPECT_EQ(typed::Take().size(), 64u);
}

}  // namespace
