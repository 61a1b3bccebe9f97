// Bindings read from corvus.ini into the control record, with the error
// log's reports for the bindings that cannot be read.

#include <cstring>
#include <string>
#include <vector>

#include "game/controls/binding_reader.h"
#include "tests/game/controls/controls_fixture.h"

namespace {

using namespace controls;
using controls_test::Held;
using controls_test::SheetFrom;

struct Report {
    std::string line;
    bool operator==(const Report&) const = default;
};

// Reads one sheet through ReadControlRecord with the no-layout keyboard and a reporter that
// appends every report to reports_ as "unit line N: message detail"; found_ keeps the reader's
// return value from the last read.
class BindingReadingTest : public ::testing::Test {
protected:
    // player picks which "[PlayerN...]" sections are read and boost sets the boost-cheat option;
    // the sheet is released through Held when Read returns, and reports pile up across calls until
    // a test clears reports_.
    ControlRecord Read(const std::string& text, int player = 1, bool boost = false) {
        Held<IVeProperty> sheet(SheetFrom(text));
        BindingReadOptions options;
        options.boostCheat = boost;
        // With kNoLayout, key names resolve by their own characters, so "q" reads as 113 and "A"
        // as 'a' whatever the host keyboard is.
        options.layout = &controls_test::kNoLayout;
        // The lambda captures this, so reports land in this fixture; its "unit line N: " prefix is
        // what Messages strips and what the "twopgame line " check looks for.
        options.report = [this](const char* unit, int line, const char* message, const char* detail) {
            reports_.push_back(std::string(unit) + " line " + std::to_string(line) + ": " + message + " " + detail);
        };
        // Value-initialised so that any entry the reader leaves alone stays all zero, which the
        // unread-bindings test checks with memcmp.
        ControlRecord record{};
        found_ = ReadControlRecord(*sheet, player, options, &record);
        return record;
    }

    // Only the message and section of each report (line numbers aside).
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const std::string& report : reports_) messages.push_back(report.substr(report.find(": ") + 2));
        return messages;
    }

    // Every report in the order received; Read never clears it, so a looping test must.
    std::vector<std::string> reports_;
    // False when the sheet lacks the player's own "[PlayerN]" section, as the player 2 and player
    // 5 reads show.
    bool found_ = false;
};

// Worked cases: mouse axis=2 gives first 2 and second 1, joystick axis=4 gives second 2,
// upper-case "A" reads as 'a', an unknown downkey or a missing downbutton reads as 0, and a
// missing sensitivity gives 1.0.
TEST_F(BindingReadingTest, EachAnalogueKindFillsItsEntry) {
    struct Case {
        const char* section;
        AnalogueControl expected;
    };
    const Case cases[] = {
        {"type=keyboard\nupkey=q\ndownkey=leftarrow\nsensitivity=0.5", {kKeyboardControl, 'q', 149, 0.5f, 0}},
        {"type=keyboard\nupkey=A\ndownkey=nosuchkey", {kKeyboardControl, 'a', 0, 1.0f, 0}},
        {"type=mouse\naxis=2\nsensitivity=-1.5", {kMouseAxisControl, 2, 1, -1.5f, 0}},
        {"type=joystick\naxis=4", {kJoystickAxisControl, 4, 2, 1.0f, 0}},
        {"type=joystick\nupbutton=3\ndownbutton=7", {kJoystickButtonPair, 3, 7, 1.0f, 0}},
        {"type=joystick\nupbutton=3", {kJoystickButtonPair, 3, 0, 1.0f, 0}},
    };
    for (const Case& c : cases) {
        // "[Player1]" comes first because without the player's own section nothing else is read.
        const ControlRecord record = Read(std::string("[Player1]\n[Player1Pitch]\n") + c.section + "\n");
        const AnalogueControl& pitch = record.analogue[kPitch];
        EXPECT_EQ(pitch.type, c.expected.type) << c.section;
        EXPECT_EQ(pitch.first, c.expected.first) << c.section;
        EXPECT_EQ(pitch.second, c.expected.second) << c.section;
        EXPECT_EQ(pitch.sensitivity, c.expected.sensitivity) << c.section;
        EXPECT_EQ(pitch.value, 0.0f);
    }
    // None of the cases reports, not even the unknown key name or the missing downbutton.
    EXPECT_TRUE(reports_.empty());
}

