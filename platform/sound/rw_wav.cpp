// PortSoundRWWav (IVeSoundRW, class "SoundRWWav"): reads a WAV file from a
// framework stream into a PortSound.

#include <vector>

#include "framework/not_ported.h"
#include "framework/pool_lock.h"
#include "framework/ref_counted.h"
#include "platform/sound/classes.h"
#include "platform/sound/wav.h"

namespace {

constexpr std::uint32_t kReadBlock = 16384;

class PortSoundRWWav final : public RefCounted<IVeSoundRW> {
public:
    // Hands back the pool lock taken in CreateSoundRwWav.
    ~PortSoundRWWav() override { GivePoolLock(); }

    VeResult NotProvided0C() override { return SlotNotPorted("Audio: IVeSoundRW", 3, kVeOk); }

    // Reads the stream in 16384-byte blocks until a short read or a failed result, then decodes
    // whatever bytes arrived. A reported count above the block size counts as nothing. The second
    // argument is ignored.
    VeResult Read(IVeStream* stream, std::uint32_t, IVeSound** out) override {
        if (!out) return kVeFail;
        *out = nullptr;
        if (!stream) return kVeFail;
        std::vector<unsigned char> bytes;
        for (;;) {
            const std::size_t at = bytes.size();
            bytes.resize(at + kReadBlock);
            std::uint32_t read = 0;
            const VeResult result = stream->Read(bytes.data() + at, kReadBlock, &read);
            bytes.resize(at + (read <= kReadBlock ? read : 0));
            if (VeFailed(result) || read < kReadBlock) break;
        }
        port::audio::PcmRef pcm = port::audio::DecodeWav(bytes.data(), bytes.size());
        if (!pcm) return kVeFail;
        *out = MakePortSound(std::move(pcm));
        return kVeOk;
    }
};

}  // namespace

// Aggregation is refused, and a failed pool lock is reported as out of memory.
VeResult CreateSoundRwWav(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    if (VeFailed(TakePoolLock())) return kVeOutOfMemory;
    *out = new PortSoundRWWav;
    return kVeOk;
}
