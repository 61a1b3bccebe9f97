// The input device's keyboard, mouse and timer as the game reads them
// through Input: SDL events pushed into SDL's queue, pumped by the OS
// component's pump inside Update.

#include <bit>
#include <string>

#include "platform/input/device.h"
#include "platform/input/key_codes.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/platform/input/input_fixture.h"
#include "startup/switches.h"

namespace {

using namespace port::input;
using input_test::KeyEvent;
using input_test::Push;

// Keyboard and mouse are opened and acquired before every test, and one frame is drained so their
// acquisition notices stay out of each test's expectations.
class InputDeviceTest : public input_test::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // Narrowed to 16 bits to match the first field of the expected records built below.
        keyboard_ = static_cast<std::uint16_t>(OpenAndAcquire(kInputTypeKeyboard));
        mouse_ = static_cast<std::uint16_t>(OpenAndAcquire(kInputTypeMouse));
        Frame();  // the notices
    }

    // Expected records: source device, kind, a zero third field, then the key code or mouse value.
    InputEvent Key(std::uint16_t kind, std::uint32_t code) const { return {keyboard_, kind, 0, code}; }
    InputEvent Mouse(std::uint16_t kind, std::uint32_t data) const { return {mouse_, kind, 0, data}; }

    std::uint16_t keyboard_ = 0;
    std::uint16_t mouse_ = 0;
};

TEST_F(InputDeviceTest, KeysGiveTheirCodesOnPressAndRelease) {
    struct Case {
        SDL_Scancode scancode;
        std::uint32_t code;
    };
    // Both backslash scancodes map to '\\'; keys mapped to kNoKeyCode still give a press and a
    // release carrying kNoKeyCode, unlike the keys outside the tables further down, which give no
    // record at all.
    const Case cases[] = {
        {SDL_SCANCODE_A, 'a'},        {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_BACKSLASH, '\\'},
        {SDL_SCANCODE_NONUSHASH, '\\'}, {SDL_SCANCODE_SPACE, ' '},     {SDL_SCANCODE_ESCAPE, kKeyEscape},
        {SDL_SCANCODE_F10, 138},      {SDL_SCANCODE_F11, kKeyF11},     {SDL_SCANCODE_KP_5, kKeyPad5},
        {SDL_SCANCODE_KP_ENTER, kKeyPadEnter}, {SDL_SCANCODE_RALT, kKeyRightAlt}, {SDL_SCANCODE_LSHIFT, kKeyLeftShift},
        {SDL_SCANCODE_RIGHT, kKeyRight}, {SDL_SCANCODE_KP_DIVIDE, kKeyPadDivide},
        {SDL_SCANCODE_PRINTSCREEN, kNoKeyCode}, {SDL_SCANCODE_NONUSBACKSLASH, kNoKeyCode},
        {SDL_SCANCODE_LGUI, kNoKeyCode}, {SDL_SCANCODE_PAUSE, kNoKeyCode},
    };
    for (const Case& c : cases) {
        Push(KeyEvent(c.scancode, true));
        Push(KeyEvent(c.scancode, false));
        // Both records come out of one frame in push order, press before release; the scancode
        // name labels any failure.
        EXPECT_EQ(Frame(), (std::vector<InputEvent>{Key(kKeyPressed, c.code), Key(kKeyReleased, c.code)}))
            << SDL_GetScancodeName(c.scancode);
    }
    // Keys outside the tables give nothing.
    Push(KeyEvent(SDL_SCANCODE_F13, true));
    Push(KeyEvent(SDL_SCANCODE_VOLUMEUP, true));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputDeviceTest, AHeldKeyGivesOnePress) {
    Push(KeyEvent(SDL_SCANCODE_W, true));
    // Downs flagged as repeats (the third KeyEvent argument) are dropped, so five of them between
    // press and release add nothing.
    for (int i = 0; i < 5; ++i) Push(KeyEvent(SDL_SCANCODE_W, true, true));
    Push(KeyEvent(SDL_SCANCODE_W, false));
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{Key(kKeyPressed, 'w'), Key(kKeyReleased, 'w')}));
}

