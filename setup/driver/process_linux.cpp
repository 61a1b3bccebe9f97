// The tool's process on Linux: /proc/self/exe for its folder, posix_spawn
// for the game with an environment built for the child (the tool's own
// stays untouched), and a console that is always there.

#include "setup/driver/process.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <vector>

// The process's own environment, a null-terminated array of "NAME=value" strings that StartGame
// copies for the child.
extern char** environ;

namespace fs = std::filesystem;

namespace setup {

const char* const kGameProgram = "corvus_port";

// Reads the /proc/self/exe link, which names the running executable, and returns its folder. If
// the link cannot be read, it returns the current directory, or an empty path if that fails too.
fs::path ProgramFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.has_parent_path()) return self.parent_path();
    return fs::current_path(error);
}

void AttachParentConsole() {}

Status StartGame(const fs::path& programFolder, const fs::path& gameFolder) {
    std::error_code error;
    const fs::path program = programFolder / kGameProgram;
    if (!fs::is_regular_file(program, error)) return Status::Error(GameNotBesideText());

    // The child gets a copy of the environment without any CORVUS_DATA entry; the 12-character
    // compare covers the name and its equals sign.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "CORVUS_DATA=", 12) != 0) variables.emplace_back(*variable);
    // CORVUS_DATA is added only when the folders differ. If equivalent fails, for instance on a
    // missing folder, it returns false and the variable is added.
    if (!fs::equivalent(gameFolder, programFolder, error))
        variables.push_back("CORVUS_DATA=" + fs::absolute(gameFolder, error).string());
    // These pointers point into variables, which must outlive posix_spawn.
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::string programText = program.string();
    char* arguments[] = {programText.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, gameFolder.c_str());
    pid_t child = 0;
    const int failure = posix_spawn(&child, programText.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) return Status::Error(GameStartFailedText(failure));
    return {};
}

}  // namespace setup