TEST_F(BindingReadingTest, EachButtonKindFillsItsEntry) {
    const ControlRecord record = Read(
        "[Player1]\n"
        "[Player1Fire]\ntype=keyboard\nkey=spacebar\n"
        "[Player1Secondary]\ntype=mouse\nbutton=3\n"
        "[Player1Camera]\ntype=joystick\nbutton=12\n"
        "[Player1CamAbove]\ntype=joystick\nbutton=-1\n"
        "[Player1CamBehind]\ntype=keyboard\nkey=f12\n");
    EXPECT_EQ(record.buttons[kFire].type, kKeyboardControl);
    EXPECT_EQ(record.buttons[kFire].code, 32);
    EXPECT_EQ(record.buttons[kSecondary].type, kMouseButtonControl);
    EXPECT_EQ(record.buttons[kSecondary].code, 3);
    EXPECT_EQ(record.buttons[kCamera].type, kJoystickButtonControl);
    EXPECT_EQ(record.buttons[kCamera].code, 12);
    // A joystick button of -1 is kept as -1, while -5 is reported in the next test.
    EXPECT_EQ(record.buttons[kCamAbove].code, -1);
    EXPECT_EQ(record.buttons[kCamBehind].code, 140);
    EXPECT_EQ(record.buttons[kCamLeft].type, kUnbound);  // no section: unbound, no report
    EXPECT_TRUE(reports_.empty());
}

// Each section misses or misreads one field; there is one report per section, in sheet order, and
// no entry is filled.
TEST_F(BindingReadingTest, BindingsThatCannotBeReadStayUnboundAndAreReported) {
    const ControlRecord record = Read(
        "[Player1]\n"
        "[Player1Roll]\naxis=1\n"
        "[Player1Pitch]\ntype=mouse\n"
        "[Player1Slide]\ntype=keyboard\nupkey=a\n"
        "[Player1Throttle]\ntype=trackball\naxis=1\n"
        "[Player1Fire]\ntype=joystick\n"
        "[Player1Secondary]\ntype=mouse\nbutton=9\n"
        "[Player1Camera]\ntype=joystick\nbutton=4000\n"
        "[Player1CamAbove]\ntype=joystick\nbutton=-5\n"
        "[Player1CamLeft]\ntype=keyboard\n"
        "[Player1CamRight]\ntype=wheel\nbutton=1\n");
    // Messages are compared verbatim, spelling and spacing included, so any change to the reader's
    // wording must be mirrored here.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "Couldn't read in 'type' field Control.ini in section Player1Roll",
                              "Axis undefinded in Control.ini in section Player1Pitch",
                              "Down button in Control.ini in section Player1Slide",
                              "Unsupported control type inControl.ini in section Player1Throttle",
                              "Button undefinded in Control.ini in section Player1Fire",
                              "Button undefinded in Control.ini in section Player1Secondary",
                              "Button undefinded in Control.ini in section Player1Camera",
                              "Button undefinded in Control.ini in section Player1CamAbove",
                              "Button undefinded in Control.ini in section Player1CamLeft",
                              "Unsupported control type inControl.ini in section Player1CamRight",
                          }));
    // rfind with position 0 is a prefix test: every report must come from the unit "twopgame".
    for (const std::string& report : reports_) EXPECT_EQ(report.rfind("twopgame line ", 0), 0u) << report;
    const ControlRecord empty{};
    // memcmp covers the whole record, so a failed binding must write nothing at all, not even its
    // type.
    EXPECT_EQ(std::memcmp(&record, &empty, sizeof record), 0);
}

