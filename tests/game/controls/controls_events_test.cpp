// Input events on the control record: every control type, the release
// rule of key pairs, hats, and buttons that wait for the game to run.

#include <cstring>

#include "game/controls/event_application.h"
#include "tests/game/controls/controls_fixture.h"

namespace {

using namespace controls;
using namespace controls_test;
using namespace port::input;

// A zeroed record with only the roll control bound, so no other control can answer the event.
ControlRecord WithRoll(AnalogueControl roll) {
    ControlRecord record{};
    record.analogue[kRoll] = roll;
    return record;
}

// The same for the fire button alone.
ControlRecord WithFire(ButtonControl fire) {
    ControlRecord record{};
    record.buttons[kFire] = fire;
    return record;
}

float Roll(const ControlRecord& record) { return record.analogue[kRoll].value; }
float Fire(const ControlRecord& record) { return record.buttons[kFire].value; }

TEST(ControlEventsTest, AKeyPairsReleaseClearsOnlyItsOwnDirection) {
    // Pressing a gives +1 and then d gives -1, the latest press winning; releasing a keeps -1
    // because a's direction is no longer the one shown.
    ControlRecord record = WithRoll({kKeyboardControl, 'a', 'd', 1.0f, 0});
    ApplyControlEvent(record, KeyPress('a'), true, nullptr);
    EXPECT_EQ(Roll(record), 1.0f);
    ApplyControlEvent(record, KeyPress('d'), true, nullptr);
    EXPECT_EQ(Roll(record), -1.0f);
    ApplyControlEvent(record, KeyRelease('a'), true, nullptr);
    EXPECT_EQ(Roll(record), -1.0f);
    ApplyControlEvent(record, KeyRelease('d'), false, nullptr);  // analogue controls move in the pause too
    EXPECT_EQ(Roll(record), 0.0f);
}

TEST(ControlEventsTest, JoystickAxesAndTheThrottleSetTheValue) {
    // A binding with code 4 takes the throttle event; an X axis event does not match it and leaves
    // 0.75.
    ControlRecord record = WithRoll({kJoystickAxisControl, 4, 2, 1.0f, 0});
    ApplyControlEvent(record, JoystickAxis(kJoystickThrottle, 0.75f), true, nullptr);
    EXPECT_EQ(Roll(record), 0.75f);
    ApplyControlEvent(record, JoystickAxis(kJoystickAxisX, -1.0f), true, nullptr);  // not its axis
    EXPECT_EQ(Roll(record), 0.75f);
    // Code 2 takes axis 1, so axis codes are one-based.
    record = WithRoll({kJoystickAxisControl, 2, 2, 1.0f, 0});
    ApplyControlEvent(record, JoystickAxis(1, -0.5f), true, nullptr);
    EXPECT_EQ(Roll(record), -0.5f);
    // A notice (source 1, kind 0) is no axis event.
    record = WithRoll({kJoystickAxisControl, 1, 2, 1.0f, 0.25f});
    // The notice carries data 3 yet leaves the earlier 0.25.
    ApplyControlEvent(record, {kNoticeAcquired, 0, 0, 3}, true, nullptr);
    EXPECT_EQ(Roll(record), 0.25f);
}

TEST(ControlEventsTest, MouseAxesAddTheirCountsAndTheMouseSumsFollow) {
    ControlRecord record = WithRoll({kMouseAxisControl, 1, 1, 1.0f, 0});
    // Mouse counts add rather than set: -12 + 5 = -7 on X; the Y count reaches only the sums,
    // which follow both axes whatever is bound.
    MouseSums sums;
    ApplyControlEvent(record, MouseEvent(kMouseX, static_cast<std::uint32_t>(-12)), true, &sums);
    ApplyControlEvent(record, MouseEvent(kMouseX, 5), true, &sums);
    ApplyControlEvent(record, MouseEvent(kMouseY, 9), true, &sums);
    EXPECT_EQ(Roll(record), -7.0f);
    EXPECT_EQ(sums.x, -7);
    EXPECT_EQ(sums.y, 9);
}

TEST(ControlEventsTest, JoystickButtonPairs) {
    // Codes 2 and 5 are buttons 1 and 4 counted from zero; a press of 2 gives +1, of 5 gives -1,
    // and releasing 2 brings the value to 0.
    ControlRecord record = WithRoll({kJoystickButtonPair, 2, 5, 1.0f, 0});
    ApplyControlEvent(record, JoystickEvent(kJoystickButton0 + 1, kButtonPressed), true, nullptr);
    EXPECT_EQ(Roll(record), 1.0f);
    ApplyControlEvent(record, JoystickEvent(kJoystickButton0 + 4, kButtonPressed), true, nullptr);
    EXPECT_EQ(Roll(record), -1.0f);
    ApplyControlEvent(record, JoystickEvent(kJoystickButton0 + 1, kButtonReleased), true, nullptr);
    EXPECT_EQ(Roll(record), 0.0f);
}

TEST(ControlEventsTest, ButtonsOfEveryKindPressAndRelease) {
    struct Case {
        ButtonControl binding;
        InputEvent press;
        InputEvent release;
    };
    // Mouse codes 1 to 4 are left, right, middle and the fourth button; joystick code 1 is button
    // 0 and -2 the hat at 9000.
    const Case cases[] = {
        {{kKeyboardControl, ' ', 0}, KeyPress(' '), KeyRelease(' ')},
        {{kMouseButtonControl, 1, 0}, MouseEvent(kMouseLeft, kMousePressed), MouseEvent(kMouseLeft, kMouseReleased)},
        {{kMouseButtonControl, 2, 0}, MouseEvent(kMouseRight, kMousePressed), MouseEvent(kMouseRight, kMouseReleased)},
        {{kMouseButtonControl, 3, 0}, MouseEvent(kMouseMiddle, kMousePressed), MouseEvent(kMouseMiddle, kMouseReleased)},
        {{kMouseButtonControl, 4, 0}, MouseEvent(kMouseFourth, kMousePressed), MouseEvent(kMouseFourth, kMouseReleased)},
        {{kJoystickButtonControl, 1, 0}, JoystickEvent(kJoystickButton0, kButtonPressed),
         JoystickEvent(kJoystickButton0, kButtonReleased)},
        {{kJoystickButtonControl, -2, 0}, JoystickEvent(kJoystickHat, 9000), JoystickEvent(kJoystickHat, kHatCentred)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.binding.type << " code " << c.binding.code);
        ControlRecord record = WithFire(c.binding);
        // The third argument false, as in a pause, keeps buttons from being pressed; the same
        // press with true sets 1 and the release 0.
        ApplyControlEvent(record, c.press, false, nullptr);
        EXPECT_EQ(Fire(record), 0.0f) << "paused";
        ApplyControlEvent(record, c.press, true, nullptr);
        EXPECT_EQ(Fire(record), 1.0f);
        ApplyControlEvent(record, c.release, true, nullptr);
        EXPECT_EQ(Fire(record), 0.0f);
    }
}

TEST(ControlEventsTest, HatDirectionsCountByQuarter) {
    struct Case {
        std::uint32_t hundredths;
        float up;  // the value of a binding to hat up (-1)
    };
    // Each case first presses up with 0, so a 0 result shows that moving out of the up quarter
    // releases it: 0 to 8999 is up, while 9000, 31500 and 90000 are not.
    const Case cases[] = {{0, 1}, {4500, 1}, {8999, 1}, {9000, 0}, {31500, 0}, {kHatCentred, 0}, {90000, 0}};
    for (const Case& c : cases) {
        ControlRecord record = WithFire({kJoystickButtonControl, -1, 0});
        ApplyControlEvent(record, JoystickEvent(kJoystickHat, 0), true, nullptr);
        ApplyControlEvent(record, JoystickEvent(kJoystickHat, c.hundredths), true, nullptr);
        EXPECT_EQ(Fire(record), c.up) << c.hundredths;
    }
}

TEST(ControlEventsTest, EventsOfOtherDevicesMoveNothing) {
    ControlRecord record = WithFire({kKeyboardControl, 'a', 0});
    record.analogue[kPitch] = {kMouseAxisControl, 1, 1, 1.0f, 0};
    // Each event has a kind or code a binding uses but comes from another source: a joystick event
    // of kind kKeyPressed, a key press with the code of kMouseX, and a source-0 kMouseX.
    ApplyControlEvent(record, JoystickEvent(kKeyPressed, 'a'), true, nullptr);
    ApplyControlEvent(record, KeyPress(kMouseX), true, nullptr);
    ApplyControlEvent(record, {0, kMouseX, 0, 5}, true, nullptr);
    EXPECT_EQ(Fire(record), 0.0f);
    EXPECT_EQ(record.analogue[kPitch].value, 0.0f);
}

}  // namespace
