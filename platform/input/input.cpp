// Input, the framework's platform-independent input component (class
// "Input"): the event queue between the input drivers and the game. It owns
// up to 255 drivers (here the one "DX5Input" driver, device.cpp, found by
// its category at Init) and two rings of records (event_queue.cpp): the
// drivers push into the incoming ring at any time; each Update polls the
// drivers, closes the frame with a marker and moves the frame's records to
// the read ring, which the game drains with ReadEvent.
//
// While recording, every record the reader is given, each frame marker and
// the Acquire, Unacquire and EnumDevices calls go to a framework stream
// (recording.cpp); a playback reads such a stream back frame by frame
// instead of polling the drivers.
//
// One object per process, shared by every creation; a framework object,
// so while it lives it holds a lock on the framework's pool. Main thread
// only.

#include <new>
#include <vector>

#include "framework/class_ids.h"
#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/framework_object.h"
#include "platform/input/device.h"
#include "platform/input/event_queue.h"
#include "platform/input/interfaces.h"
#include "platform/input/payloads.h"
#include "platform/input/recording.h"
#include "startup/log.h"

namespace port::input {
namespace {

constexpr std::size_t kMostDrivers = 255;
constexpr InputEvent kFrameMarkerRecord{0, kFrameMarker, 0, 0};

enum class InputMode { kNormal = 0, kRecording = 1, kPlayback = 2 };

bool IsFrameMarker(const InputEvent& event) { return event.source == 0 && event.kind == kFrameMarker; }

bool IsRecordedCall(const InputEvent& event) {
    return event.source == 0 && event.kind >= kRecordedEnumDevices && event.kind <= kRecordedUnacquire;
}

class PortInput;
PortInput* g_liveInput = nullptr;

class PortInput final : public FrameworkObject<IVeInput, kIidInput> {
public:
    PortInput() = default;
    PortInput(const PortInput&) = delete;
    PortInput& operator=(const PortInput&) = delete;
    ~PortInput() override {
        DetachInputSink(this);
        for (IVeInputDriver* driver : drivers_) driver->Release();
        ForgetStream();
        if (g_liveInput == this) g_liveInput = nullptr;
    }

    VeResult Init(std::uint32_t capacity) override {
        if (References() != 1) return kVeOk;
        std::uint32_t driverClass = kClassNone;
        void* driver = nullptr;
        if (drivers_.size() < kMostDrivers && !VeFailed(FindClassInCategory(kCategoryInputDriver, &driverClass)) &&
            !VeFailed(Ve_CreateInstance(driverClass, kIidInput, &driver))) {
            drivers_.push_back(static_cast<IVeInputDriver*>(driver));
            drivers_.back()->CreateSink(static_cast<std::uint32_t>(drivers_.size()));
        }
        if (!incoming_.Make(capacity) || !read_.Make(capacity))
            PortLog("Input: no memory for queues of %u events", capacity);
        return kVeOk;
    }

    VeResult EnumDevices(std::uint32_t* iterator, std::uint32_t* type) override {
        if (!iterator || !type) return kVeFail;
        if (*iterator <= 0xFF) {
            *iterator = 0x100;
            *type = 0;
        }
        for (std::uint32_t driver = *iterator >> 8; driver >= 1 && driver <= drivers_.size(); ++driver) {
            if (!VeFailed(drivers_[driver - 1]->EnumDevices(iterator, type))) {
                Record({0, kRecordedEnumDevices, 0, *iterator * 65536u + *type});
                return kVeOk;
            }
            *iterator = (driver + 1) << 8;
        }
        return kVeFail;
    }

    VeResult OpenDevice(std::uint32_t type, std::uint32_t* device) override {
        if (!device) return kVeFail;
        const std::uint32_t wanted = *device <= 0xFF ? 0x100 : *device;
        for (std::uint32_t driver = wanted >> 8; driver <= drivers_.size(); ++driver) {
            std::uint32_t driverDevice = wanted & 0xFF;
            if (!VeFailed(drivers_[driver - 1]->OpenDevice(type, &driverDevice))) {
                *device = driver * 256 + driverDevice;
                return kVeOk;
            }
        }
        return kVeFail;
    }

    VeResult Acquire(std::uint32_t device) override { return PassToDriver(device, kRecordedAcquire); }
    VeResult Unacquire(std::uint32_t device) override { return PassToDriver(device, kRecordedUnacquire); }

