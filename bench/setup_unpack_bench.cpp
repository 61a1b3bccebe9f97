// Unpacking a large installer archive: our unpacker against `unshield x` on
// the same archive and against a plain read of its volumes, with the
// throughput ratios printed at the end of the run.
//
// The archive (about 220 MB of files: compressed text-like and binary-like
// files, stored files, several split over volumes) is generated into a
// temporary folder at start and removed at the end; it is never kept.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "setup/discs/folder_disc.h"
#include "setup/archive/unpack.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kVolumeCapacity = 48u << 20;

// Game-like contents: text that compresses well, and binary that compresses
// a little (sampled sound or texture-like noise with repeats).
std::string TextFile(std::mt19937& random, std::size_t size) {
    static const char* const kWords[] = {"plane", "squadron", "mission", "altitude", "vector", "=", "1", "0.75",
                                         "[section]", "\n", "texture", "bomb", "flak", "\t", "ground", "wing"};
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        text += kWords[random() % 16];
        text += ' ';
    }
    text.resize(size);
    return text;
}

std::string BinaryFile(std::mt19937& random, std::size_t size) {
    std::string data(size, '\0');
    std::uint8_t sample = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (random() % 4 == 0) sample = static_cast<std::uint8_t>(random());
        data[i] = static_cast<char>(sample + (i & 3));
    }
    return data;
}

struct Archive {
    fixtures::TempFolder folder;
    fs::path cd;
    std::uint64_t expandedBytes = 0;
    std::uint64_t volumeBytes = 0;
    std::vector<fs::path> volumes;
};

std::unique_ptr<Archive> theArchive;

Archive& TheArchive() {
    if (!theArchive) theArchive = [] {
        auto made = std::make_unique<Archive>();
        std::mt19937 random(1917);
        std::vector<fixtures::ArchiveEntry> entries;
        std::uint64_t total = 0;
        for (int i = 0; total < (220u << 20); ++i) {
            const std::size_t size = (256u << 10) + random() % (6u << 20);
            const int kind = i % 5;
            std::string content = kind < 2 ? TextFile(random, size) : BinaryFile(random, size);
            // Two in five stored as they are, like the CD's already packed
            // sounds and textures.
            const bool compressed = kind != 2 && kind != 4;
            entries.emplace_back("data\\set" + std::to_string(i % 7), "file" + std::to_string(i) + ".bin",
                                 std::move(content), compressed);
            total += size;
        }
        fixtures::ArchiveLayout layout;
        layout.volumeCapacity = kVolumeCapacity;
        made->cd = made->folder.path() / "cd";
        fixtures::WriteInstallerArchive(entries, layout).WriteTo(made->cd / "APPS");
        made->expandedBytes = total;
        for (const auto& entry : fs::directory_iterator(made->cd / "APPS")) {
            if (entry.path().extension() == ".CAB") {
                made->volumes.push_back(entry.path());
                made->volumeBytes += fs::file_size(entry.path());
            }
        }
        return made;
    }();
    return *theArchive;
}

void BM_Unpack(benchmark::State& state) {
    Archive& archive = TheArchive();
    class Quiet : public setup::Progress {
        void Step(const std::string&) override {}
        void Message(const std::string&) override {}
        void Fraction(double) override {}
    } progress;
    for (auto _ : state) {
        fixtures::TempFolder game;
        setup::Status status = setup::Unpack(setup::FolderDisc(archive.cd), game.path(), progress);
        if (!status.ok()) state.SkipWithError(status.error().c_str());
        state.PauseTiming();  // removing the output is not unpacking
        fs::remove_all(game.path() / "data");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.expandedBytes));
}

void BM_UnshieldExtract(benchmark::State& state) {
    Archive& archive = TheArchive();
    const std::optional<fs::path> unshield = fixtures::FindProgram("unshield");
    if (!unshield) {
        state.SkipWithError("unshield is not installed");
        return;
    }
    for (auto _ : state) {
        fixtures::TempFolder out;
        fixtures::ChildRun run;
        run.program = unshield->string();
        run.arguments = {"-R", "-d", out.str(), "x", (archive.cd / "APPS" / "DATA1.CAB").string()};
        run.timeoutSeconds = 600;
        if (fixtures::RunChild(run).exitCode != 0) state.SkipWithError("unshield cannot read the archive");
        state.PauseTiming();
        fs::remove_all(out.path() / "Files");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.expandedBytes));
}

void BM_ReadVolumes(benchmark::State& state) {
    Archive& archive = TheArchive();
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const fs::path& volume : archive.volumes) {
            std::ifstream in(volume, std::ios::binary);
            buffer.resize(fs::file_size(volume));
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Counted in the archive's expanded bytes, like the others, so that the
    // ratios compare the time to get through the same archive.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.expandedBytes));
}


}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_Unpack", BM_Unpack, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_UnshieldExtract", BM_UnshieldExtract, smoke, {.iterations = 3, .realTime = true});
    bench::Register("BM_ReadVolumes", BM_ReadVolumes, smoke, {.iterations = 3, .realTime = true});
    benchmark::Initialize(&argc, argv);
    std::printf("installer archive: %.1f MB of files in %.1f MB of volumes\n", TheArchive().expandedBytes / 1048576.0,
                TheArchive().volumeBytes / 1048576.0);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Time("BM_Unpack"), unshield = reporter.Time("BM_UnshieldExtract"),
                 read = reporter.Time("BM_ReadVolumes");
    if (ours > 0 && unshield > 0)
        std::printf("unpack throughput / unshield x: %.2f (above 1: faster than unshield)\n", unshield / ours);
    if (ours > 0 && read > 0)
        std::printf("unpack throughput / plain read of the volumes: %.3f\n", read / ours);
    benchmark::Shutdown();
    theArchive.reset();
    return 0;
}
