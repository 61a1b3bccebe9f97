/*
 * Writes a Pcm16 buffer as a 16-bit PCM WAV. The sizes are checked first, and the 44-byte header
 * is built in memory with little-endian helpers. A writer lambda given to WriteFileAtomically then
 * emits the header and the samples in 64 KiB blocks.
 */
#include "platform/sound/wav_writer.h"

#include <cstdint>
#include <cstdio>

#include "platform/os/atomic_file.h"

namespace port::audio {

namespace {

// The largest data chunk whose RIFF size (data + 36) still fits 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFF0u;

// Writes the low byte first and moves the caller's cursor. Put32 writes two such halves, so
// 0x12345678 becomes 78 56 34 12.
void Put16(unsigned char*& at, std::uint32_t value) {
    *at++ = static_cast<unsigned char>(value);
    *at++ = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char*& at, std::uint32_t value) {
    Put16(at, value & 0xFFFFu);
    Put16(at, value >> 16);
}

void PutText(unsigned char*& at, const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>(text[i]);
}

}  // namespace

bool WriteWav16(const std::string& path, const Pcm16& pcm, std::string* error) {
    // The channel count fills a 16-bit header field, hence the 0xFFFF cap.
    if (pcm.channels < 1 || pcm.channels > 0xFFFF || pcm.rate <= 0) {
        if (error) *error = "no channels or no sample rate";
        return false;
    }
    // Two bytes per sample, counted in 64 bits so the doubling cannot wrap before the limit check.
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(pcm.samples.size()) * 2;
    if (dataBytes > kMaxDataBytes) {
        if (error) *error = "more than 0xFFFFFFF0 bytes of samples";
        return false;
    }
    const auto channels = static_cast<std::uint32_t>(pcm.channels);
    const auto rate = static_cast<std::uint32_t>(pcm.rate);
    unsigned char header[44];
    unsigned char* at = header;
    PutText(at, "RIFF");
    // Counts every byte after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // chunk head, hence 36.
    Put32(at, static_cast<std::uint32_t>(dataBytes + 36));
    PutText(at, "WAVE");
    PutText(at, "fmt ");
    Put32(at, 16);
    Put16(at, 1);  // PCM
    Put16(at, channels);
    Put32(at, rate);
    // Byte rate, then block align on the next line: 44100 Hz stereo gives 176400 and 4.
    Put32(at, rate * channels * 2);
    Put16(at, channels * 2);
    Put16(at, 16);
    PutText(at, "data");
    Put32(at, static_cast<std::uint32_t>(dataBytes));

    return WriteFileAtomically(
        path,
        [&](std::FILE* file) {
            if (std::fwrite(header, 1, sizeof header, file) != sizeof header) return false;
            // Little-endian whatever the host, in blocks.
            unsigned char block[65536];
            std::size_t used = 0;
            for (std::int16_t sample : pcm.samples) {
                const auto bits = static_cast<std::uint16_t>(sample);
                block[used++] = static_cast<unsigned char>(bits);
                block[used++] = static_cast<unsigned char>(bits >> 8);
                if (used == sizeof block) {
                    if (std::fwrite(block, 1, used, file) != used) return false;
                    used = 0;
                }
            }
            // Writes out the partly filled last block. With no samples only the header is written,
            // and it declares a data size of 0.
            return used == 0 || std::fwrite(block, 1, used, file) == used;
        },
        error);
}

}  // namespace port::audio
