#pragma once
// Capturing a new binding: while the options page shows its capture page
// ("Menus\tim.html"), the menu polls input and feeds every event here until
// the capture ends; the binding is then written into its section of
// corvus.ini. Started by the menu command "control:<section>:<direction>:<mode>":
// direction 1 up, 0 down; mode 1 a button binding, 2 a joystick or mouse
// axis, anything else a key or button of an analogue control's pair.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/ive_property.h"
#include "game/controls/key_names.h"
#include "platform/input/interfaces.h"

namespace controls {

inline constexpr int kCaptureButton = 1;
inline constexpr int kCaptureAxis = 2;

struct CaptureRequest {
    std::string section;
    int direction = 0;
    int mode = 0;
};

// The argument of "control:%s" read as "%[^:]:%d:%d"; nothing when it does
// not have that form or the section name is empty or too long for the
// settings sheet.
std::optional<CaptureRequest> ParseCaptureRequest(std::string_view argument);

class BindingCapture {
public:
    enum class State {
        kWaiting,    // nothing yet
        kWritten,    // a binding was written
        kCancelled,  // Escape: nothing written
        kEnded,      // a key without a name, or a joystick event that ends it: nothing written
    };

    BindingCapture(IVeProperty& settings, CaptureRequest request, const KeyboardLayout& layout = SdlKeyboardLayout());

    // Takes one input event; once the state is not kWaiting further events
    // change nothing.
    State Feed(const InputEvent& event);
    State Current() const { return state_; }

private:
    State TakeKey(std::uint32_t code);
    State TakeJoystickButton(std::int32_t number);
    State TakeHat(std::uint32_t hundredths);
    State TakeStickAxis(int axis, std::uint32_t data);
    State TakeMouseMotion(bool vertical, std::uint32_t data);
    State TakeMouseButton(std::int32_t button);
    // Selects (or adds) the section, removes `remove`, sets each pair.
    void Write(std::span<const char* const> remove,
               std::initializer_list<std::pair<const char*, std::string>> values);

    IVeProperty& settings_;
    CaptureRequest request_;
    const KeyboardLayout& layout_;
    State state_ = State::kWaiting;
    std::array<std::optional<float>, 3> firstStickPositions_;
    std::int64_t mouseSumX_ = 0;
    std::int64_t mouseSumY_ = 0;
};

// The menu's capture loop: each pass calls `drawPass` (which redraws the
// page and answers false when the menus must stop waiting, as when the
// window closes), updates the input queue and feeds its events to the
// capture, until the capture leaves kWaiting.
BindingCapture::State RunCapture(IVeInput& input, BindingCapture& capture, const std::function<bool()>& drawPass);

}  // namespace controls