TEST_F(InputDeviceTest, MouseMotionButtonsAndWheel) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = -7;
    motion.motion.yrel = 3;
    // Relative motion is split per axis: xrel -7 and yrel 3 give one X and one Y record.
    Push(motion);
    motion.motion.xrel = 0;
    Push(motion);  // only y
    // SDL buttons 1 to 5 are pressed in turn; the expected list has four presses (left, middle,
    // right, fourth), so button 5 gives nothing.
    for (Uint8 button = 1; button <= 5; ++button) {
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = button;
        Push(press);
    }
    SDL_Event release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = SDL_BUTTON_MIDDLE;
    Push(release);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Push(wheel);
    wheel.wheel.y = 0;
    wheel.wheel.x = 1;
    Push(wheel);  // sideways only: nothing
    // Wheel y of -2 becomes -240, that is 120 per step with the sign kept; negative values are
    // compared as their 32-bit two's-complement form, which is why -7 and -240 are cast.
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{
                           Mouse(kMouseX, static_cast<std::uint32_t>(-7)), Mouse(kMouseY, 3), Mouse(kMouseY, 3),
                           Mouse(kMouseLeft, kMousePressed), Mouse(kMouseMiddle, kMousePressed),
                           Mouse(kMouseRight, kMousePressed), Mouse(kMouseFourth, kMousePressed),
                           Mouse(kMouseMiddle, kMouseReleased), Mouse(kMouseWheel, static_cast<std::uint32_t>(-240))}));
}

TEST_F(InputDeviceTest, DevicesNotAcquiredStaySilent) {
    ASSERT_EQ(input_->Unacquire(keyboard_), kVeOk);
    ASSERT_EQ(input_->Unacquire(mouse_), kVeOk);
    // This frame takes the released notices, so the one checked below must hold only what the key
    // and motion produce.
    Frame();
    Push(KeyEvent(SDL_SCANCODE_A, true));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 5;
    Push(motion);
    EXPECT_TRUE(Frame().empty());
}

// The fixture starts the clock at 1,000,000 microseconds; the timer reports whole elapsed
// milliseconds and carries the remainder into the next frame.
TEST_F(InputDeviceTest, TheTimerCountsMillisecondsAndCapsAPauseAtOneSecond) {
    const std::uint16_t timer = static_cast<std::uint16_t>(OpenAndAcquire(kInputTypeTimer));
    auto tick = [&](std::uint32_t ms) { return std::vector<InputEvent>{{timer, kTimerTick, 0, ms}}; };
    EXPECT_TRUE(Frame().empty());  // no whole millisecond yet
    input_test::g_nowMicroseconds += 16700;
    // 16,700 microseconds is 16.7 ms, so 16 is reported and 0.7 ms is kept.
    EXPECT_EQ(Frame(), tick(16));
    input_test::g_nowMicroseconds += 16700;  // 33.4 ms in all: the 0.7 ms left over counts
    // 0.7 + 16.7 = 17.4 ms gives 17.
    EXPECT_EQ(Frame(), tick(17));
    input_test::g_nowMicroseconds += 3000000;
    // A 3-second gap is reported as 1000, the cap.
    EXPECT_EQ(Frame(), tick(1000));
    input_test::g_nowMicroseconds += 5400;  // counted from the end of the pause
    EXPECT_EQ(Frame(), tick(5));
    ASSERT_EQ(input_->Unacquire(timer), kVeOk);
    input_test::g_nowMicroseconds += 50000;
    // Once unacquired, the timer gives nothing even after 50 ms.
    EXPECT_TRUE(Frame().empty());
}

// Relative mouse mode is wanted only while a captured mouse is acquired; the uncaptured mouse type
// does not ask for it, and with CORVUS_BACKGROUND set to 1 even a captured acquire does not.
TEST_F(InputDeviceTest, RelativeMouseOnlyWhenCapturedAndNotInTheBackground) {
    EXPECT_TRUE(RelativeMouseWanted());
    ASSERT_EQ(input_->Unacquire(mouse_), kVeOk);
    EXPECT_FALSE(RelativeMouseWanted());
    std::uint32_t uncaptured = 0;
    ASSERT_EQ(input_->OpenDevice(kInputTypeMouseUncaptured, &uncaptured), kVeOk);
    ASSERT_EQ(input_->Acquire(uncaptured), kVeOk);
    EXPECT_FALSE(RelativeMouseWanted());
    ASSERT_EQ(input_->Unacquire(uncaptured), kVeOk);

    fixtures::SetVariable("CORVUS_BACKGROUND", "1");
    std::uint32_t captured = 0;
    ASSERT_EQ(input_->OpenDevice(kInputTypeMouse, &captured), kVeOk);
    ASSERT_EQ(input_->Acquire(captured), kVeOk);
    EXPECT_FALSE(RelativeMouseWanted());
    // Cleared so later tests do not run with the background setting.
    fixtures::SetVariable("CORVUS_BACKGROUND", nullptr);
}

