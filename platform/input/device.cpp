// PortInputDevice, the framework's input driver (class "DX5Input"): turns
// SDL's keyboard, mouse, joystick and game-controller events into input
// events and sends them, once per Update, to its sink, the Input object
// (input.cpp). Its devices: 1 keyboard, 2 mouse, 3 a millisecond timer,
// 4 the first joystick (joystick.cpp); an event's source is its device
// plus the base CreateSink set (driver number x 256).
//
// One object per process, shared by every creation; while it lives it
// holds a lock on the framework's pool and is the OS component's input
// event handler (HandleSdlEvent), which queues the translated events
// (sdl_translation.cpp) until Update sends them. Update also plays the
// input script (script.cpp) into SDL's queue before pumping the OS
// component's events, and ticks the timer from its clock (clock.cpp).
//
// The link to the sink is not counted: the Input object owns its driver
// and tells it when it dies, so the game's one Release ends both.
// Everything runs on the main thread.

#include "platform/input/device.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/not_ported.h"
#include "framework/pool_lock.h"
#include "framework/ref_counted.h"
#include "platform/input/clock.h"
#include "platform/input/joystick.h"
#include "platform/input/script.h"
#include "platform/input/sdl_translation.h"
#include "platform/os_component/os_component.h"
#include "startup/switches.h"

namespace port::input {
namespace {

constexpr char kDeviceSlotPrefix[] = "Input: DX5Input";
// What EnumDevices walks through.
constexpr std::uint32_t kEnumeratedTypes[] = {kInputTypeKeyboard, kInputTypeMouse, kInputTypeTimer};
// The index of the mouse's capture option among the flags.
constexpr int kMouseCaptured = 5;

class PortInputDevice;
PortInputDevice* g_liveDevice = nullptr;
port::os::InputEventHandler g_handlerBeforeDevice = nullptr;
bool g_relativeMouseWanted = false;

class PortInputDevice final : public RefCounted<IVeInputDriver> {
public:
    PortInputDevice() {
        pending_.reserve(256);
        g_handlerBeforeDevice = port::os::SetInputEventHandler(&HandleSdlEvent);
    }
    PortInputDevice(const PortInputDevice&) = delete;
    PortInputDevice& operator=(const PortInputDevice&) = delete;
    ~PortInputDevice() override {
        joystick_.Close();
        if (g_relativeMouseWanted) SetRelativeMouse(false);
        if (g_liveDevice == this) g_liveDevice = nullptr;
        const port::os::InputEventHandler current = port::os::SetInputEventHandler(g_handlerBeforeDevice);
        if (current != &HandleSdlEvent) port::os::SetInputEventHandler(current);  // installed since: theirs stays
        g_handlerBeforeDevice = nullptr;
        GivePoolLock();
    }

    VeResult CreateSink(std::uint32_t driverNumber) override {
        base_ = driverNumber * 256;
        void* out = nullptr;
        const VeResult result = Ve_CreateInstance(kClassInput, kIidInput, &out);
        if (VeFailed(result)) return result;
        sink_ = static_cast<IVeInput*>(out);
        // Not counted (see the top of the file); a sink made just now dies
        // here and is not kept.
        if (sink_->Release() == 0) sink_ = nullptr;
        return kVeOk;
    }

    VeResult EnumDevices(std::uint32_t* iterator, std::uint32_t* type) override {
        if (!iterator || !type) return kVeFail;
        const std::uint32_t position = *iterator & 0xFFu;
        if (position >= std::size(kEnumeratedTypes)) {
            *iterator &= ~0xFFu;
            *type = 0;
            return kVeFail;
        }
        *type = kEnumeratedTypes[position];
        *iterator = (*iterator & ~0xFFu) | (position + 1);
        return kVeOk;
    }

    VeResult OpenDevice(std::uint32_t type, std::uint32_t* device) override {
        if (!device) return kVeFail;
        if (*device != 0) {
            *device = 0;
            return kVeFail;
        }
        switch (type) {
        case kInputTypeKeyboard:
            *device = kKeyboard;
            return kVeOk;
        case kInputTypeMouse:
        case kInputTypeMouseUncaptured:
            flags_[kMouseCaptured] = type == kInputTypeMouse;
            *device = kMouse;
            return kVeOk;
        case kInputTypeTimer:
            *device = kTimer;
            return kVeOk;
        case kInputTypeJoystick:
            if (VeFailed(joystick_.Open())) return kVeFail;
            *device = kJoystick;
            return kVeOk;
        default:
            return kVeFail;
        }
    }

    VeResult Acquire(std::uint32_t device) override {
        switch (device) {
        case kTimer:
            timerReference_ = TimerMicroseconds();
            flags_[kTimer] = true;
            return kVeOk;
        case kKeyboard:
        case kMouse:
            flags_[device] = true;
            Notify(kNoticeAcquired, device - 1);
            if (device == kMouse) UpdateRelativeMouse();
            return kVeOk;
        case kJoystick:
            if (!joystick_.IsOpen()) return kVeFail;
            flags_[kJoystick] = true;
            Notify(kNoticeAcquired, device - 1);
            return kVeOk;
        default:
            return kVeFail;
        }
    }

