// Pickers on Linux: the desktop's own dialog through zenity (GNOME and
// most others) or kdialog (KDE), run as a child without a shell; the chosen
// path is its first line of output.

#include "setup/window/picker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// Passed to posix_spawn so the dialog inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace setup {

namespace {

// Returns the first regular file called `name` in the PATH folders, searched in order; nothing
// when PATH is unset.
std::optional<fs::path> FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string folders = path;
    // The `<=` lets the entry after the last colon be visited; for "/a::/b" the pieces are "/a",
    // "" and "/b", and the empty one fails `end > start` below.
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::error_code error;
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (end > start && fs::is_regular_file(candidate, error)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Runs the dialog and returns its first output line, when it exited with 0.
std::optional<fs::path> RunDialog(const fs::path& program, std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // argv[0] is the full path from FindOnPath, which plain posix_spawn needs because it does not
    // search PATH.
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end; otherwise read would never see end-of-file once the child
    // exits.
    close(pipeEnds[1]);
    std::string output;
    if (failure == 0) {
        char buffer[4096];
        // The output is read to end-of-file before waitpid, so a child that fills the pipe cannot
        // stall against a parent that is waiting for it.
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    // A failed spawn, an abnormal end or any nonzero exit gives no path.
    if (failure != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    // Keeps the text before the first newline; with no newline, npos keeps the whole output.
    output = output.substr(0, output.find('\n'));
    if (output.empty()) return std::nullopt;
    return fs::path(output);
}

}  // namespace

bool HavePicker() { return FindOnPath("zenity") || FindOnPath("kdialog"); }

// zenity is preferred when both dialogs are installed.
std::optional<fs::path> PickFolder(const std::string& title) {
    if (auto zenity = FindOnPath("zenity"))
        return RunDialog(*zenity, {"--file-selection", "--directory", "--title=" + title});
    if (auto kdialog = FindOnPath("kdialog"))
        return RunDialog(*kdialog, {"--title", title, "--getexistingdirectory", "."});
    return std::nullopt;
}

std::optional<fs::path> PickFile(const std::string& title, const std::vector<FileFilter>& filters) {
    // Both dialogs take blank-separated patterns.
    auto patterns = [](const FileFilter& filter) {
        std::string text = filter.patterns;
        for (char& c : text)
            if (c == ';') c = ' ';
        return text;
    };
    // zenity takes one "--file-filter=Name | patterns" per filter, e.g. "CD image (*.cue, *.iso,
    // *.bin) | *.cue *.iso *.bin".
    if (auto zenity = FindOnPath("zenity")) {
        std::vector<std::string> arguments = {"--file-selection", "--title=" + title};
        for (const FileFilter& filter : filters)
            arguments.push_back("--file-filter=" + std::string(filter.name) + " | " + patterns(filter));
        return RunDialog(*zenity, arguments);
    }
    if (auto kdialog = FindOnPath("kdialog")) {
        std::string filterText;
        // kdialog takes a single argument of "patterns|Name" lines joined by newlines.
        for (const FileFilter& filter : filters)
            filterText += (filterText.empty() ? "" : "\n") + patterns(filter) + "|" + filter.name;
        return RunDialog(*kdialog, {"--title", title, "--getopenfilename", ".", filterText});
    }
    return std::nullopt;
}

}  // namespace setup
