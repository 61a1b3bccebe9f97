// PortOS, the framework's OS component: the one object behind IVeOS and
// IVeWin32, created by the class table under the names "WinOS", "OS" and
// "WinOS3" and shared by every open (a second open gets the live object with
// a new reference).
//
// The game uses it to start SDL's video and events (Init, not creation), to
// learn the data folder, to keep the wanted window size and title, and to
// register window-message handlers written as Windows window procedures.
// The window itself belongs to the display (gfx/display), which reads the
// wanted size and title through port::os::GetWantedWindow, creates the
// window and hands it back with port::os::AttachWindow.
//
// Each frame the input device pumps the events (port::os::PumpAllMessages):
// every SDL event goes to the input device's handler first, then a few
// become window messages (close, paint, focus, keys through the key table of
// keys.cpp, and typed text of one Latin-1 character), sent to the handlers from the newest to the oldest until one
// returns zero. The release of Print Screen raises the display's screenshot
// request. Closing the window also starts the shutdown watchdog.
//
// A process-wide pointer names the live object; the module functions answer
// sensibly when there is none. While it lives the object holds a lock on the
// framework's memory pool, and it shuts down the SDL subsystems it started.
// Everything runs on the main thread.

#include "platform/os_component/os_component.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "platform/os_component/data_folder.h"
#include "platform/os_component/interfaces.h"
#include "platform/os_component/keys.h"
#include "platform/os_component/native.h"
#include "framework/not_ported.h"
#include "framework/pool_lock.h"
#include "startup/crash_report.h"
#include "startup/log.h"

namespace {

constexpr std::int32_t kDefaultWidth = 640;
constexpr std::int32_t kDefaultHeight = 480;
constexpr char kDefaultTitle[] = "Vesta5 Application";
// What the display opens when the game has no OS component.
constexpr char kTitleWithoutComponent[] = "The Corvus";

// Interfaces the original component answered and this one does not.
constexpr std::uint8_t kUnportedInterfaces[] = {14, 19};
constexpr char kWin32SlotPrefix[] = "PortOS: IVeWin32";

struct WindowEventMessage {
    SDL_WindowEventID event;
    std::uint32_t message;
};

constexpr WindowEventMessage kWindowEventMessages[] = {
    {SDL_WINDOWEVENT_EXPOSED, kWmPaint},
    {SDL_WINDOWEVENT_FOCUS_GAINED, kWmSetFocus},
    {SDL_WINDOWEVENT_FOCUS_LOST, kWmKillFocus},
};

void (*g_printScreenHandler)() = nullptr;
void (*g_inputEventHandler)(const SDL_Event&) = nullptr;

class PortOS;
PortOS* g_liveOs = nullptr;

class PortOS final : public IVeOS, public IVeWin32 {
public:
    PortOS() = default;
    PortOS(const PortOS&) = delete;
    PortOS& operator=(const PortOS&) = delete;

    // IVeUnknown, shared by both faces.
    VeResult QueryInterface(std::uint32_t id, void** out) override {
        if (!out) return kVeFail;
        const std::uint8_t wanted = InterfaceByte(id);
        if (wanted == kIidUnknown || wanted == kIidOs) {
            *out = static_cast<IVeOS*>(this);
        } else if (wanted == kIidWin32) {
            *out = static_cast<IVeWin32*>(this);
        } else {
            if (std::count(std::begin(kUnportedInterfaces), std::end(kUnportedInterfaces), wanted) > 0) {
                PortLog("PortOS: IVeMessageLog/IVeIdentity not ported");
            }
            *out = nullptr;
            return kVeNoInterface;
        }
        ++references_;
        return kVeOk;
    }

    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(++references_); }

    std::uint32_t Release() override {
        if (--references_ > 0) return static_cast<std::uint32_t>(references_);
        if (g_liveOs == this) g_liveOs = nullptr;
        if (platformStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        delete this;
        GivePoolLock();
        return 0;
    }

    // IVeOS.
    VeResult GetDataFolder(char* buffer, std::uint32_t size) override { return GetOsDataFolder(buffer, size); }

    VeResult PumpMessages(std::uint32_t timeoutMs, std::uint32_t) override {
        SDL_Event event;
        const bool got = timeoutMs != 0
                             ? SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX))) != 0
                             : SDL_PollEvent(&event) != 0;
        if (!got) return kVeOk;
        // A handler may release the component (or the last reference to it)
        // while it is being called.
        AddRef();
        do {
            HandleEvent(event);
        } while (SDL_PollEvent(&event) != 0);
        Release();
        return kVeOk;
    }

    // IVeWin32.
    VeResult Init(std::uintptr_t, std::uintptr_t, std::uintptr_t) override {
        if (platformStarted_) return kVeOk;
        SDL_SetMainReady();
        SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            PortLog("PortOS: SDL_Init failed: %s", SDL_GetError());
            return kVeFail;
        }
        platformStarted_ = true;
        return kVeOk;
    }

    VeResult NotProvided10() override { return SlotNotPorted(kWin32SlotPrefix, 4, kVeOk); }
    VeResult NotProvided14() override { return SlotNotPorted(kWin32SlotPrefix, 5, kVeOk); }
    void* GetWindowHandle() override { return nativeWindow_; }
    void* GetInstanceHandle() override { return port::os::ProgramInstanceHandle(); }

    VeResult SetUserValue(std::int32_t value) override {
        userValue_ = value;
        return kVeOk;
    }

    std::int32_t GetUserValue() override { return userValue_; }

    VeResult SetSize(std::int32_t width, std::int32_t height) override {
        width_ = width;
        height_ = height;
        if (window_) SDL_SetWindowSize(window_, width, height);
        return kVeOk;
    }

    VeResult GetSize(std::int32_t* width, std::int32_t* height) override {
        if (width) *width = width_;
        if (height) *height = height_;
        return kVeOk;
    }

    VeResult NotProvided30() override { return SlotNotPorted(kWin32SlotPrefix, 12, kVeOk); }
    VeResult NotProvided34() override { return SlotNotPorted(kWin32SlotPrefix, 13, kVeOk); }

    VeResult SetTitle(const char* title) override {
        title_ = title ? title : "";
        if (window_) SDL_SetWindowTitle(window_, title_.c_str());
        return kVeOk;
    }

    VeResult Nothing() override { return kVeOk; }

    VeResult AddMessageHandler(VeMessageHandler handler) override {
        if (!handler) return kVeFail;
        handlers_.push_back(handler);
        return kVeOk;
    }

    VeResult RemoveMessageHandler(VeMessageHandler handler) override {
        auto found = std::find(handlers_.begin(), handlers_.end(), handler);
        if (found == handlers_.end()) return kVeFail;
        handlers_.erase(found);
        return kVeOk;
    }

    // For the module functions.
    void Attach(SDL_Window* window) {
        window_ = window;
        nativeWindow_ = window;
        if (!window) return;
        SDL_SetWindowTitle(window, title_.c_str());
        if (void* native = port::os::NativeWindowHandle(window)) nativeWindow_ = native;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        PortLog("PortOS: window %dx%d \"%s\"", width, height, title_.c_str());
    }

    SDL_Window* Window() const { return window_; }

    void WantedWindow(int* width, int* height, std::string* title) const {
        if (width) *width = width_;
        if (height) *height = height_;
        if (title) *title = title_;
    }

