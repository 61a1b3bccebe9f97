// WAV files into float sample data: SDL's WAV reader and audio converter do
// the format work; this file only checks sizes and copies the result out.

#include "platform/sound/wav.h"

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/os/game_path.h"
#include "platform/sound/conversion.h"
#include "startup/log.h"

namespace port::audio {

namespace {

struct SdlFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

PcmRef NotReadable(const char* reason) {
    PortLog("Audio: WAV not readable: %s", reason);
    return nullptr;
}

}  // namespace

PcmRef DecodeWav(const void* bytes, std::size_t size) {
    if (!bytes || size == 0) return NotReadable("no data");
    if (size > static_cast<std::size_t>(INT_MAX)) return NotReadable("file too large");
    // SDL_LoadWAV_RW wants a writable-looking stream but only reads.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!stream) return NotReadable(SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &spec, &raw, &length)) return NotReadable(SDL_GetError());
    std::unique_ptr<Uint8, SdlFree> wav(raw);
    if (spec.channels == 0 || spec.freq <= 0) return NotReadable("no channels or no sample rate");

    const int channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                          spec.freq) < 0) {
        return NotReadable(SDL_GetError());
    }
    // The converter works in place in an int-sized buffer len_mult times the
    // input; refuse what would not fit rather than let the size wrap.
    if (cvt.len_mult <= 0 || length > static_cast<Uint32>(INT_MAX / cvt.len_mult)) {
        return NotReadable("sample data too large to convert");
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(work.data(), wav.get(), length);
    wav.reset();
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return NotReadable(SDL_GetError());
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;

    auto pcm = std::make_shared<Pcm>();
    pcm->channels = channels;
    pcm->rate = spec.freq;
    const std::size_t frames = converted / (sizeof(float) * static_cast<std::size_t>(channels));
    pcm->samples.resize(frames * static_cast<std::size_t>(channels));
    if (!pcm->samples.empty()) std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
    return pcm;
}

PcmRef LoadWavFile(const std::string& path) {
    ConvertSoundFiles();
    const std::string native = ResolveGamePath(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(native.c_str(), "rb"), std::fclose);
    if (!file) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char block[16384];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.insert(bytes.end(), block, block + got);
    if (std::ferror(file.get())) return nullptr;
    return DecodeWav(bytes.data(), bytes.size());
}

}  // namespace port::audio
