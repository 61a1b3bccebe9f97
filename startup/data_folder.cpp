// The data check: where the game's files are, and whether they are all there.
//
// The game needs data the player copies from the CD (corvus_setup does it).
// The folder is CORVUS_DATA when set; otherwise the program's own folder or
// the working folder, whichever is complete, the program's folder first.
// A complete folder becomes the working folder for the rest of the run, so
// every relative game path (and the log) lives there. An incomplete one is
// reported by a message box that lists what is missing, and the game ends.

#include "startup/data_folder.h"

#include "platform/os/dialog.h"
#include "platform/os/game_path.h"
#include "platform/os/paths.h"
#include "startup/log.h"
#include "startup/switches.h"

#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

const char* const kRequiredDataEntries[11] = {
    "corvus.ini", "characters.ini", "music.ini", "mouse.ini", "texden.ini", "Ui",
    "language",   "maps",           "missions",  "objects",   "sound",
};

namespace {

std::mutex g_dataFolderMutex;
std::string g_dataFolder;  // set once by a successful check

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
    return folder;
}

std::string WorkingFolder() {
    std::error_code error;
    fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

bool Present(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status);
}

}  // namespace

std::vector<std::string> MissingDataEntries(const std::string& folder) {
    std::vector<std::string> missing;
    for (const char* entry : kRequiredDataEntries) {
        if (!Present(port::ResolveGamePath(entry, folder))) missing.emplace_back(entry);
    }
    return missing;
}

DataFolderChoice ChooseDataFolder(const char* dataVariable, const std::string& executableFolder,
                                  const std::string& workingFolder) {
    if (dataVariable && *dataVariable) {
        std::error_code error;
        fs::path absolute = fs::absolute(dataVariable, error);
        std::string folder = error ? std::string(dataVariable) : absolute.string();
        return {folder, MissingDataEntries(folder)};
    }
    DataFolderChoice fromExecutable{executableFolder, {}};
    if (!executableFolder.empty()) {
        fromExecutable.missing = MissingDataEntries(executableFolder);
        if (fromExecutable.missing.empty()) return fromExecutable;
    }
    if (!workingFolder.empty()) {
        DataFolderChoice fromWorking{workingFolder, MissingDataEntries(workingFolder)};
        if (fromWorking.missing.empty() || executableFolder.empty()) return fromWorking;
    }
    if (fromExecutable.folder.empty()) {
        // Neither folder could be named: nothing of the list can be there.
        fromExecutable.missing.assign(std::begin(kRequiredDataEntries), std::end(kRequiredDataEntries));
    }
    return fromExecutable;
}

std::string IncompleteDataMessage(const DataFolderChoice& choice) {
    std::string message =
        "The game data is incomplete. Run corvus_setup to copy the game files from your CD, CD image or "
        "installed copy.\n\nFolder: " +
        choice.folder + "\n\nMissing:";
    for (const std::string& entry : choice.missing) message += "\n  " + entry;
    return message;
}

bool CheckDataFolder() {
    DataFolderChoice choice = ChooseDataFolder(SwitchText("CORVUS_DATA"), port::ExecutableFolder(), WorkingFolder());
    if (!choice.missing.empty()) {
        std::string message = IncompleteDataMessage(choice);
        PortLog("%s", message.c_str());
        port::ShowMessageBox(port::MessageBoxKind::Error, "The Corvus", message.c_str());
        return false;
    }
    std::error_code ignored;  // a folder whose entries can be seen can be entered
    fs::current_path(choice.folder, ignored);
    std::lock_guard lock(g_dataFolderMutex);
    g_dataFolder = WithTrailingSlash(choice.folder);
    return true;
}

std::string DataFolder() {
    {
        std::lock_guard lock(g_dataFolderMutex);
        if (!g_dataFolder.empty()) return g_dataFolder;
    }
    return WithTrailingSlash(WorkingFolder());
}
