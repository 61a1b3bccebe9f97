// Copying the music out of a 300 MB .bin (a small data track and four
// audio tracks) into WAV files, against `cp` of the same .bin, with the
// speed ratio printed at the end of the run. The image is generated into a
// temporary folder at start and removed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "setup/music/music.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/cue_image.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr long kDataFrames = 600;
constexpr long kTrackFrames = 75 * 60 * 9;  // nine minutes: four make about 300 MB

struct Image {
    fixtures::TempFolder folder;
    fs::path cue;
    fs::path bin;
    std::uint64_t binBytes = 0;
    std::uint64_t musicBytes = 0;
};

std::unique_ptr<Image> theImage;

Image& TheImage() {
    if (!theImage) theImage = [] {
        auto made = std::make_unique<Image>();
        made->bin = made->folder.path() / "corvus.bin";
        made->cue = made->folder.path() / "corvus.cue";
        std::ofstream bin(made->bin, std::ios::binary);
        std::string cue = "FILE \"corvus.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
        std::vector<char> frame(fixtures::kRawSectorSize);
        long at = 0;
        auto writeFrames = [&](long count, int seed) {
            for (long i = 0; i < count; ++i, ++at) {
                for (std::size_t b = 0; b < frame.size(); ++b) frame[b] = static_cast<char>(seed + (at + b) * 13);
                bin.write(frame.data(), static_cast<std::streamsize>(frame.size()));
            }
        };
        writeFrames(kDataFrames, 0);
        for (int track = 2; track <= 5; ++track) {
            char header[16];
            std::snprintf(header, sizeof header, "  TRACK %02d", track);
            cue += std::string(header) + " AUDIO\n    INDEX 00 " + fixtures::CueTime(at) + "\n";
            writeFrames(150, 0);
            cue += "    INDEX 01 " + fixtures::CueTime(at) + "\n";
            writeFrames(kTrackFrames, track);
            made->musicBytes += static_cast<std::uint64_t>(kTrackFrames) * fixtures::kRawSectorSize;
        }
        bin.close();
        std::ofstream(made->cue) << cue;
        made->binBytes = fs::file_size(made->bin);
        // The fresh image on its way to the disk would slow whichever runs
        // first.
        if (const std::optional<fs::path> sync = fixtures::FindProgram("sync")) {
            fixtures::ChildRun run;
            run.program = sync->string();
            run.timeoutSeconds = 600;
            fixtures::RunChild(run);
        }
        return made;
    }();
    return *theImage;
}

class Quiet : public setup::Progress {
    void Step(const std::string&) override {}
    void Message(const std::string&) override {}
    void Fraction(double) override {}
};

void BM_CopyMusic(benchmark::State& state) {
    Image& image = TheImage();
    Quiet progress;
    for (auto _ : state) {
        fixtures::TempFolder game;
        setup::Status status = setup::CopyMusicFromImage(image.cue, game.path(), progress);
        if (!status.ok()) state.SkipWithError(status.error().c_str());
        state.PauseTiming();  // removing the output is not copying
        fs::remove_all(game.path() / "music");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.musicBytes));
}

void BM_Cp(benchmark::State& state) {
    Image& image = TheImage();
    const std::optional<fs::path> cp = fixtures::FindProgram("cp");
    if (!cp) {
        state.SkipWithError("cp is not installed");
        return;
    }
    for (auto _ : state) {
        fixtures::TempFolder out;
        fixtures::ChildRun run;
        run.program = cp->string();
        run.arguments = {image.bin.string(), (out.path() / "copy.bin").string()};
        run.timeoutSeconds = 600;
        if (fixtures::RunChild(run).exitCode != 0) state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove(out.path() / "copy.bin");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.binBytes));
}


}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_CopyMusic", BM_CopyMusic, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_Cp", BM_Cp, smoke, {.iterations = 3, .realTime = true});
    benchmark::Initialize(&argc, argv);
    std::printf(".bin: %.1f MB, of it music: %.1f MB\n", TheImage().binBytes / 1048576.0,
                TheImage().musicBytes / 1048576.0);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Time("BM_CopyMusic"), cp = reporter.Time("BM_Cp");
    if (ours > 0 && cp > 0) {
        // Bytes per second of each, so that the data track cp also copies
        // does not count for us.
        const double ratio = (TheImage().musicBytes / ours) / (TheImage().binBytes / cp);
        std::printf("music copy speed / cp speed: %.2f (goal: at least 0.8)\n", ratio);
    }
    benchmark::Shutdown();
    theImage.reset();
    return 0;
}
