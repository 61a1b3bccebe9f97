// PortSound (IVeSound): a sound read from a WAV file. It only holds the
// shared sample data; the game plays it through instances made from it.

#include "framework/ref_counted.h"
#include "platform/sound/classes.h"
#include "platform/sound/instance.h"
#include "platform/sound/slots.h"

namespace {

constexpr const char* kSoundInterface = "IVeSound";

class PortSound final : public RefCounted<IVeSound> {
public:
    explicit PortSound(port::audio::PcmRef pcm) : pcm_(std::move(pcm)) {}

    VeResult NotProvided0C() override { return AudioSlotNotPorted(kSoundInterface, 3); }
    VeResult NotProvided10() override { return AudioSlotNotPorted(kSoundInterface, 4); }
    VeResult NotProvided14() override { return AudioSlotNotPorted(kSoundInterface, 5); }
    VeResult NotProvided18() override { return AudioSlotNotPorted(kSoundInterface, 6); }
    VeResult NotProvided1C() override { return AudioSlotNotPorted(kSoundInterface, 7); }
    VeResult NotProvided20() override { return AudioSlotNotPorted(kSoundInterface, 8); }
    VeResult NotProvided24() override { return AudioSlotNotPorted(kSoundInterface, 9); }
    VeResult NotProvided28() override { return AudioSlotNotPorted(kSoundInterface, 10); }
    VeResult NotProvided2C() override { return AudioSlotNotPorted(kSoundInterface, 11); }
    VeResult NotProvided30() override { return AudioSlotNotPorted(kSoundInterface, 12); }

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
