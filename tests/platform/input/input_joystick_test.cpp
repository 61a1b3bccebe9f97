// Joysticks and game controllers through SDL's virtual devices: a plain
// joystick's axes, throttle, hat and buttons, a controller's sticks, right-y
// throttle and direction pad, and a device that goes away while acquired.

#include <algorithm>
#include <bit>
#include <tuple>

#include "tests/fixtures/log_capture.h"
#include "tests/platform/input/input_fixture.h"

namespace {

using namespace port::input;

// Axis values are compared as the float's bit pattern held in the 32-bit data field.
std::uint32_t Float(float value) { return std::bit_cast<std::uint32_t>(value); }

// Sorting by source, kind and data makes comparisons ignore the order in which one frame reports
// its changes.
std::vector<InputEvent> Sorted(std::vector<InputEvent> events) {
    std::sort(events.begin(), events.end(), [](const InputEvent& a, const InputEvent& b) {
        return std::tie(a.source, a.kind, a.data) < std::tie(b.source, b.kind, b.data);
    });
    return events;
}

class InputJoystickTest : public input_test::InputFixture {
protected:
    void SetUp() override {
        // The joystick subsystem is started before the fixture's SetUp creates the Input object.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        InputFixture::SetUp();
    }

    void TearDown() override {
        if (handle_) SDL_JoystickClose(handle_);
        // After the fixture's teardown every leftover virtual device is detached and the subsystem
        // stopped, so the next test starts with none.
        InputFixture::TearDown();
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void AttachJoystick() {
        // A flight stick with 6 axes, 40 buttons and 2 hats, more than is reported: axis 4, hat 1
        // and button 35 are set below and must give nothing.
        ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 6, 40, 2), 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(0);
        ASSERT_NE(handle_, nullptr) << SDL_GetError();
    }

    void AttachController() {
        // Every controller axis and button, typed as a game controller, which the driver's log
        // line marks with "(game controller)".
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(0);
        ASSERT_NE(handle_, nullptr) << SDL_GetError();
    }

    // Opens and acquires the joystick; drains the notice and the device's
    // first report of its axes.
    void OpenJoystick() {
        joystick_ = static_cast<std::uint16_t>(OpenAndAcquire(kInputTypeJoystick));
        // 0x104: driver 1's next device after keyboard 0x101, mouse 0x102 and timer 0x103.
        EXPECT_EQ(joystick_, 0x104);
        const std::vector<InputEvent> first = Frame();
        ASSERT_FALSE(first.empty());
        // The acquired notice carries 3 in its data here, against 0 for the keyboard; the rest of
        // this frame is the device's first report of its axes.
        EXPECT_EQ(first.front(), (InputEvent{kNoticeAcquired, 0, 0, 3}));
    }

    InputEvent Stick(std::uint16_t kind, std::uint32_t data) const { return {joystick_, kind, 0, data}; }