    VeResult PushEvent(const InputEvent* event) override {
        if (!event) return kVeFail;
        // A playback's records come from its stream alone.
        if (mode_ != InputMode::kPlayback) incoming_.Push(*event);
        markerPending_ = false;
        return kVeOk;
    }

    VeResult ReadEvent(InputEvent* event) override { return event ? read_.Pop(event) : kVeFail; }

    VeResult PeekEvent(InputEvent* event) override { return event && read_.Peek(event) ? kVeOk : kVeFail; }

    VeResult Update() override {
        if (mode_ == InputMode::kPlayback) {
            ReplayFrame();
            return kVeOk;
        }
        for (IVeInputDriver* driver : drivers_) driver->Poll();
        if (!markerPending_) {
            PushEvent(&kFrameMarkerRecord);
            markerPending_ = true;
        }
        InputEvent event{};
        while (!VeFailed(incoming_.Pop(&event))) {
            if (IsFrameMarker(event)) {
                Record(event);
                break;
            }
            if (read_.Push(event)) Record(event);
            if (event.size != 0) FreePayload(event.data);
        }
        return kVeOk;
    }

    VeResult Flush() override {
        read_.Flush();
        return kVeOk;
    }

    VeResult StartRecording(IVeStream* stream) override { return UseStream(stream, InputMode::kRecording); }

    VeResult StopRecording() override {
        ForgetStream();
        return kVeOk;
    }

    VeResult StartPlayback(IVeStream* stream) override { return UseStream(stream, InputMode::kPlayback); }

    VeResult FreeEventData(std::uint32_t, InputEvent* event) override {
        if (!event || event->data == 0) return kVeFail;
        if (event->size != 0 && !FreePayload(event->data)) return kVeFail;
        event->data = 0;
        return kVeOk;
    }

private:
    VeResult PassToDriver(std::uint32_t device, std::uint16_t recordKind) {
        const std::uint32_t driver = device >> 8;
        if (driver == 0 || driver > drivers_.size()) return kVeOutOfRange;
        IVeInputDriver* owner = drivers_[driver - 1];
        const VeResult result =
            recordKind == kRecordedAcquire ? owner->Acquire(device & 0xFF) : owner->Unacquire(device & 0xFF);
        if (!VeFailed(result)) Record({0, recordKind, 0, device});
        return result;
    }

    void Record(const InputEvent& event) {
        if (mode_ == InputMode::kRecording) WriteInputEvent(stream_, event);
    }

    VeResult UseStream(IVeStream* stream, InputMode mode) {
        if (!stream) return kVeFail;
        stream->AddRef();
        ForgetStream();
        stream_ = stream;
        mode_ = mode;
        return kVeOk;
    }

    void ForgetStream() {
        if (stream_) stream_->Release();
        stream_ = nullptr;
        mode_ = InputMode::kNormal;
    }

    // Moves the stream's next frame (up to its marker) to the read ring.
    // Recorded driver calls are not repeated; the end of the stream ends
    // the playback.
    void ReplayFrame() {
        InputEvent event{};
        for (;;) {
            const VeResult result = ReadInputEvent(stream_, &event);
            if (VeFailed(result)) {
                if (result != kVeEndOfData) PortLog("Input: playback stream damaged");
                ForgetStream();
                return;
            }
            if (IsFrameMarker(event)) return;
            if (!IsRecordedCall(event)) read_.Push(event);
            if (event.size != 0) FreePayload(event.data);
        }
    }

    std::vector<IVeInputDriver*> drivers_;
    EventQueue incoming_;
    EventQueue read_;
    bool markerPending_ = false;
    InputMode mode_ = InputMode::kNormal;
    IVeStream* stream_ = nullptr;
};

}  // namespace
}  // namespace port::input

VeResult CreateInput(IVeUnknown* outer, IVeUnknown** out) {
    using port::input::g_liveInput;
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (g_liveInput) {
        g_liveInput->AddRef();
        *out = g_liveInput;
        return kVeOk;
    }
    // A framework object holds the pool lock through the memory service.
    const VeResult made = CreateFrameworkObject<port::input::PortInput>(nullptr, out);
    if (!VeFailed(made)) g_liveInput = static_cast<port::input::PortInput*>(static_cast<IVeInput*>(*out));
    return made;
}
