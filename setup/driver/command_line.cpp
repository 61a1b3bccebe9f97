// corvus_setup fills a game folder so that corvus_port can run: from the
// game's CD in a drive, a CD image (.cue with its .bin, or .iso) or an
// installed copy. It only reads the source.
//
// The work, in order: the source is recognised (source_kind.h); the
// installer archive is unpacked from the CD, its copy or the image's data
// track (disc.h, unpack.h), or an installed copy's files are copied
// (install.h); the music comes out of the image or off the CD (music.h,
// behind cd_drive.h for the drive); the completeness check (completeness.h)
// says what the game folder still lacks; the game is started beside the
// tool (process.h).
//
// Two front ends drive the same work: this command line, which reports to
// the console (console_progress.h) and answers with its exit code, and the
// window (no arguments), which runs each job on a worker thread (job.h)
// and reads its progress under the job's mutex. Every failure is a Status
// whose text the user sees as it is; the game folder keeps whatever was
// written before it.

#include "setup/driver/command_line.h"

#include <string_view>
#include <vector>

#include "setup/driver/completeness.h"
#include "setup/driver/console_progress.h"
#include "setup/driver/install.h"
#include "setup/music/music.h"
#include "setup/driver/process.h"

namespace fs = std::filesystem;

namespace setup {

const char* const kUsage =
    "Usage: corvus_setup <CD, .cue, .iso or installed copy> [<game folder>] [--music <CD or .cue>]\n"
    "Without arguments it opens a window.\n";

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& parsed) {
    parsed = CommandLine{};
    std::vector<std::string_view> plain;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--music") {
            if (i + 1 >= argc) return false;
            parsed.music = fs::path(std::string(argv[++i]));
        } else {
            plain.push_back(argument);
        }
    }
    for (std::string_view argument : plain)
        if (argument == "--help" || argument == "-h") return false;
    if (plain.empty() || plain.size() > 2) return false;
    parsed.source = fs::path(std::string(plain[0]));
    if (plain.size() == 2) parsed.gameFolder = fs::path(std::string(plain[1]));
    return true;
}

int RunCommandLine(int argc, const char* const* argv, std::FILE* out) {
    CommandLine command;
    if (!ParseCommandLine(argc, argv, command)) {
        std::fputs(kUsage, out);
        return 2;
    }
    const fs::path gameFolder = command.gameFolder ? *command.gameFolder : ProgramFolder();
    ConsoleProgress progress(out);
    Status status = Install(command.source, gameFolder, progress);
    if (status.ok() && command.music) status = AddMusic(*command.music, gameFolder, progress);
    if (!status.ok()) {
        std::fprintf(out, "\n%s\n", status.error().c_str());
        return 1;
    }

    const Completeness report = CheckGameFolder(gameFolder);
    std::fputs("\n", out);
    if (!report.complete()) {
        std::fprintf(out, "Missing in %s:", gameFolder.string().c_str());
        for (const std::string& entry : report.missingEntries) std::fprintf(out, " %s", entry.c_str());
        std::fputs("\n", out);
        return 1;
    }
    std::fputs("Game files: complete.\n", out);
    std::fputs(report.musicComplete() ? "Music: complete.\n" : "Music: missing (the game runs without it).\n", out);
    return 0;
}

}  // namespace setup
