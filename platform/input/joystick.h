#pragma once
// The input device's one joystick: the first SDL joystick that opens,
// as a game controller when SDL knows it as one.

#include <SDL.h>

#include "framework/result.h"

namespace port::input {

class OpenJoystick {
public:
    OpenJoystick() = default;
    ~OpenJoystick() { Close(); }
    OpenJoystick(const OpenJoystick&) = delete;
    OpenJoystick& operator=(const OpenJoystick&) = delete;

    // Starts SDL's joystick and controller subsystems and opens the first
    // device, logging its name; kVeFail when the subsystems or every device
    // refuse. An open joystick stays as it is.
    VeResult Open();
    // Closes the device and gives back the subsystems.
    void Close();
    // Closes the device when SDL reports it removed.
    void HandleRemoval(const SDL_Event& event);

    bool IsOpen() const { return joystick_ != nullptr; }
    bool IsController() const { return controller_ != nullptr; }
    SDL_JoystickID Id() const { return id_; }

private:
    void CloseDevice();

    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the controller's own when it is one
    SDL_JoystickID id_ = -1;
    bool subsystemsStarted_ = false;
};

}  // namespace port::input
