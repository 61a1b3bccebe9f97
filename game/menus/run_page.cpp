// The menu frame: pointer movement and clicks from the input queue, the
// link under the pointer, and the page drawn centred on the screen image,
// which goes onto the screen surface and is presented as a menu frame.

#include "game/menus/run_page.h"

#include <algorithm>

#include "game/menus/menu_flow.h"
#include "game/menus/menu_screen.h"
#include "game/menus/minimise.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "gfx/display/display.h"
#include "gfx/display/screen_scale.h"
#include "platform/input/input_event.h"
#include "platform/input/key_codes.h"

namespace game {
namespace {

using namespace port::input;

// Pressing this key ends any page run with kKey before the Alt+Tab check or the key hook sees it,
// and leaves the text unchanged.
constexpr std::uint32_t kKeyF5 = 133;

// A device number of 0 never matches, so a device the services have not set claims no events.
bool FromDevice(const InputEvent& event, std::uint32_t device) { return device != 0 && event.source == device; }

// Applies a relative mouse delta to one axis, clamped to the bounds gfx::MenuBounds returns; the
// literals are the values it starts from. With 10..639 kept, pointerX 635 plus a delta of 10 gives
// 639.
void MovePointer(MenuFlow& flow, std::uint16_t kind, std::int32_t delta) {
    int left = 10, top = 2, right = 639, bottom = 479;
    gfx::MenuBounds(&left, &top, &right, &bottom);
    if (kind == kMouseX) flow.pointerX = std::clamp(flow.pointerX + delta, left, right);
    if (kind == kMouseY) flow.pointerY = std::clamp(flow.pointerY + delta, top, bottom);
}

}  // namespace

// Clears the whole screen image and draws the 640×480 page centred on it. The pointer is offset by
// the same origin, so on an 800×600 screen both start at 80,60. Without an image or a surface
// nothing is drawn or presented.
void DrawMenuFrame() {
    MenuScreen& screen = Screen();
    const MenuFlow& flow = Flow();
    if (!screen.image || !screen.surface) return;
    const int originX = (screen.width - 640) / 2, originY = (screen.height - 480) / 2;
    const VeRect whole{0, 0, screen.width, screen.height};
    screen.image->Fill(&whole, 0);
    if (screen.browser && screen.page) {
        // The clip keeps the page's drawing inside its own 640×480 area of the larger image.
        const VeRect clip{originX, originY, 640, 480};
        screen.browser->SetClip(&clip);
        screen.page->Draw(originX, originY);
    }
    if (screen.pointer) {
        screen.pointer->SetPosition(flow.pointerX + originX, flow.pointerY + originY);
        screen.pointer->Advance(1);
        screen.pointer->Draw();
    }
    if (screen.images) screen.images->DrawToDisplay(screen.surface, &whole, screen.image, &whole);
    gfx::MarkMenuFrame();
    gfx::ShowMenuRaster(screen.raster, Services().start.vsync != 0);
}

// Messages are pumped even without an input service, so the window keeps responding; events are
// read until ReadEvent stops returning kVeOk.
void TakeInputEvents(const std::function<void(const InputEvent& event)>& take) {
    MenuServices& services = Services();
    if (services.os) services.os->PumpMessages(0, 0);
    if (!services.input) return;
    services.input->Update();
    InputEvent event{};
    while (services.input->ReadEvent(&event) == kVeOk) take(event);
}

bool IsKeyboardEvent(const InputEvent& event, std::uint16_t kind) {
    return FromDevice(event, Services().keyboardDevice) && event.kind == kind;
}

// The timeout counts only the data of timer-device ticks, so time passes only while ticks arrive.
// The first event that ends the run returns at once and leaves later events queued for the next
// run, unless that run flushes the queue.
PageEnd RunPage(std::string& text, std::uint32_t timeoutMs, const PageKeyHook& keys, bool keepQueue,
                const PageFrameHook& eachFrame) {
    MenuScreen& screen = Screen();
    MenuServices& services = Services();
    MenuFlow& flow = Flow();
    if (screen.page) screen.page->Layout(640, 480);
    if (services.input && !keepQueue) services.input->Flush();
    std::uint64_t elapsed = 0;
    // Alt state for IsAltTab, kept across frames but only within this run; each run starts with
    // neither held.
    bool altHeld[2] = {false, false};
    while (!QuitRequested()) {
        if (services.os) services.os->PumpMessages(0, 0);
        if (services.input) {
            services.input->Update();
            InputEvent event{};
            while (services.input->ReadEvent(&event) == kVeOk) {
                if (FromDevice(event, services.mouseDevice)) {
                    if (event.kind == kMouseX || event.kind == kMouseY)
                        MovePointer(flow, event.kind, static_cast<std::int32_t>(event.data));
                    // click follows the left button: a press sets it and a release clears it. A
                    // press held over no link fires once the pointer moves onto one.
                    if (event.kind == kMouseLeft) flow.click = event.data == kMousePressed;
                } else if (FromDevice(event, services.timerDevice) && event.kind == kTimerTick) {
                    elapsed += event.data;
                    // With 180000 ms and ticks of 16, the run ends on the tick that brings elapsed
                    // to 180000 or beyond.
                    if (timeoutMs != 0 && elapsed >= timeoutMs) {
                        text = "command:timeout";
                        return PageEnd::kTimeout;
                    }
                } else if (FromDevice(event, services.keyboardDevice)) {
                    const bool pressed = event.kind == kKeyPressed;
                    if (pressed && event.data == kKeyF5) return PageEnd::kKey;
                    if (IsAltTab(event.data, pressed, altHeld)) {
                        MinimiseUntilFocused();
                        return PageEnd::kKey;
                    }
                    // Both presses and releases reach the hook.
                    if (keys && keys(event.data, pressed)) return PageEnd::kKey;
                }
            }
        }
        // Runs after the frame's input and before the link check, so typed characters can end the
        // run ahead of a click.
        if (eachFrame && eachFrame()) return PageEnd::kKey;
        if (screen.page) {
            // The link under the pointer is selected every frame, even when no click follows.
            const std::int32_t link = screen.page->LinkAt(flow.pointerX, flow.pointerY);
            screen.page->SelectLink(link);
            if (flow.click && link >= 0) {
                char href[256] = "", target[20] = "";
                // If GetLink fails, click stays set and the next frame tries again.
                if (!VeFailed(screen.page->GetLink(link, href, target))) {
                    // One press, one link: the next page waits for a new press.
                    flow.click = false;
                    text = href;
                    return PageEnd::kLink;
                }
            }
        }
        // Drawn only when the run goes on; a run that returns leaves the previous frame on screen.
        DrawMenuFrame();
    }
    // Reached only once QuitRequested is true, which is checked before each frame.
    return PageEnd::kQuit;
}

}  // namespace game
