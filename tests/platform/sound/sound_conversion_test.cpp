// The ".l3" conversion: MP3 data made by lame becomes a WAV file holding
// exactly what libmpg123 decodes, in the format soxi reports; it runs once
// per file; broken input never leaves a WAV behind.

#include <gtest/gtest.h>

#include <mpg123.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/conversion.h"
#include "platform/sound/wav_writer.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wav_file.h"
#include "tests/fixtures/log_capture.h"

namespace {

namespace fs = std::filesystem;
using port::audio::ConversionCounts;
using port::audio::ConvertSoundFilesIn;

// Decodes an MP3 file the plain way, through libmpg123's own file reading
// and its default 16-bit output: the referee for the conversion.
struct Reference {
    // Samples are interleaved by channel, as mpg123_read hands them out. Channels and rate are
    // whatever mpg123_getformat reported; zero means the format was never read.
    std::vector<std::int16_t> samples;
    int channels = 0;
    long rate = 0;
};

// Returns an empty Reference if the handle cannot be made, the file cannot be opened, or the
// format is not signed 16-bit. The test's empty check then stops it. Otherwise it reads 16384-byte
// chunks until the status is no longer MPG123_OK.
Reference DecodeWithLibmpg123(const fs::path& path) {
    Reference reference;
    mpg123_init();
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return reference;
    int encoding = 0;
    if (mpg123_open(handle, path.string().c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &reference.rate, &reference.channels, &encoding) == MPG123_OK &&
        encoding == MPG123_ENC_SIGNED_16) {
        // The alignment lets the byte buffer be read as int16 values below.
        alignas(std::int16_t) unsigned char buffer[16384];
        std::size_t done = 0;
        int status = MPG123_OK;
        do {
            // The last read, which ends with a status other than MPG123_OK, may still deliver
            // bytes. So they are appended before the loop condition is checked.
            status = mpg123_read(handle, buffer, sizeof buffer, &done);
            const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
            // done counts bytes; halving it gives 16-bit samples. A full buffer adds 8192 samples.
            reference.samples.insert(reference.samples.end(), samples, samples + done / 2);
        } while (status == MPG123_OK);
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return reference;
}

// Synthesises a half-second two-sine tone with sox: 22050 Hz, 16-bit, the given channel count. It
// encodes that with lame to the relative path, then deletes tone.wav so the folder holds only the
// .l3 file for the conversion to find. Returns false when any step fails.
bool MakeL3(const fixtures::TempFolder& folder, const std::string& relative, int channels) {
    const fs::path tone = folder.path() / "tone.wav";
    const fs::path target = folder.path() / relative;
    // Makes nested folders such as sound/deep before lame writes into them.
    fs::create_directories(target.parent_path());
    return fixtures::RunTool("sox", {"-n", "-r", "22050", "-c", std::to_string(channels), "-b", "16", tone.string(),
                                     "synth", "0.5", "sine", "440", "sine", "660"}) &&
           fixtures::RunTool("lame", {"--quiet", tone.string(), target.string()}) && fs::remove(tone);
}

std::string Soxi(const fs::path& file, const char* what) {
    auto output = fixtures::RunTool("soxi", {what, file.string()});
    // Keeps the first line of soxi's answer. On failure the placeholder matches no expected
    // number, so the comparison fails instead of the test crashing.
    return output ? output->substr(0, output->find('\n')) : "(soxi failed)";
}

// The message is built by literal concatenation, so the argument must be a string literal.
#define SKIP_WITHOUT(tool) \
    if (!fixtures::HaveTool(tool)) GTEST_SKIP() << tool " is not installed (Debian package " tool ")"

TEST(SoundConversionTest, LameMp3BecomesWhatLibmpg123DecodesOnceOnly) {
    SKIP_WITHOUT("sox");
    SKIP_WITHOUT("lame");
    fixtures::TempFolder data;
    // A made count of 2 needs both files found: this stereo one, and a mono one a folder deeper
    // with an upper-case extension.
    ASSERT_TRUE(MakeL3(data, "sound/engine.l3", 2));
    ASSERT_TRUE(MakeL3(data, "sound/deep/Gun.L3", 1));

    LogCapture log;
    ConversionCounts counts = ConvertSoundFilesIn(data.str());
    EXPECT_EQ(counts.made, 2);
    EXPECT_EQ(counts.failed, 0);
    // The summary is a single line holding both counts.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Audio: made 2 WAV files from .l3 files (install step), 0 failed"});

    for (const char* name : {"sound/engine", "sound/deep/Gun"}) {
        SCOPED_TRACE(name);
        const fs::path wav = data.path() / (std::string(name) + ".wav");
        // name[6] is the letter after "sound/". It is 'e' for "sound/engine", which picks ".l3",
        // and 'd' for "sound/deep/Gun", which picks ".L3".
        const Reference reference = DecodeWithLibmpg123(data.path() / (std::string(name) + (name[6] == 'e' ? ".l3" : ".L3")));
        ASSERT_FALSE(reference.samples.empty());
        // A byte-for-byte match means the WAV holds exactly the samples libmpg123 gives, behind
        // the canonical 16-bit header.
        EXPECT_EQ(fixtures::ReadFile(wav), fixtures::MakeWav16(reference.samples, static_cast<std::uint16_t>(reference.channels),
                                                               static_cast<std::uint32_t>(reference.rate)));
        if (fixtures::HaveTool("soxi")) {
            EXPECT_EQ(Soxi(wav, "-c"), std::to_string(reference.channels));
            EXPECT_EQ(Soxi(wav, "-r"), "22050");
            EXPECT_EQ(Soxi(wav, "-b"), "16");
            // soxi -s counts samples per channel. For stereo, 2N interleaved values give N.
            EXPECT_EQ(Soxi(wav, "-s"), std::to_string(reference.samples.size() / reference.channels));
        }
    }

    // On the second run both WAVs exist and are non-empty. So nothing is made or failed, and not
    // even the summary line is logged.
    LogCapture again;
    counts = ConvertSoundFilesIn(data.str());
    EXPECT_EQ(counts.made + counts.failed, 0);
    EXPECT_TRUE(again.Lines().empty());
}

TEST(SoundConversionTest, AnEmptyWavIsMadeAgain) {
    SKIP_WITHOUT("sox");
    SKIP_WITHOUT("lame");
    fixtures::TempFolder data;
    ASSERT_TRUE(MakeL3(data, "music.l3", 1));
    // An empty WAV beside the .l3 file counts as missing.
    data.Write("music.wav", "");
    EXPECT_EQ(ConvertSoundFilesIn(data.str()).made, 1);
    // 44 bytes is the canonical PCM WAV header, so anything larger means samples were written.
    EXPECT_GT(fs::file_size(data.path() / "music.wav"), 44u);
}

TEST(SoundConversionTest, BrokenFilesFailWithoutTouchingAnyWav) {
    // The inputs are written directly, so neither sox nor lame is needed here.
    fixtures::TempFolder data;
    data.Write("sound/text.l3", "this is no MP3 data at all");
    data.Write("sound/empty.l3", "");
    // kept.l3 has a non-empty WAV, so it is skipped rather than failed. emptytwin has an empty
    // one, so it is retried and fails. That makes three failures: text, empty and emptytwin.
    data.Write("sound/kept.l3", "not MP3 either, but its WAV is there");
    data.Write("sound/kept.wav", "a WAV someone made");
    data.Write("sound/emptytwin.l3", "nor this");
    data.Write("sound/emptytwin.wav", "");
    // None of these names ends in .l3, so the conversion ignores them.
    for (const char* ignored : {"sound/a.l3x", "sound/b.mp3", "sound/l3", "sound/c.l4"}) data.Write(ignored, "x");

    LogCapture log;
    const ConversionCounts counts = ConvertSoundFilesIn(data.str());
    EXPECT_EQ(counts.made, 0);
    EXPECT_EQ(counts.failed, 3);
    for (const char* name : {"text", "empty", "emptytwin"}) {
        const std::string source = (data.path() / "sound" / (std::string(name) + ".l3")).string();
        EXPECT_EQ(log.Count("Audio: cannot convert " + source), 1) << name;
    }
    EXPECT_EQ(log.Count("Audio: made 0 WAV files from .l3 files (install step), 3 failed"), 1);
    EXPECT_FALSE(fs::exists(data.path() / "sound/text.wav"));
    EXPECT_EQ(fixtures::ReadFile(data.path() / "sound/kept.wav"), "a WAV someone made");
    // A failed retry leaves the empty WAV as it was, neither replaced nor deleted.
    EXPECT_EQ(fs::file_size(data.path() / "sound/emptytwin.wav"), 0u);
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(data.path() / "sound")) entries += entry.is_regular_file() ? 1 : 0;
    // Four .l3 files, two WAVs and four ignored files make 10. Any leftover temporary file would
    // raise the count.
    EXPECT_EQ(entries, 10u) << "no temporary file left behind";
}

#ifndef _WIN32
// A link back to a parent would make the walk endless (or the whole disk).
TEST(SoundConversionTest, LinksToFoldersAreNotFollowed) {
    fixtures::TempFolder data;
    data.Write("sound/broken.l3", "no MP3");
    fs::create_directory_symlink(data.path(), data.path() / "sound" / "loop");
    // The link points at the data root. A count of 1 means broken.l3 was seen once, not again
    // through sound/loop.
    EXPECT_EQ(ConvertSoundFilesIn(data.str()).failed, 1);
}
#endif

TEST(SoundConversionTest, TheWavWrittenIsTheCanonicalHeaderAndSamples) {
    fixtures::TempFolder folder;
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    std::string error;
    // Six samples in two channels make three frames.
    ASSERT_TRUE(port::audio::WriteWav16((folder.path() / "out.wav").string(), {samples, 2, 22050}, &error)) << error;
    EXPECT_EQ(fixtures::ReadFile(folder.path() / "out.wav"), fixtures::MakeWav16(samples, 2, 22050));
    // Zero channels is refused, and no file is left behind.
    EXPECT_FALSE(port::audio::WriteWav16((folder.path() / "bad.wav").string(), {samples, 0, 22050}, &error));
    EXPECT_FALSE(fs::exists(folder.path() / "bad.wav"));
}

}  // namespace
