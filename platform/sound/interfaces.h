#pragma once
// The framework's sound interfaces, in their fixed slot order. Slots whose
// use is unknown take no arguments here; the classes log them as not ported.

#include <cstdint>

#include "framework/ive_stream.h"
#include "framework/unknown.h"

struct IVeSoundInstance;

// A 48-byte matrix as the game passes it: right (bytes 0-11), up (12-23),
// at (24-35) and position (36-47), three floats each.
struct VeSoundMatrix {
    float right[3];
    float up[3];
    float at[3];
    float position[3];
};
static_assert(sizeof(VeSoundMatrix) == 48);

// Instance parameters (SetParam, SetParamFloat, GetParam).
enum VeSoundParam : std::uint32_t {
    kSoundParamVolume = 2,       // float
    kSoundParamMinDistance = 3,  // float
    kSoundParamMaxDistance = 4,  // float
    kSoundParamFrequency = 5,    // points to an int32, Hz
    kSoundParamUnused6 = 6,
    kSoundParamPlaying = 12,     // GetParam: 1 while playing
    kSoundParamLooping = 14,     // on when the argument is not null
    kSoundParamGroup = 15,       // points to an int32, 0..15 or -1
};

struct IVeSound : IVeUnknown {
    virtual VeResult NotProvided0C() = 0;
    virtual VeResult NotProvided10() = 0;
    virtual VeResult NotProvided14() = 0;
    virtual VeResult NotProvided18() = 0;
    virtual VeResult NotProvided1C() = 0;
    virtual VeResult NotProvided20() = 0;
    virtual VeResult NotProvided24() = 0;
    virtual VeResult NotProvided28() = 0;
    virtual VeResult NotProvided2C() = 0;
    virtual VeResult NotProvided30() = 0;
    // A new voice on this sound's data.
    virtual VeResult CreateInstance(IVeSoundInstance** out) = 0;
};

struct IVeSoundInstance : IVeUnknown {
    virtual VeResult NotProvided0C() = 0;
    virtual VeResult Play() = 0;
    virtual VeResult Stop() = 0;
    virtual VeResult NotProvided18() = 0;
    virtual VeResult NotProvided1C() = 0;
    // Takes the position of the matrix and makes the voice 3D.
    virtual VeResult SetPosition(const VeSoundMatrix* matrix) = 0;
    virtual VeResult NotProvided24() = 0;
    virtual VeResult SetParam(std::uint32_t number, const void* value) = 0;
    virtual VeResult GetParam(std::uint32_t number, std::int32_t* value) = 0;
    virtual VeResult SetParamFloat(std::uint32_t number, float value) = 0;
};

struct IVeSoundOutput : IVeUnknown {
    virtual VeResult NotProvided0C() = 0;
    virtual VeResult NotProvided10() = 0;
    virtual VeResult Nothing() = 0;  // no operation, 0
};

struct IVeSoundControl : IVeUnknown {
    virtual VeResult Nothing() = 0;  // no operation, 0
    virtual VeResult SetListener(const VeSoundMatrix* matrix) = 0;
    virtual VeResult NotProvided14() = 0;
    virtual VeResult CreateOutput(IVeSoundOutput** out) = 0;
    // Groups above 15 are ignored.
    virtual VeResult SetGroupVolume(std::uint32_t group, float volume) = 0;
    virtual VeResult NotProvided20() = 0;
    // Accepted without effect (the game passes number 4 with the value 64).
    virtual VeResult SetParam(std::uint32_t number, const void* value) = 0;
};

struct IVeSoundRW : IVeUnknown {
    virtual VeResult NotProvided0C() = 0;
    // Reads a whole WAV file from the stream into a new sound.
    virtual VeResult Read(IVeStream* stream, std::uint32_t unused, IVeSound** out) = 0;
};
