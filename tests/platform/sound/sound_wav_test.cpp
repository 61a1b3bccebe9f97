// WAV decoding: the formats SDL reads become float samples at the file's own
// rate; files with lying or impossible headers give a log line, never a
// crash or samples from past the end of the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/wav.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/wav_file.h"

namespace {

using fixtures::MakeWav;
using fixtures::WavFields;

// Turns values 0–255 into raw bytes for hand-built data chunks.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values) out.push_back(static_cast<char>(value));
    return out;
}

// Sets only these four header fields; the rest keep the values WavFields starts with.
WavFields Fields(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WavFields fields;
    fields.format = format;
    fields.channels = channels;
    fields.rate = rate;
    fields.bits = bits;
    return fields;
}

TEST(DecodeWavTest, FormatsBecomeFloatAtTheFilesOwnRate) {
    struct Case {
        const char* what;
        std::string file;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // 16-bit values are divided by 32768, so 16384 gives 0.5. 8-bit data is unsigned around 128,
    // so 192 gives 64/128 = 0.5 and 0 gives -1. 24-bit samples are three little-endian bytes, so
    // 0x400000 is half of 0x800000.
    const Case cases[] = {
        {"16-bit mono", fixtures::MakeWav16({0, 16384, -32768}, 1, 22050), 1, 22050, {0.0f, 0.5f, -1.0f}},
        {"16-bit stereo", fixtures::MakeWav16({16384, -16384}, 2, 44100), 2, 44100, {0.5f, -0.5f}},
        {"8-bit unsigned", MakeWav(Fields(1, 1, 11025, 8), Bytes({128, 192, 0})), 1, 11025, {0.0f, 0.5f, -1.0f}},
        {"24-bit", MakeWav(Fields(1, 1, 8000, 24), Bytes({0, 0, 0x40, 0, 0, 0xC0})), 1, 8000, {0.5f, -0.5f}},
        {"32-bit float", MakeWav(Fields(3, 1, 48000, 32), Bytes({0, 0, 0x80, 0x3E})), 1, 48000, {0.25f}},
        {"1 Hz", fixtures::MakeWav16({16384}, 1, 1), 1, 1, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port::audio::PcmRef pcm = port::audio::DecodeWav(c.file.data(), c.file.size());
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->rate, c.rate);
        ASSERT_EQ(pcm->samples.size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_NEAR(pcm->samples[i], c.samples[i], 1e-4) << i;
    }
}

TEST(DecodeWavTest, MoreThanTwoChannelsAreMixedToStereo) {
    // Six channels × two frames = 12 values. Mixing down to stereo keeps the two frames.
    const std::string file = fixtures::MakeWav16({1000, 2000, 3000, 4000, 5000, 6000, 1000, 2000, 3000, 4000, 5000, 6000}, 6, 22050);
    port::audio::PcmRef pcm = port::audio::DecodeWav(file.data(), file.size());
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->Frames(), 2u);
}

// Each either decodes to no more frames than the file holds, or is refused
// with the log line; none may crash or read past the data.
TEST(DecodeWavTest, LyingHeadersAreRefusedOrCutToTheData) {
    WavFields pastTheEnd = Fields(1, 1, 22050, 16);
    // Claims a million data bytes while only eight follow. The decode must stop at the data
    // actually present: four 16-bit mono frames.
    pastTheEnd.dataSize = 1000000;
    WavFields hugeRiff = Fields(1, 1, 22050, 16);
    // The RIFF size likewise lies past the end; the same four frames must come out.
    hugeRiff.riffSize = 0xFFFFFFFFu;
    WavFields noBlockAlign = Fields(1, 1, 22050, 16);
    noBlockAlign.blockAlign = 0;
    const std::string fourSamples = fixtures::Pcm16Bytes({100, 200, 300, 400});
    const std::string full = fixtures::MakeWav16({1, 2, 3, 4}, 1, 22050);

    struct Case {
        const char* what;
        std::string file;
        std::optional<std::size_t> frames;  // none: refused
    };
    const Case cases[] = {
        {"data size past the end of the file", MakeWav(pastTheEnd, fourSamples), 4},
        {"RIFF size past the end of the file", MakeWav(hugeRiff, fourSamples), 4},
        {"no channels", MakeWav(Fields(1, 0, 22050, 16), fourSamples), std::nullopt},
        {"no sample rate", MakeWav(Fields(1, 1, 0, 16), fourSamples), std::nullopt},
        {"12 bits per sample", MakeWav(Fields(1, 1, 22050, 12), fourSamples), std::nullopt},
        {"MP3 inside WAV", MakeWav(Fields(0x55, 1, 22050, 16), fourSamples), std::nullopt},
        {"unknown format 0", MakeWav(Fields(0, 1, 22050, 16), fourSamples), std::nullopt},
        {"block size 0", MakeWav(noBlockAlign, fourSamples), std::nullopt},
        {"cut inside the header", full.substr(0, 30), std::nullopt},
        {"not RIFF", "RIFX" + full.substr(4), std::nullopt},
        {"text", "hello, this is not a sound", std::nullopt},
        {"one byte", "R", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        port::audio::PcmRef pcm = port::audio::DecodeWav(c.file.data(), c.file.size());
        if (c.frames) {
            ASSERT_TRUE(pcm);
            EXPECT_EQ(pcm->Frames(), *c.frames);
        } else {
            EXPECT_FALSE(pcm);
            // Each refused file logs exactly one line with this prefix.
            EXPECT_EQ(log.CountStartingWith("Audio: WAV not readable: "), 1);
        }
    }
}

TEST(DecodeWavTest, NoDataIsRefused) {
    LogCapture log;
    // A null pointer with size 0 is refused the same way as a bad file.
    EXPECT_FALSE(port::audio::DecodeWav(nullptr, 0));
    EXPECT_EQ(log.CountStartingWith("Audio: WAV not readable: "), 1);
}

}  // namespace
