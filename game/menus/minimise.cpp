// Stepping aside for another program (Alt+Tab, or a web page opened from
// a page): the input devices are released so that nothing typed elsewhere
// reaches the game, the window is minimised (for Alt+Tab), and the game
// waits, pumping its window messages, until the window has the focus
// again. A window that does not go (a platform without minimising, such
// as SDL's offscreen driver) is not waited for: waiting for a focus that
// never left would hang the game. While waiting the input
// device still runs, so that a scripted run goes on and a closed window
// ends the wait.

#include "game/menus/minimise.h"

#include <SDL.h>

#include "game/menus/menu_flow.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "platform/input/key_codes.h"
#include "platform/os_component/os_component.h"
#include "startup/log.h"

namespace game {

namespace {

// How long a window may take to go after it was asked to, and how long an
// opened program may take to come to the front.
constexpr std::uint32_t kMinimisingMs = 500;
constexpr std::uint32_t kOpeningProgramMs = 2000;
constexpr std::uint32_t kAwayPumpWaitMs = 20;

void SetMenuDevicesAcquired(bool acquired) {
    MenuServices& services = Services();
    if (!services.input) return;
    for (const std::uint32_t device :
         {services.keyboardDevice, services.mouseDevice, services.timerDevice, services.joystickDevice}) {
        if (device == 0) continue;
        if (acquired) services.input->Acquire(device);
        else services.input->Unacquire(device);
    }
}

void PumpWhileAway() {
    MenuServices& services = Services();
    if (services.os) services.os->PumpMessages(kAwayPumpWaitMs, 0);
    if (services.input) services.input->Update();
}

bool WindowMinimised(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void StepAsideUntilFocused(bool minimise, std::uint32_t goingMs) {
    SetMenuDevicesAcquired(false);
    SDL_Window* window = port::os::GetWindow();
    if (window && minimise) SDL_MinimizeWindow(window);

    // The focus may have gone already, with the Tab that asked for it.
    const std::uint32_t asked = SDL_GetTicks();
    while (!QuitRequested() && !WindowMinimised(window) && WindowHasFocus() && SDL_GetTicks() - asked < goingMs)
        PumpWhileAway();
    const bool gone = WindowMinimised(window) || (WindowEverFocused() && !WindowHasFocus());
    if (gone) {
        PortLog("Menus: %s; waiting for the focus", minimise ? "minimised" : "another program has the focus");
        while (!QuitRequested() && !WindowHasFocus()) PumpWhileAway();
        PortLog("Menus: the window has the focus again");
    }
    if (window && minimise) SDL_RestoreWindow(window);
    SetMenuDevicesAcquired(true);
    MenuServices& services = Services();
    if (services.input) services.input->Flush();
    Flow().click = false;
}

}  // namespace

bool IsAltTab(std::uint32_t key, bool pressed, bool altHeld[2]) {
    if (key == port::input::kKeyLeftAlt) altHeld[0] = pressed;
    if (key == port::input::kKeyRightAlt) altHeld[1] = pressed;
    return pressed && key == port::input::kKeyTab && (altHeld[0] || altHeld[1]);
}

void MinimiseUntilFocused() { StepAsideUntilFocused(true, kMinimisingMs); }

void WaitForFocusAfterOpening() { StepAsideUntilFocused(false, kOpeningProgramMs); }

}  // namespace game
