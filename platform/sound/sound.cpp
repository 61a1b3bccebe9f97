// PortSound (IVeSound): a sound read from a WAV file. It only holds the
// shared sample data; the game plays it through instances made from it.

#include "framework/not_ported.h"
#include "framework/ref_counted.h"
#include "platform/sound/classes.h"
#include "platform/sound/instance.h"

namespace {

constexpr const char* kSoundSlotPrefix = "Audio: IVeSound";

// Holds only the shared sample data. Each instance it makes takes its own reference, so the data
// lives on while any instance does.
class PortSound final : public RefCounted<IVeSound> {
public:
    explicit PortSound(port::audio::PcmRef pcm) : pcm_(std::move(pcm)) {}

    // Each slot number is the hex offset in the name divided by four (NotProvided30 is 12).
    VeResult NotProvided0C() override { return SlotNotPorted(kSoundSlotPrefix, 3, kVeOk); }
    VeResult NotProvided10() override { return SlotNotPorted(kSoundSlotPrefix, 4, kVeOk); }
    VeResult NotProvided14() override { return SlotNotPorted(kSoundSlotPrefix, 5, kVeOk); }
    VeResult NotProvided18() override { return SlotNotPorted(kSoundSlotPrefix, 6, kVeOk); }
    VeResult NotProvided1C() override { return SlotNotPorted(kSoundSlotPrefix, 7, kVeOk); }
    VeResult NotProvided20() override { return SlotNotPorted(kSoundSlotPrefix, 8, kVeOk); }
    VeResult NotProvided24() override { return SlotNotPorted(kSoundSlotPrefix, 9, kVeOk); }
    VeResult NotProvided28() override { return SlotNotPorted(kSoundSlotPrefix, 10, kVeOk); }
    VeResult NotProvided2C() override { return SlotNotPorted(kSoundSlotPrefix, 11, kVeOk); }
    VeResult NotProvided30() override { return SlotNotPorted(kSoundSlotPrefix, 12, kVeOk); }

    // Every call makes a new instance with its own voice on the mixer's list, so several can play
    // the same data at once. A null out fails with nothing made.
    VeResult CreateInstance(IVeSoundInstance** out) override {
        if (!out) return kVeFail;
        *out = MakePortSoundInstance(pcm_);
        return kVeOk;
    }

private:
    port::audio::PcmRef pcm_;
};

}  // namespace

IVeSound* MakePortSound(port::audio::PcmRef pcm) { return new PortSound(std::move(pcm)); }
