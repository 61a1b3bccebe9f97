#pragma once
// Decoded sample data of a sound: what every sound and voice made from one
// file shares. Samples are converted to float once, when the file is read,
// so the mixer only reads them.

#include <cstddef>
#include <memory>
#include <vector>

namespace port::audio {

struct Pcm {
    std::vector<float> samples;  // interleaved, `channels` per frame
    int channels = 1;            // 1 or 2
    int rate = 22050;            // Hz

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Shared by sounds and voices; freed with its last holder, always on the
// main thread (the mixer callback only borrows the pointer inside a voice).
using PcmRef = std::shared_ptr<const Pcm>;

}  // namespace port::audio