// The script path has to be in CORVUS_INPUT_SCRIPT before the fixture's SetUp runs, so SetUp is
// moved into StartWithScript.
class InputScriptRunTest : public input_test::InputFixture {
protected:
    void StartWithScript(const std::string& text) {
        // Written into a temporary folder that belongs to the fixture.
        scriptPath_ = folder_.Write("script.txt", text).string();
        fixtures::SetVariable("CORVUS_INPUT_SCRIPT", scriptPath_.c_str());
        // A fresh driver reads the script on its first Update.
        InputFixture::SetUp();
        keyboard_ = static_cast<std::uint16_t>(OpenAndAcquire(kInputTypeKeyboard));
        // Drains the keyboard's acquired notice.
        Frame();
    }
    void SetUp() override {}  // each test starts with its script
    void TearDown() override {
        InputFixture::TearDown();
        // Unset after teardown so the next fixture's driver does not read a script.
        fixtures::SetVariable("CORVUS_INPUT_SCRIPT", nullptr);
    }

    // Script times are in milliseconds; the fixture clock counts microseconds.
    void At(std::uint64_t ms) { input_test::g_nowMicroseconds = ms * 1000; }

    fixtures::TempFolder folder_;
    std::string scriptPath_;
    std::uint16_t keyboard_ = 0;
};

TEST_F(InputScriptRunTest, AScriptedKeyComesAtItsTime) {
    LogCapture log;
    // The comment line is skipped, and the two timed lines are the 2 events named in the log line.
    StartWithScript("# left shift for a moment\n1500 key left_shift down\n1600 key left_shift up\n");
    EXPECT_EQ(log.Count("input script: 2 events from " + scriptPath_), 1) << log.All();
    // One millisecond before the first event's time, so nothing comes yet.
    At(1499);
    EXPECT_TRUE(Frame().empty());
    At(1500);
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{{keyboard_, kKeyPressed, 0, kKeyLeftShift}}));
    // The release is due at 1600; jumping to 1650 still delivers it, so an event that is due comes
    // in the first frame at or after its time.
    At(1650);
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{{keyboard_, kKeyReleased, 0, kKeyLeftShift}}));
}

TEST_F(InputScriptRunTest, AScriptedQuitReachesTheWindowMessages) {
    StartWithScript("2000 quit\n");
    bool quit = false;
    // The handler captures nothing, so it reaches the local flag through this static pointer.
    static bool* seen = nullptr;
    seen = &quit;
    win32_->AddMessageHandler([](void*, std::uint32_t message, std::uint32_t, std::uint32_t) -> std::int32_t {
        if (message == kWmClose) *seen = true;
        return 1;
    });
    At(1999);
    Frame();
    EXPECT_FALSE(quit);
    // At its time the scripted quit arrives as a kWmClose window message, not as an input record.
    At(2000);
    Frame();
    EXPECT_TRUE(quit);
}

// The variable names a path that does not exist; SetUp and a frame still succeed, and exactly one
// log line reports the path.
TEST_F(InputScriptRunTest, AMissingScriptIsLoggedAndIgnored) {
    LogCapture log;
    fixtures::SetVariable("CORVUS_INPUT_SCRIPT", "/nonexistent/script.txt");
    InputFixture::SetUp();
    Frame();
    EXPECT_EQ(log.Count("input script: cannot open /nonexistent/script.txt"), 1) << log.All();
}

}  // namespace

namespace {

// Every event type the earlier handler receives, in order.
std::vector<std::uint32_t> g_earlierHandlerSaw;
void EarlierHandler(const SDL_Event& event) { g_earlierHandlerSaw.push_back(event.type); }

class InputHandlerChainTest : public input_test::InputFixture {
protected:
    void SetUp() override {}  // the test installs its handler first
};

// A program's own event handler (corvus_view's Escape) keeps seeing every
// event while the device lives, and is back in place when it goes.
TEST_F(InputHandlerChainTest, AHandlerInstalledBeforeTheDeviceStillSeesEvents) {
    g_earlierHandlerSaw.clear();
    // Installed before the Input object exists, so the device starts with a handler already in
    // place.
    port::os::SetInputEventHandler(&EarlierHandler);
    InputFixture::SetUp();
    OpenAndAcquire(kInputTypeKeyboard);
    Push(KeyEvent(SDL_SCANCODE_ESCAPE, true));
    const std::vector<InputEvent> events = Frame();
    // Two records: the keyboard's acquired notice, then the Escape press.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].data, kKeyEscape);
    // The earlier handler saw the key-down exactly once, so the device passes events on without
    // swallowing or repeating them.
    EXPECT_EQ(std::count(g_earlierHandlerSaw.begin(), g_earlierHandlerSaw.end(), SDL_KEYDOWN), 1);
    // Releasing the last reference here and clearing input_ keeps TearDown from releasing a second
    // time; SetInputEventHandler returns the handler it replaces, which shows the earlier one is
    // back.
    EXPECT_EQ(input_->Release(), 0u);
    input_ = nullptr;
    EXPECT_EQ(port::os::SetInputEventHandler(nullptr), &EarlierHandler);
}

}  // namespace
