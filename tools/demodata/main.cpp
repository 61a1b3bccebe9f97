// demodata: writes the demo game folder, our own minimal data set for
// corvus_port, and optionally the demo CD image for corvus_setup.
//
//   demodata --text <folder> --fonts <folder> --out <folder> --manifest <file>
//            [--packs <folder>] [--cd <folder>] [--timings]
//
// The hand-written text files (ini files, pages, strings) come from --text,
// the fonts made at build time from --fonts, the shader packs built with
// the programs from --packs (a folder holding shaders/NAME/); every picture, model, world
// and sound is made here, with fixed seeds, so every run writes the same
// bytes. The folder is written beside --out and replaces it whole at the
// end; --manifest lists each file's path, size and SHA-256. Any failure
// stops the run with a message naming the file and exit code 1, leaving
// the previous folder as it was. Who calls it: the CMake target
// corvus_demo_data and scripts/play.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/copied_files.h"
#include "tools/demodata/demo_cd.h"
#include "tools/demodata/demo_folder.h"
#include "tools/demodata/landscape.h"
#include "tools/demodata/models.h"
#include "tools/demodata/pictures.h"
#include "tools/demodata/sounds.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: demodata --text <folder> --fonts <folder> --out <folder> --manifest <file> [--packs <folder>] [--cd <folder>] "
    "[--timings]\n";

struct Options {
    fs::path text, fonts, out, manifest, cd, packs;
    bool timings = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    const std::map<std::string, fs::path*> valued = {{"--text", &options.text},   {"--fonts", &options.fonts},
                                                    {"--out", &options.out},     {"--manifest", &options.manifest},
                                                    {"--cd", &options.cd},       {"--packs", &options.packs}};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--timings") {
            options.timings = true;
            continue;
        }
        const auto found = valued.find(argument);
        if (found == valued.end() || i + 1 == argc) {
            std::fprintf(stderr, "demodata: unknown or incomplete argument '%s'\n%s", argv[i], kUsage);
            return false;
        }
        *found->second = argv[++i];
    }
    for (const auto& [name, value] : valued)
        if (value->empty() && name != "--cd" && name != "--packs") {
            std::fprintf(stderr, "demodata: %s is missing\n%s", name.c_str(), kUsage);
            return false;
        }
    return true;
}

// Runs each step, keeping its wall time for --timings.
class StepClock {
public:
    void Run(const char* name, const std::function<void()>& step) {
        const auto start = std::chrono::steady_clock::now();
        step();
        steps_.emplace_back(name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    void Print() const {
        double total = 0;
        for (const auto& step : steps_) total += step.second;
        for (const auto& [name, seconds] : steps_)
            std::printf("demodata: %-9s %7.3f s %5.1f %%\n", name.c_str(), seconds, total > 0 ? 100 * seconds / total : 0);
        std::printf("demodata: %-9s %7.3f s\n", "total", total);
    }

private:
    std::vector<std::pair<std::string, double>> steps_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    try {
        StepClock clock;
        demodata::DemoFolder folder(options.out);
        clock.Run("text", [&] {
            demodata::CopyTree(options.text, folder);
            demodata::CopyTree(options.fonts, folder);
            if (!options.packs.empty()) demodata::CopyTree(options.packs, folder);
        });
        clock.Run("world", [&] { demodata::WriteLandscape(folder); });
        clock.Run("models", [&] { demodata::WriteModels(folder); });
        clock.Run("pictures", [&] { demodata::WritePictures(folder); });
        clock.Run("sounds", [&] { demodata::WriteSounds(folder); });
        // The CD is made from the files in memory before the folder moves
        // into place, so a failing CD leaves the old folder too.
        if (!options.cd.empty()) clock.Run("cd image", [&] { demodata::WriteDemoCd(folder.files(), options.cd); });
        clock.Run("commit", [&] { folder.Commit(options.manifest); });
        if (options.timings) clock.Print();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demodata: %s\n", error.what());
        return 1;
    }
    return 0;
}