    SDL_Joystick* handle_ = nullptr;
    std::uint16_t joystick_ = 0;
};

TEST_F(InputJoystickTest, NoJoystickMeansNoDevice) {
    std::uint32_t device = 0;
    EXPECT_EQ(input_->OpenDevice(kInputTypeJoystick, &device), kVeFail);
    EXPECT_EQ(device, 0u);
    EXPECT_EQ(input_->Acquire(0x104), kVeFail);
}

TEST_F(InputJoystickTest, APlainJoysticksAxesThrottleHatAndButtons) {
    AttachJoystick();
    LogCapture log;
    OpenJoystick();
    EXPECT_EQ(log.CountStartingWith("Input: joystick \""), 1);
    EXPECT_EQ(log.CountContaining("(game controller)"), 0);
    // Raw -32768 reads -1.0, 32767 reads exactly 1.0 and -16384 reads -0.5.
    SDL_JoystickSetVirtualAxis(handle_, 0, -32768);
    SDL_JoystickSetVirtualAxis(handle_, 1, 32767);
    SDL_JoystickSetVirtualAxis(handle_, 2, -16384);
    // Axis 3 is the throttle, and it runs opposite to the raw axis from 0 to 1: raw 32767 reads
    // 0.0 here and -32768 reads 1.0 further down.
    SDL_JoystickSetVirtualAxis(handle_, 3, 32767);
    SDL_JoystickSetVirtualAxis(handle_, 4, 1000);  // beyond the throttle: ignored
    // Right-up is 4500, in hundredths of a degree, as in the pad cases below (right 9000, down
    // 18000, left 27000).
    SDL_JoystickSetVirtualHat(handle_, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualHat(handle_, 1, SDL_HAT_UP);  // only hat 0 counts
    SDL_JoystickSetVirtualButton(handle_, 0, SDL_PRESSED);
    // Button 31 is the last one reported, as kJoystickButton0 + 31.
    SDL_JoystickSetVirtualButton(handle_, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(handle_, 35, SDL_PRESSED);  // past 32: ignored
    EXPECT_EQ(Sorted(Frame()), Sorted({Stick(0, Float(-1.0f)), Stick(1, Float(1.0f)), Stick(2, Float(-0.5f)),
                               Stick(kJoystickThrottle, Float(0.0f)), Stick(kJoystickHat, 4500),
                               Stick(kJoystickButton0, kButtonPressed), Stick(kJoystickButton0 + 31, kButtonPressed)}));

    SDL_JoystickSetVirtualAxis(handle_, 3, -32768);
    SDL_JoystickSetVirtualHat(handle_, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(handle_, 0, SDL_RELEASED);
    // Only changes appear: axes 0 to 2, held still, give nothing in this frame.
    EXPECT_EQ(Sorted(Frame()), Sorted({Stick(kJoystickThrottle, Float(1.0f)), Stick(kJoystickHat, kHatCentred),
                                       Stick(kJoystickButton0, kButtonReleased)}));
}

TEST_F(InputJoystickTest, AGameControllersSticksThrottleAndDirectionPad) {
    AttachController();
    LogCapture log;
    OpenJoystick();
    EXPECT_EQ(log.Count("Input: joystick \"Test Pad\" (game controller)"), 1) << log.All();
    // Left stick maps to axes 0 and 1, right x to axis 2 and right y to the throttle (raw -32768
    // reads 1.0); neither trigger appears among the expected records.
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualAxis(handle_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
    SDL_JoystickSetVirtualButton(handle_, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // D-pad up becomes the hat at 0 hundredths, not a button record.
    SDL_JoystickSetVirtualButton(handle_, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    EXPECT_EQ(Sorted(Frame()), Sorted({Stick(0, Float(1.0f)), Stick(1, Float(-1.0f)), Stick(2, Float(-0.5f)),
                                       Stick(kJoystickThrottle, Float(1.0f)), Stick(kJoystickHat, 0),
                                       Stick(kJoystickButton0, kButtonPressed)}));

    struct PadCase {
        SDL_GameControllerButton button;
        std::uint32_t hundredths;
    };
    const PadCase pad[] = {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 9000},
                           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 18000},
                           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 27000}};
    SDL_JoystickSetVirtualButton(handle_, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
    // Releasing the pad puts the hat back to kHatCentred.
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{Stick(kJoystickHat, kHatCentred)}));
    for (const PadCase& c : pad) {
        SDL_JoystickSetVirtualButton(handle_, c.button, SDL_PRESSED);
        EXPECT_EQ(Frame(), (std::vector<InputEvent>{Stick(kJoystickHat, c.hundredths)})) << c.button;
        SDL_JoystickSetVirtualButton(handle_, c.button, SDL_RELEASED);
        EXPECT_EQ(Frame(), (std::vector<InputEvent>{Stick(kJoystickHat, kHatCentred)})) << c.button;
    }
}

// Once the acquired controller is gone, a new joystick at index 0 is not taken up; unacquiring
// still gives the released notice, with data 2 for this device.
TEST_F(InputJoystickTest, AControllerRemovedWhileAcquiredFallsSilent) {
    AttachController();
    OpenJoystick();
    SDL_JoystickClose(handle_);
    handle_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    // Takes whatever the removal produces; its content is not checked.
    Frame();
    // Another device in its place is not the acquired one.
    AttachJoystick();
    SDL_JoystickSetVirtualAxis(handle_, 0, 32767);
    SDL_JoystickSetVirtualButton(handle_, 1, SDL_PRESSED);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(input_->Unacquire(joystick_), kVeOk);
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{{kNoticeReleased, 0, 0, 2}}));
}

}  // namespace
