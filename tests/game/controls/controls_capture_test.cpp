// Capturing bindings in the three modes, read back as the game reads them,
// and the capture loop over the real input queue.

#include <string>

#include "game/controls/binding_reader.h"
#include "game/controls/capture.h"
#include "platform/input/key_codes.h"
#include "tests/game/controls/controls_fixture.h"
#include "tests/platform/input/input_fixture.h"

namespace {

using namespace controls;
using namespace controls_test;
using namespace port::input;
using State = BindingCapture::State;

// Each Capture call builds a fresh BindingCapture on the shared sheet_, so what one call writes
// stays for the next call in the same test; the state returned is the one after the last event.
class CaptureTest : public ::testing::Test {
protected:
    // Feeds the events; the capture's state after them.
    State Capture(const char* section, int direction, int mode, std::initializer_list<InputEvent> events,
                  const KeyboardLayout& layout = kNoLayout) {
        BindingCapture capture(*sheet_, {section, direction, mode}, layout);
        for (const InputEvent& event : events) capture.Feed(event);
        return capture.Current();
    }
    std::string Get(const char* section, const char* key) { return Value(*sheet_, section, key); }

    // Fire starts as joystick button 2 and Roll as the keyboard pair a/d, so tests can see what a
    // capture overwrites and what it keeps.
    Held<IVeProperty> sheet_{SheetFrom(
        "[Player1]\n"
        "[Player1Fire]\ntype=joystick\nbutton=2\n"
        "[Player1Roll]\ntype=keyboard\nupkey=a\ndownkey=d\n")};
};

TEST_F(CaptureTest, AKeyForAButtonReplacesTheWholeBinding) {
    // The press with no key code is passed over and q is written; w then finds the capture already
    // written. The key is stored by its name Q and button becomes (none).
    EXPECT_EQ(Capture("Player1Fire", 1, kCaptureButton, {KeyPress(kNoKeyCode), KeyPress('q'), KeyPress('w')}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Fire", "key"), "Q");
    EXPECT_EQ(Get("Player1Fire", "type"), "keyboard");
    EXPECT_EQ(Get("Player1Fire", "button"), "(none)");
    // Read back as the game reads it: the device's code of q.
    ControlRecord record{};
    BindingReadOptions options;
    options.layout = &kNoLayout;
    ASSERT_TRUE(ReadControlRecord(*sheet_, 1, options, &record));
    EXPECT_EQ(record.buttons[kFire].type, kKeyboardControl);
    EXPECT_EQ(record.buttons[kFire].code, 113);
}

TEST_F(CaptureTest, AKeyForAPairSetsOnlyItsDirection) {
    // Direction 0 writes downkey and direction 1 upkey; the other key of the pair is left as it
    // was.
    EXPECT_EQ(Capture("Player1Roll", 0, 0, {KeyPress(kKeyRight)}), State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "downkey"), "rightarrow");
    EXPECT_EQ(Get("Player1Roll", "upkey"), "a");
    // Under the German layout the ; key is stored as the character that layout types there, not as
    // ;.
    EXPECT_EQ(Capture("Player1Roll", 1, 0, {KeyPress(';')}, kGermanLayout), State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "upkey"), "\xD6");  // the Latin-1 letter the layout types there
}

TEST_F(CaptureTest, EscapeEndsWithoutWriting) {
    // Escape cancels at once, so the following q is not taken and button stays 2.
    EXPECT_EQ(Capture("Player1Fire", 1, kCaptureButton, {KeyPress(kKeyEscape), KeyPress('q')}), State::kCancelled);
    EXPECT_EQ(Get("Player1Fire", "button"), "2");
    // A key without a name ends it too.
    EXPECT_EQ(Capture("Player1Fire", 1, kCaptureButton, {KeyPress(200)}), State::kEnded);
    EXPECT_EQ(Get("Player1Fire", "type"), "joystick");
}

TEST_F(CaptureTest, JoystickButtonsAndTheHat) {
    // The release is passed over and the press of button index 6 is written one-based as 7,
    // clearing upkey and making the type joystick.
    EXPECT_EQ(Capture("Player1Roll", 1, 0, {JoystickEvent(kJoystickButton0 + 6, kButtonReleased),
                                            JoystickEvent(kJoystickButton0 + 6, kButtonPressed)}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "upbutton"), "7");
    EXPECT_EQ(Get("Player1Roll", "upkey"), "(none)");
    EXPECT_EQ(Get("Player1Roll", "type"), "joystick");
    // The hat counts for button bindings only.
    EXPECT_EQ(Capture("Player1Roll", 0, 0, {JoystickEvent(kJoystickHat, 9000)}), State::kWaiting);
    // In button mode a centred hat is passed over; 22500 hundredths is 2 whole quarters past 0 and
    // is written as -(2 + 1) = -3.
    EXPECT_EQ(Capture("Player1Fire", 1, kCaptureButton,
                      {JoystickEvent(kJoystickHat, kHatCentred), JoystickEvent(kJoystickHat, 22500)}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Fire", "button"), "-3");
}

TEST_F(CaptureTest, AxisModeTakesTheFirstAxisThatMoves) {
    // 0.1 on axis 0 does not take it; 0.9 on axis 1 does, written one-based as 2, and later moves
    // leave it.
    EXPECT_EQ(Capture("Player1Roll", 1, kCaptureAxis,
                      {JoystickAxis(0, 0.1f), JoystickAxis(1, 0.9f), JoystickAxis(0, 0.3f), JoystickAxis(1, 0.6f)}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "axis"), "2");
    EXPECT_EQ(Get("Player1Roll", "type"), "joystick");
    EXPECT_EQ(Get("Player1Roll", "upkey"), "(none)");

    // The Y count of 15 and X count of 10 are not enough; the next X count takes it, written as
    // axis 1. A negative count counts by size: -21 on Y gives axis 2.
    EXPECT_EQ(Capture("Player1Roll", 1, kCaptureAxis,
                      {MouseEvent(kMouseY, 15), MouseEvent(kMouseX, 10), MouseEvent(kMouseX, 20)}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "axis"), "1");
    EXPECT_EQ(Get("Player1Roll", "type"), "mouse");
    EXPECT_EQ(Capture("Player1Roll", 1, kCaptureAxis, {MouseEvent(kMouseY, static_cast<std::uint32_t>(-21))}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Roll", "axis"), "2");
}

TEST_F(CaptureTest, MouseButtonsForButtonBindingsOnly) {
    EXPECT_EQ(Capture("Player1Roll", 1, 0, {MouseEvent(kMouseMiddle, kMousePressed)}), State::kWaiting);
    // A mouse button does not bind to a pair and the first capture keeps waiting; in button mode
    // the release is passed over and the middle press is written as 3.
    EXPECT_EQ(Capture("Player1Fire", 1, kCaptureButton,
                      {MouseEvent(kMouseMiddle, kMouseReleased), MouseEvent(kMouseMiddle, kMousePressed)}),
              State::kWritten);
    EXPECT_EQ(Get("Player1Fire", "button"), "3");
    EXPECT_EQ(Get("Player1Fire", "type"), "mouse");
}

TEST_F(CaptureTest, AMissingSectionIsMadeForTheBinding) {
    // A section not in the sheet is created when the binding is written.
    EXPECT_EQ(Capture("Player2CamLeft", 1, kCaptureButton, {KeyPress('c')}), State::kWritten);
    EXPECT_EQ(Get("Player2CamLeft", "key"), "C");
}

TEST(CaptureRequestTest, TheCommandsArgument) {
    // The argument is section:direction:mode; numbers are read as integers, so a leading space and
    // a minus sign are accepted.
    const std::optional<CaptureRequest> request = ParseCaptureRequest("Player1Fire:1:1");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->section, "Player1Fire");
    EXPECT_EQ(request->direction, 1);
    EXPECT_EQ(request->mode, 1);
    const std::optional<CaptureRequest> pair = ParseCaptureRequest("Player1Roll:0: -3");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->mode, -3);
    // Refused: empty text or section, missing or empty fields, a non-number, an eleven-digit
    // number, and a 40-character section name.
    for (const char* bad : {"", ":1:1", "Player1Fire", "Player1Fire:1", "Player1Fire:x:1", "Player1Fire:1:",
                            "Player1Fire:1:99999999999", "A234567890123456789012345678901234567890:1:1"})
        EXPECT_FALSE(ParseCaptureRequest(bad)) << bad;
}

// The loop over the real input queue: a scripted key press during the
// second pass ends it.
class CaptureLoopTest : public input_test::InputFixture {};

TEST_F(CaptureLoopTest, TheLoopPollsUntilAKeyIsPressed) {
    OpenAndAcquire(kInputTypeKeyboard);
    Frame();
    Held<IVeProperty> sheet(SheetFrom("[Player1Fire]\ntype=mouse\nbutton=1\n"));
    BindingCapture capture(*sheet, {"Player1Fire", 1, kCaptureButton}, kNoLayout);
    int passes = 0;
    // RunCapture calls the lambda once a pass and stops when it returns false or the capture is
    // written; the F key pushed on pass 2 ends it on that same pass.
    const State state = RunCapture(*input_, capture, [&] {
        if (++passes == 2) input_test::Push(input_test::KeyEvent(SDL_SCANCODE_F, true));
        return passes < 10;
    });
    EXPECT_EQ(state, State::kWritten);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(Value(*sheet, "Player1Fire", "key"), "F");
    // A page loop that must stop ends the capture as it is.
    BindingCapture waiting(*sheet, {"Player1Fire", 1, kCaptureButton}, kNoLayout);
    // A lambda that stops at once leaves the capture as it is, still waiting.
    EXPECT_EQ(RunCapture(*input_, waiting, [] { return false; }), State::kWaiting);
}

}  // namespace
