#pragma once
// The input event record, the unit of every input queue and of recordings,
// and the vocabulary of its fields: device numbers, event kinds and values.

#include <cstdint>

// 12 bytes: the layout of a recording (little-endian fields in this order).
struct InputEvent {
    std::uint16_t source;  // device identifier (driver x 256 + device); 0: the Input component
    std::uint16_t kind;    // what happened (the kinds below, by device)
    std::uint32_t size;    // payload size; 0: `data` is the value itself
    std::uint32_t data;
    bool operator==(const InputEvent&) const = default;
};
static_assert(sizeof(InputEvent) == 12);

namespace port::input {

// A driver's devices.
enum Device : std::uint8_t {
    kKeyboard = 1,
    kMouse = 2,
    kTimer = 3,
    kJoystick = 4,
};

// Records of source 0 (the Input component itself).
inline constexpr std::uint16_t kFrameMarker = 2;
inline constexpr std::uint16_t kRecordedEnumDevices = 257;
inline constexpr std::uint16_t kRecordedAcquire = 258;
inline constexpr std::uint16_t kRecordedUnacquire = 259;
// Notices: source 1 (acquired) or 2 (released), kind 0, data = device - 1.
inline constexpr std::uint16_t kNoticeAcquired = 1;
inline constexpr std::uint16_t kNoticeReleased = 2;

// Keyboard kinds; the data is a key code (key_codes.h).
inline constexpr std::uint16_t kKeyPressed = 0x11;
inline constexpr std::uint16_t kKeyReleased = 0x10;

// Mouse kinds.
inline constexpr std::uint16_t kMouseX = 48;
inline constexpr std::uint16_t kMouseY = 49;
inline constexpr std::uint16_t kMouseWheel = 50;  // notches x 120
inline constexpr std::uint16_t kMouseLeft = 65;
inline constexpr std::uint16_t kMouseRight = 66;
inline constexpr std::uint16_t kMouseMiddle = 68;
inline constexpr std::uint16_t kMouseFourth = 72;
inline constexpr std::uint32_t kMousePressed = 35;
inline constexpr std::uint32_t kMouseReleased = 36;
inline constexpr std::int32_t kMouseWheelNotch = 120;

// Joystick kinds: axes 0 to 2 and the throttle carry floats (their bits).
inline constexpr std::uint16_t kJoystickAxisX = 0;
inline constexpr std::uint16_t kJoystickThrottle = 64;
inline constexpr std::uint16_t kJoystickHat = 128;  // hundredths of a degree, or kHatCentred
inline constexpr std::uint16_t kJoystickButton0 = 192;
inline constexpr int kJoystickButtons = 32;
inline constexpr std::uint32_t kHatCentred = 0xFFFFFFFFu;
inline constexpr std::uint32_t kButtonPressed = 513;
inline constexpr std::uint32_t kButtonReleased = 514;

// Timer kind: milliseconds since the last timer event, at most kTimerMaxStep.
inline constexpr std::uint16_t kTimerTick = 769;
inline constexpr std::uint32_t kTimerMaxStep = 1000;

}  // namespace port::input