// Bounds from these and the earlier cases: mouse axis 2 is read but 3 and -1 are not, joystick
// axis 4 is read but 5 and a value beyond 32 bits are not, and upbutton 3 is read but 33 is not.
TEST_F(BindingReadingTest, AxesOutsideTheDevicesAreReported) {
    for (const char* section : {"type=mouse\naxis=3", "type=mouse\naxis=-1", "type=joystick\naxis=5",
                                "type=joystick\naxis=99999999999", "type=joystick\nupbutton=33",
                                "type=joystick\naxis=0\nupbutton=2"}) {
        // Read appends, so the list is cleared to keep each case's single report on its own.
        reports_.clear();
        const ControlRecord record = Read(std::string("[Player1]\n[Player1Roll]\n") + section + "\n");
        EXPECT_EQ(record.analogue[kRoll].type, kUnbound) << section;
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Axis undefinded in Control.ini in section Player1Roll"})) << section;
    }
}

// Player 2's Fire section exists, but without "[Player2]" it stays unbound; player 5 fails even
// though "[Player1]" is present.
TEST_F(BindingReadingTest, WithoutThePlayersOwnSectionNothingIsRead) {
    const ControlRecord record = Read("[Player2Fire]\ntype=keyboard\nkey=a\n", 2);
    EXPECT_FALSE(found_);
    EXPECT_EQ(record.buttons[kFire].type, kUnbound);
    Read("[Player1]\n", 5);
    EXPECT_FALSE(found_);
}

// The same sheet is read twice: without the cheat Special stays unbound although the player's
// section is found; with it, the code is 'b'.
TEST_F(BindingReadingTest, TheSpecialButtonOnlyWithTheBoostCheat) {
    const std::string text = "[Player3]\n[Player3Special]\ntype=keyboard\nkey=b\n";
    EXPECT_EQ(Read(text, 3, false).buttons[kSpecial].type, kUnbound);
    EXPECT_TRUE(found_);
    EXPECT_EQ(Read(text, 3, true).buttons[kSpecial].code, 'b');
}

// Names map to device codes and back, with letters case-insensitive and names otherwise matched
// exactly; a layout turns a character name into the key that types it.
TEST(KeyNameTest, NamesReadAsTheDevicesCodes) {
    using controls_test::kGermanLayout;
    using controls_test::kNoLayout;
    EXPECT_EQ(KeyCodeForName("q", kNoLayout), 113);
    EXPECT_EQ(KeyCodeForName("Q", kNoLayout), 113);
    EXPECT_EQ(KeyCodeForName("\\", kNoLayout), 92);
    EXPECT_EQ(KeyCodeForName("keypaddelete", kNoLayout), 152);
    EXPECT_EQ(KeyCodeForName("lastentry", kNoLayout), -1);
    EXPECT_EQ(KeyCodeForName("LeftArrow", kNoLayout), 0);  // names are matched exactly
    EXPECT_EQ(KeyCodeForName("", kNoLayout), 0);
    // On a German layout, "Z" is the key the device calls y, and "Ö" the
    // key it calls ";".
    EXPECT_EQ(KeyCodeForName("Z", kGermanLayout), 'y');
    // The fixture's layout maps only the lower-case 0xF6 to ';', so the upper-case Latin-1 name is
    // expected to fold to it.
    EXPECT_EQ(KeyCodeForName("\xD6", kGermanLayout), ';');
    EXPECT_EQ(KeyNameForCode('y', kGermanLayout), "Z");
    EXPECT_EQ(KeyNameForCode(';', kGermanLayout), "\xD6");
    EXPECT_EQ(KeyNameForCode('q', kNoLayout), "Q");
    EXPECT_EQ(KeyNameForCode('5', kNoLayout), "5");
    // A space gets a word name, not the character itself.
    EXPECT_EQ(KeyNameForCode(' ', kNoLayout), "spacebar");
    EXPECT_EQ(KeyNameForCode(149, kNoLayout), "leftarrow");
    EXPECT_EQ(KeyNameForCode(152, kNoLayout), "keypadpoint");
    // A code with no name gives an empty string.
    EXPECT_EQ(KeyNameForCode(128, kNoLayout), "");
}

}  // namespace
