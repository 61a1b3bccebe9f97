#pragma once
// The framework's OS interfaces, in their fixed slot order, and the window
// messages the OS component sends to its message handlers (numbered as in
// the Windows API, so handlers written as window procedures keep working).

#include <cstdint>

#include "framework/unknown.h"

// A window-message handler: (native window handle, message, first parameter,
// second parameter). Non-zero lets the message go on to older handlers; zero
// stops it there.
using VeMessageHandler = std::int32_t (*)(void* window, std::uint32_t message, std::uint32_t first,
                                          std::uint32_t second);

enum VeWindowMessage : std::uint32_t {
    kWmSetFocus = 0x07,
    kWmKillFocus = 0x08,
    kWmPaint = 0x0F,
    kWmClose = 0x10,
    kWmKeyDown = 0x100,
    kWmKeyUp = 0x101,
    // One typed character (first parameter: its Latin-1 code).
    kWmChar = 0x102,
};

struct IVeOS : IVeUnknown {
    // The data folder, ending in a separator, with its terminating zero;
    // kVeFail and the buffer untouched when it does not fit.
    virtual VeResult GetDataFolder(char* buffer, std::uint32_t size) = 0;
    // Waits at most `timeoutMs` for a first event (0: only polls), then
    // handles every queued event. Always 0.
    virtual VeResult PumpMessages(std::uint32_t timeoutMs, std::uint32_t unused) = 0;
};

struct IVeWin32 : IVeUnknown {
    // Starts SDL video and events (once); kVeFail when SDL refuses.
    virtual VeResult Init(std::uintptr_t unused1, std::uintptr_t unused2, std::uintptr_t unused3) = 0;
    virtual VeResult NotProvided10() = 0;
    virtual VeResult NotProvided14() = 0;
    // Null until the display has attached a window.
    virtual void* GetWindowHandle() = 0;
    virtual void* GetInstanceHandle() = 0;
    virtual VeResult SetUserValue(std::int32_t value) = 0;
    virtual std::int32_t GetUserValue() = 0;
    // The wanted client size; an attached window is resized to it.
    virtual VeResult SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual VeResult GetSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual VeResult NotProvided30() = 0;
    virtual VeResult NotProvided34() = 0;
    // Null stores an empty title; an attached window is retitled.
    virtual VeResult SetTitle(const char* title) = 0;
    virtual VeResult Nothing() = 0;  // no operation, 0
    virtual VeResult AddMessageHandler(VeMessageHandler handler) = 0;
    // Removes the first equal entry; kVeFail when there is none.
    virtual VeResult RemoveMessageHandler(VeMessageHandler handler) = 0;
};
