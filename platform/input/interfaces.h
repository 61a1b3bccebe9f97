#pragma once
// The framework's input interfaces in their fixed slot order: the input
// driver (PortInputDevice, class "DX5Input") and the platform-independent
// event queue over the drivers (Input, class "Input"). Both answer
// interface 16.

#include <cstdint>

#include "framework/ive_stream.h"
#include "framework/unknown.h"
#include "platform/input/input_event.h"

// Device types a driver opens (OpenDevice, EnumDevices).
enum VeInputDeviceType : std::uint32_t {
    kInputTypeKeyboard = 1,
    kInputTypeMouse = 2,  // captured: relative mouse mode while acquired
    kInputTypeJoystick = 3,
    kInputTypeTimer = 4,
    kInputTypeMouseUncaptured = 5,
};

struct IVeInputDriver : IVeUnknown {
    // Keeps `driverNumber` x 256 as its devices' event-source base and
    // finds its sink, the one Input object.
    virtual VeResult CreateSink(std::uint32_t driverNumber) = 0;
    // The iterator's low byte walks the device types; past the end it is
    // reset, the type is 0 and the result kVeFail.
    virtual VeResult EnumDevices(std::uint32_t* iterator, std::uint32_t* type) = 0;
    // `device` must hold 0 on entry; receives the driver's device number.
    virtual VeResult OpenDevice(std::uint32_t type, std::uint32_t* device) = 0;
    virtual VeResult Acquire(std::uint32_t device) = 0;
    virtual VeResult Unacquire(std::uint32_t device) = 0;
    virtual VeResult Poll() = 0;
    virtual VeResult NotProvided24() = 0;
    virtual VeResult NotProvided28() = 0;
    // Sends the events gathered since the last call to the sink.
    virtual VeResult Update() = 0;
    virtual VeResult NotProvided30() = 0;
    virtual VeResult NotProvided34() = 0;
    virtual VeResult NotProvided38() = 0;
};

struct IVeInput : IVeUnknown {
    // Finds the input driver and makes the three queues of `capacity`
    // records (capacity - 1 of them fit).
    virtual VeResult Init(std::uint32_t capacity) = 0;
    virtual VeResult EnumDevices(std::uint32_t* iterator, std::uint32_t* type) = 0;
    // Device numbers are driver x 256 + the driver's device.
    virtual VeResult OpenDevice(std::uint32_t type, std::uint32_t* device) = 0;
    virtual VeResult Acquire(std::uint32_t device) = 0;
    virtual VeResult Unacquire(std::uint32_t device) = 0;
    // Called by the drivers with each event.
    virtual VeResult PushEvent(const InputEvent* event) = 0;
    // The oldest record the last Update delivered; kVeFail when none is left.
    virtual VeResult ReadEvent(InputEvent* event) = 0;
    // The record ReadEvent would give next, left in the queue.
    virtual VeResult PeekEvent(InputEvent* event) = 0;
    // Polls the drivers and delivers this frame's records to the reader.
    virtual VeResult Update() = 0;
    virtual VeResult Flush() = 0;
    virtual VeResult StartRecording(IVeStream* stream) = 0;
    virtual VeResult StopRecording() = 0;
    virtual VeResult StartPlayback(IVeStream* stream) = 0;
    // Frees the payload of a record ReadEvent gave out.
    virtual VeResult FreeEventData(std::uint32_t unused, InputEvent* event) = 0;
};

// Create functions of the class records. Both refuse an outer object; each
// class has one object per process, shared by every creation.
VeResult CreateInput(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateInputDevice(IVeUnknown* outer, IVeUnknown** out);
