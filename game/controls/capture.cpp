// Capturing a binding. See capture.h.

#include "game/controls/capture.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "game/controls/binding_sections.h"
#include "game/controls/event_application.h"
#include "platform/input/key_codes.h"

namespace controls {
namespace {

using namespace port::input;

// Turns one menu command into one written binding. ParseCaptureRequest reads the section,
// direction and mode; BindingCapture takes the events RunCapture pumps and, on the first event
// that settles it, deletes the section's conflicting keys and writes new ones through Write. Its
// state, each stick axis's first position and the mouse sums live in the object, so one object
// serves one capture. A stick axis must move more than this far from its first position.
constexpr float kAxisCaptureTravel = 0.25f;
// Summed motion on one mouse axis must pass this either way: 21 captures, 20 does not.
constexpr std::int64_t kMouseCaptureTravel = 20;
// Joystick buttons 1 to 32, event kinds 192 to 223, are taken.
constexpr int kCaptureJoystickButtons = 32;

// Mouse button kinds and the binding numbers they give.
struct MouseButtonBinding {
    std::uint16_t kind;
    std::int32_t button;
};
constexpr MouseButtonBinding kMouseButtonBindings[] = {
    {kMouseLeft, 1}, {kMouseRight, 2}, {kMouseMiddle, 3}, {kMouseFourth, 4}};

// Every key a binding can have.
constexpr const char* kAllBindingKeys[] = {kUpKeyKey, kDownKeyKey, kKeyKey, kButtonKey, kAxisKey, kUpButtonKey, kDownButtonKey};

// Reads an integer as %d would and, only on success, moves `text` past it and any blanks before
// it: "+7" and " -3" read, ":1" fails and leaves `text` as it was. The plus is skipped by hand
// because from_chars takes only a minus.
bool ReadCaptureNumber(std::string_view& text, int* value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // %d skips leading blanks and takes a sign.
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    if (first != last && *first == '+') ++first;
    const std::from_chars_result result = std::from_chars(first, last, *value);
    if (result.ec != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return true;
}

}  // namespace

std::optional<CaptureRequest> ParseCaptureRequest(std::string_view argument) {
    const std::size_t colon = argument.find(':');
    // The section is everything before the first colon and must hold 1 to kPropertyNameLength
    // characters.
    if (colon == 0 || colon == std::string_view::npos || colon > kPropertyNameLength) return std::nullopt;
    CaptureRequest request;
    request.section = std::string(argument.substr(0, colon));
    argument.remove_prefix(colon + 1);
    // Example: "Player1Fire:1:1" gives section "Player1Fire", direction 1 and mode 1; a colon must
    // follow the direction at once, and text after the mode is ignored.
    if (!ReadCaptureNumber(argument, &request.direction) || argument.empty() || argument.front() != ':')
        return std::nullopt;
    argument.remove_prefix(1);
    if (!ReadCaptureNumber(argument, &request.mode)) return std::nullopt;
    return request;
}

BindingCapture::BindingCapture(IVeProperty& settings, CaptureRequest request, const KeyboardLayout& layout)
    : settings_(settings), request_(std::move(request)), layout_(layout) {}

BindingCapture::State BindingCapture::Feed(const InputEvent& event) {
    // Only device events count, as in event_application.cpp; once settled, the state comes back
    // unchanged.
    if (state_ != State::kWaiting || event.source < 0x100 || event.size != 0) return state_;
    const std::uint8_t device = event.source & 0xFF;
    if (device == kKeyboard && event.kind == kKeyPressed) {
        state_ = TakeKey(event.data);
    } else if (device == kJoystick) {
        // Joystick buttons are taken in every mode, hats only for button bindings and stick axes 0
        // to 2 only for axis bindings; any other joystick kind keeps waiting.
        if (event.kind > kJoystickButtonKindBase && event.kind <= kJoystickButtonKindBase + kCaptureJoystickButtons &&
            event.data == kButtonPressed)
            state_ = TakeJoystickButton(event.kind - kJoystickButtonKindBase);
        else if (event.kind == kJoystickHat && request_.mode == kCaptureButton)
            state_ = TakeHat(event.data);
        else if (event.kind <= 2 && request_.mode == kCaptureAxis)
            state_ = TakeStickAxis(event.kind, event.data);
    } else if (device == kMouse) {
        if ((event.kind == kMouseX || event.kind == kMouseY) && request_.mode == kCaptureAxis) {
            state_ = TakeMouseMotion(event.kind == kMouseY, event.data);
        } else if (request_.mode == kCaptureButton && event.data == kMousePressed) {
            for (const MouseButtonBinding& binding : kMouseButtonBindings)
                if (binding.kind == event.kind) state_ = TakeMouseButton(binding.button);
        }
    }
    return state_;
}

BindingCapture::State BindingCapture::TakeKey(std::uint32_t code) {
    if (code == kKeyEscape) return State::kCancelled;
    if (code == kNoKeyCode) return State::kWaiting;
    const std::string name = KeyNameForCode(code, layout_);
    // A key without a name cannot be written back, so the capture ends with nothing written.
    if (name.empty()) return State::kEnded;
    if (request_.mode == kCaptureButton) {
        Write(kAllBindingKeys, {{kKeyKey, name}, {kTypeKey, kKeyboardType}});
    } else {
        // Only the chosen direction's key is replaced: direction 1 on "Player1Roll" sets upkey and
        // keeps any downkey, so two captures build a pair.
        const char* key = request_.direction == 1 ? kUpKeyKey : kDownKeyKey;
        const char* const remove[] = {kButtonKey, kAxisKey, kUpButtonKey, kDownButtonKey, key};
        Write(remove, {{key, name}, {kTypeKey, kKeyboardType}});
    }
    return State::kWritten;
}

BindingCapture::State BindingCapture::TakeJoystickButton(std::int32_t number) {
    const std::string text = std::to_string(number);
    if (request_.mode == kCaptureButton) {
        Write(kAllBindingKeys, {{kButtonKey, text}, {kTypeKey, kJoystickType}});
    } else {
        // Outside button mode, axis mode included, a joystick button becomes one half of a button
        // pair; the other direction's button stays.
        const char* key = request_.direction == 1 ? kUpButtonKey : kDownButtonKey;
        const char* const remove[] = {kKeyKey, kButtonKey, kUpKeyKey, kDownKeyKey, kAxisKey};
        Write(remove, {{key, text}, {kTypeKey, kJoystickType}});
    }
    return State::kWritten;
}

BindingCapture::State BindingCapture::TakeHat(std::uint32_t hundredths) {
    // Example: 9000 gives code -2 and 27000 gives -4; centred and out-of-range readings keep
    // waiting.
    if (hundredths == kHatCentred || hundredths >= 36000) return State::kWaiting;
    Write(kAllBindingKeys, {{kButtonKey, std::to_string(HatDirectionCode(hundredths))}, {kTypeKey, kJoystickType}});
    return State::kWritten;
}

BindingCapture::State BindingCapture::TakeStickAxis(int axis, std::uint32_t data) {
    const float position = std::bit_cast<float>(data);
    // The first event on each axis sets its baseline, so a stick already held off centre is not
    // taken at once; a later move of more than 0.25 writes axis kind + 1. The negated test keeps
    // waiting on NaN.
    std::optional<float>& first = firstStickPositions_[static_cast<std::size_t>(axis)];
    if (!first) {
        first = position;
        return State::kWaiting;
    }
    if (!(std::fabs(position - *first) > kAxisCaptureTravel)) return State::kWaiting;
    Write(kAllBindingKeys, {{kAxisKey, std::to_string(axis + 1)}, {kTypeKey, kJoystickType}});
    return State::kWritten;
}

BindingCapture::State BindingCapture::TakeMouseMotion(bool vertical, std::uint32_t data) {
    std::int64_t& sum = vertical ? mouseSumY_ : mouseSumX_;
    // Example: +15 then +10 on X sums to 25 and writes axis 1; +15 then -10 waits at 5.
    sum += static_cast<std::int32_t>(data);
    if (sum <= kMouseCaptureTravel && sum >= -kMouseCaptureTravel) return State::kWaiting;
    Write(kAllBindingKeys, {{kAxisKey, vertical ? "2" : "1"}, {kTypeKey, kMouseType}});
    return State::kWritten;
}

BindingCapture::State BindingCapture::TakeMouseButton(std::int32_t button) {
    Write(kAllBindingKeys, {{kButtonKey, std::to_string(button)}, {kTypeKey, kMouseType}});
    return State::kWritten;
}

void BindingCapture::Write(std::span<const char* const> remove,
                           std::initializer_list<std::pair<const char*, std::string>> values) {
    // Sets follow deletes, so a key both removed and set keeps its new value; sensitivity is in no
    // removal list and survives.
    if (VeFailed(settings_.SelectSection(request_.section.c_str()))) settings_.AddSection(request_.section.c_str());
    for (const char* key : remove) settings_.DeleteKey(key);
    for (const auto& [key, value] : values) settings_.SetString(key, value.c_str());
}

BindingCapture::State RunCapture(IVeInput& input, BindingCapture& capture, const std::function<bool()>& drawPass) {
    // The inner loop stops reading at the deciding event, leaving later events queued; if drawPass
    // answers false first, kWaiting comes back with nothing written.
    while (capture.Current() == BindingCapture::State::kWaiting && drawPass()) {
        input.Update();
        InputEvent event{};
        while (capture.Current() == BindingCapture::State::kWaiting && input.ReadEvent(&event) == kVeOk)
            capture.Feed(event);
    }
    return capture.Current();
}

}  // namespace controls