    VeResult Unacquire(std::uint32_t device) override {
        if (device < kKeyboard || device > kJoystick || !flags_[device]) return kVeFail;
        flags_[device] = false;
        switch (device) {
        case kKeyboard:
            Notify(kNoticeReleased, device - 1);
            break;
        case kMouse:
            Notify(kNoticeReleased, device - 1);
            UpdateRelativeMouse();
            break;
        case kJoystick:
            Notify(kNoticeReleased, 2);  // as the original driver sent it
            break;
        default:  // the timer: no notice
            break;
        }
        return kVeOk;
    }

    VeResult Poll() override {
        Update();
        return kVeOk;
    }

    VeResult NotProvided24() override { return SlotNotPorted(kDeviceSlotPrefix, 9, kVeFail); }
    VeResult NotProvided28() override { return SlotNotPorted(kDeviceSlotPrefix, 10, kVeFail); }

    VeResult Update() override {
        script_.LoadOnce();
        script_.PushDue(ScriptMilliseconds());
        // A window-message handler might release the device while the pump
        // runs.
        AddRef();
        port::os::PumpAllMessages();
        SendPending();
        if (flags_[kTimer]) TickTimer();
        Release();
        return kVeOk;
    }

    VeResult NotProvided30() override { return SlotNotPorted(kDeviceSlotPrefix, 12, kVeFail); }
    VeResult NotProvided34() override { return SlotNotPorted(kDeviceSlotPrefix, 13, kVeFail); }
    VeResult NotProvided38() override { return SlotNotPorted(kDeviceSlotPrefix, 14, kVeFail); }

    // For the module functions.
    void Handle(const SDL_Event& event) {
        joystick_.HandleRemoval(event);
        TranslationState state;
        state.keyboard = flags_[kKeyboard];
        state.mouse = flags_[kMouse];
        state.joystick = flags_[kJoystick] && joystick_.IsOpen();
        state.controllerOpen = joystick_.IsController();
        state.joystickId = joystick_.Id();
        TranslateSdlEvent(event, state, pending_);
    }

    void Detach(IVeInput* sink) {
        if (sink_ == sink) sink_ = nullptr;
    }

private:
    void Send(std::uint16_t source, std::uint16_t kind, std::uint32_t data) {
        if (!sink_) return;
        const InputEvent event{source, kind, 0, data};
        sink_->PushEvent(&event);
    }

    void Notify(std::uint16_t notice, std::uint32_t data) { Send(notice, 0, data); }

    void SendPending() {
        for (const PendingEvent& event : pending_)
            Send(static_cast<std::uint16_t>(base_ + event.device), event.offset, event.data);
        pending_.clear();  // keeps its room: no allocation per frame
    }

    void TickTimer() {
        const std::uint64_t now = TimerMicroseconds();
        const std::uint64_t elapsedMs = now > timerReference_ ? (now - timerReference_) / 1000u : 0;
        if (elapsedMs < 1) return;
        Send(static_cast<std::uint16_t>(base_ + kTimer), kTimerTick,
             static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsedMs, kTimerMaxStep)));
        timerReference_ = elapsedMs >= kTimerMaxStep ? now : timerReference_ + elapsedMs * 1000u;
    }

    void UpdateRelativeMouse() {
        SetRelativeMouse(flags_[kMouse] && flags_[kMouseCaptured] && !SwitchOn("CORVUS_BACKGROUND"));
    }

    static void SetRelativeMouse(bool on) {
        g_relativeMouseWanted = on;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    }

    std::uint32_t base_ = 0;
    IVeInput* sink_ = nullptr;
    // Index 1 keyboard, 2 mouse, 3 timer, 4 joystick acquired; 5 the
    // mouse captured.
    bool flags_[6] = {};
    OpenJoystick joystick_;
    std::vector<PendingEvent> pending_;
    std::uint64_t timerReference_ = 0;
    ScriptPlayer script_;
};

}  // namespace

void HandleSdlEvent(const SDL_Event& event) {
    if (g_liveDevice) g_liveDevice->Handle(event);
    if (g_handlerBeforeDevice) g_handlerBeforeDevice(event);
}

bool RelativeMouseWanted() { return g_relativeMouseWanted; }

void DetachInputSink(IVeInput* sink) {
    if (g_liveDevice) g_liveDevice->Detach(sink);
}

}  // namespace port::input

VeResult CreateInputDevice(IVeUnknown* outer, IVeUnknown** out) {
    using port::input::g_liveDevice;
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (g_liveDevice) {
        g_liveDevice->AddRef();
        *out = g_liveDevice;
        return kVeOk;
    }
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    auto* device = new (std::nothrow) port::input::PortInputDevice;
    if (!device) {
        GivePoolLock();
        return kVeOutOfMemory;
    }
    g_liveDevice = device;
    *out = device;
    return kVeOk;
}
