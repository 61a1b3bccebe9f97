#pragma once
// Running a page on screen until a link is chosen. See run_page.cpp.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/input/input_event.h"

namespace game {

// How a page run ended.
enum class PageEnd {
    kLink,     // a link was clicked: its href is the text
    kTimeout,  // the text is "command:timeout"
    kKey,      // the key hook ended it; the text is unchanged
    kQuit,     // the window was closed
};

// Sees every key press (key code) and release; true ends the run.
using PageKeyHook = std::function<bool(std::uint32_t key, bool pressed)>;
// Called once a frame after the frame's input events; true ends the run.
using PageFrameHook = std::function<bool()>;

// Lays the page out, empties the input queue (unless `keepQueue`), then
// draws frames and follows the pointer until a link is clicked, the timeout
// (ms, 0: none) passes, F5 or a hook ends it (kKey), or the window is closed.
PageEnd RunPage(std::string& text, std::uint32_t timeoutMs, const PageKeyHook& keys = {}, bool keepQueue = false,
                const PageFrameHook& eachFrame = {});

// Draws the page on screen and the pointer over it, and presents the frame.
void DrawMenuFrame();

// Pumps the window's messages and hands each queued input event to `take`.
void TakeInputEvents(const std::function<void(const InputEvent& event)>& take);
// Whether the event is a key of the keyboard device with that kind (pressed
// or released).
bool IsKeyboardEvent(const InputEvent& event, std::uint16_t kind);

}  // namespace game