private:
    ~PortOS() = default;

    void HandleEvent(const SDL_Event& event) {
        if (g_inputEventHandler) g_inputEventHandler(event);
        switch (event.type) {
        case SDL_QUIT:
            Close();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window.event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            // Key messages carry no characters; typed text that is one
            // Latin-1 character comes as a character message of its own.
            if (const std::optional<std::uint32_t> character = port::os::Latin1Character(event.text.text))
                Send(kWmChar, *character, 0);
            break;
        default:
            break;
        }
    }

    void HandleWindowEvent(std::uint8_t windowEvent) {
        if (windowEvent == SDL_WINDOWEVENT_CLOSE) {
            Close();
            return;
        }
        for (const WindowEventMessage& entry : kWindowEventMessages) {
            if (entry.event == windowEvent) Send(entry.message, 0, 0);
        }
    }

    void HandleKey(const SDL_KeyboardEvent& key) {
        if (key.type == SDL_KEYUP && key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN && g_printScreenHandler) {
            g_printScreenHandler();
        }
        const std::uint32_t virtualKey = port::os::VirtualKeyFor(key.keysym.sym);
        if (virtualKey == 0) return;
        // Repeats arrive as further presses, as Windows sends them.
        Send(key.type == SDL_KEYDOWN ? kWmKeyDown : kWmKeyUp, virtualKey, 0);
    }

    void Close() {
        StartShutdownWatchdog();
        Send(kWmClose, 0, 0);
    }

    void Send(std::uint32_t message, std::uint32_t first, std::uint32_t second) {
        // Handlers may add or remove handlers while they are called; this
        // message goes to the list as it was when sending began.
        const std::vector<VeMessageHandler> handlers = handlers_;
        for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler) {
            if ((*handler)(nativeWindow_, message, first, second) == 0) break;
        }
    }

    std::int32_t references_ = 1;
    SDL_Window* window_ = nullptr;
    void* nativeWindow_ = nullptr;
    std::int32_t userValue_ = 0;
    std::int32_t width_ = kDefaultWidth;
    std::int32_t height_ = kDefaultHeight;
    std::string title_ = kDefaultTitle;
    std::vector<VeMessageHandler> handlers_;
    bool platformStarted_ = false;
};

}  // namespace

VeResult CreatePortOs(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (g_liveOs) {
        g_liveOs->AddRef();
        *out = static_cast<IVeOS*>(g_liveOs);
        return kVeOk;
    }
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    PortOS* os = new (std::nothrow) PortOS;
    if (!os) {
        GivePoolLock();
        return kVeOutOfMemory;
    }
    g_liveOs = os;
    *out = static_cast<IVeOS*>(os);
    return kVeOk;
}

namespace port::os {

void GetWantedWindow(int* width, int* height, std::string* title) {
    if (g_liveOs) {
        g_liveOs->WantedWindow(width, height, title);
        return;
    }
    if (width) *width = kDefaultWidth;
    if (height) *height = kDefaultHeight;
    if (title) *title = kTitleWithoutComponent;
}

void AttachWindow(SDL_Window* window) {
    if (g_liveOs) {
        g_liveOs->Attach(window);
        return;
    }
    // Nothing keeps the window, but the log still says what was opened.
    if (!window) return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    PortLog("PortOS: window %dx%d \"%s\"", width, height, SDL_GetWindowTitle(window));
}

SDL_Window* GetWindow() { return g_liveOs ? g_liveOs->Window() : nullptr; }

void PumpAllMessages() {
    if (g_liveOs) g_liveOs->PumpMessages(0, 0);
}

void SetPrintScreenHandler(void (*handler)()) { g_printScreenHandler = handler; }

InputEventHandler SetInputEventHandler(InputEventHandler handler) {
    const InputEventHandler replaced = g_inputEventHandler;
    g_inputEventHandler = handler;
    return replaced;
}

}  // namespace port::os
