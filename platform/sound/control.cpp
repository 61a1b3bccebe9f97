// PortSoundControl (IVeSoundControl, class "SoundControl") and the output
// object it hands out. The control is the game's handle on the mixer as a
// whole: listener and group volumes. Making one runs the sound-file
// conversion and opens the audio device.

#include <cstring>

#include "framework/not_ported.h"
#include "framework/pool_lock.h"
#include "framework/ref_counted.h"
#include "platform/sound/classes.h"
#include "platform/sound/conversion.h"
#include "platform/sound/mixer.h"

namespace {

// Output handed out by CreateOutput; its unported slots pass SlotNotPorted the name's hex suffix
// divided by four, so 0x0C gives 3.
class PortSoundOutput final : public RefCounted<IVeSoundOutput> {
public:
    VeResult NotProvided0C() override { return SlotNotPorted("Audio: IVeSoundOutput", 3, kVeOk); }
    VeResult NotProvided10() override { return SlotNotPorted("Audio: IVeSoundOutput", 4, kVeOk); }
    VeResult Nothing() override { return kVeOk; }
};

// Mixer-wide control; each instance gives back, in its destructor, the pool lock that its create
// function took.
class PortSoundControl final : public RefCounted<IVeSoundControl> {
public:
    ~PortSoundControl() override { GivePoolLock(); }

    VeResult Nothing() override { return kVeOk; }

    // Copies the at, up and position rows into the mixer's listener; a null matrix fails without
    // touching it.
    VeResult SetListener(const VeSoundMatrix* matrix) override {
        if (!matrix) return kVeFail;
        auto vector = [](const float (&v)[3]) { return port::audio::Vec3{v[0], v[1], v[2]}; };
        port::audio::SetListener({vector(matrix->at), vector(matrix->up), vector(matrix->position)});
        return kVeOk;
    }

    VeResult NotProvided14() override { return SlotNotPorted("Audio: IVeSoundControl", 5, kVeOk); }

    // Each call makes a separate output object; none is shared.
    VeResult CreateOutput(IVeSoundOutput** out) override {
        if (!out) return kVeFail;
        *out = new PortSoundOutput;
        return kVeOk;
    }

    // Group and volume reach the mixer as given, unchecked here; success is always reported.
    VeResult SetGroupVolume(std::uint32_t group, float volume) override {
        port::audio::SetGroupVolume(group, volume);
        return kVeOk;
    }

    VeResult NotProvided20() override { return SlotNotPorted("Audio: IVeSoundControl", 8, kVeOk); }

    VeResult SetParam(std::uint32_t, const void*) override { return kVeOk; }
};

}  // namespace

// Takes the pool lock only after the argument checks, so an early refusal leaves nothing to give
// back.
VeResult CreateSoundControl(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    // ConvertSoundFiles runs its walk once per process, so later controls go straight to the
    // device.
    port::audio::ConvertSoundFiles();
    port::audio::OpenAudioDevice();
    *out = new PortSoundControl;
    return kVeOk;
}
