// The input device's joystick. See joystick.h.

#include "platform/input/joystick.h"

#include "startup/log.h"

namespace port::input {

namespace {
constexpr Uint32 kJoystickSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
}  // namespace

// An open device is kept rather than reopened. The subsystems are started at most once and stay up
// until Close.
VeResult OpenJoystick::Open() {
    if (IsOpen()) return kVeOk;
    if (!subsystemsStarted_) {
        if (SDL_InitSubSystem(kJoystickSubsystems) != 0) return kVeFail;
        subsystemsStarted_ = true;
    }
    const int count = SDL_NumJoysticks();
    // The search stops at the first device that opens. A game controller's joystick is taken from
    // the controller; if none comes back, the controller is closed and the search goes on to the
    // next index.
    for (int index = 0; index < count && !joystick_; ++index) {
        if (SDL_IsGameController(index)) {
            controller_ = SDL_GameControllerOpen(index);
            if (controller_) joystick_ = SDL_GameControllerGetJoystick(controller_);
            if (controller_ && !joystick_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
            }
        } else {
            joystick_ = SDL_JoystickOpen(index);
        }
    }
    if (!joystick_) return kVeFail;
    // The instance id is kept so HandleRemoval can match removal events to this device.
    id_ = SDL_JoystickInstanceID(joystick_);
    const char* name = SDL_JoystickName(joystick_);
    PortLog("Input: joystick \"%s\"%s", name ? name : "", controller_ ? " (game controller)" : "");
    return kVeOk;
}

// A joystick taken from a controller is closed through the controller. The subsystems stay up so a
// later Open can find another device, and id -1 matches no removal event.
void OpenJoystick::CloseDevice() {
    if (controller_) SDL_GameControllerClose(controller_);
    else if (joystick_) SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
    id_ = -1;
}

void OpenJoystick::Close() {
    CloseDevice();
    if (subsystemsStarted_) SDL_QuitSubSystem(kJoystickSubsystems);
    subsystemsStarted_ = false;
}

// Only the removal of the device opened here closes it; other devices' removals leave it open.
void OpenJoystick::HandleRemoval(const SDL_Event& event) {
    const bool removed = event.type == SDL_JOYDEVICEREMOVED || event.type == SDL_CONTROLLERDEVICEREMOVED;
    if (removed && IsOpen() && event.jdevice.which == id_) CloseDevice();
}

}  // namespace port::input
