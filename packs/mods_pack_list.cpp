// The pack list the Mods menu shows and its "command:packset:N" links
// index. Listing reads every pack's pipeline.ini, which costs ten times
// opening the page itself with 200 packs, so the list is kept while the
// "shaders" folder keeps its modification time: a pack added, removed or
// renamed changes it. A list made less than two seconds after that time is
// not trusted, since a change within the file system's time resolution
// would leave the time as it was. Edits inside a pack's folder show once
// the folder list changes or the run ends; the active pack's own texts
// come from the pack itself, not from this list.

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "packs/mods_state.h"
#include "packs/shader_packs.h"
#include "platform/os/game_path.h"

namespace packs {

namespace {

// Coarse file-system clocks (FAT keeps two seconds).
constexpr auto kTimeResolution = std::chrono::seconds(2);

}  // namespace

const std::vector<PackRecord>& ModsPackList() {
    ModsState& state = Mods();
    std::error_code error;
    const std::string root = port::ResolveGamePath(PacksRoot());
    const auto folderTime = std::filesystem::last_write_time(root, error);
    const auto now = std::filesystem::file_time_type::clock::now();
    const bool trusted = !error && state.packListRoot == root && state.packListFolderTime == folderTime &&
                         state.packListMade - folderTime >= kTimeResolution;
    if (!trusted) {
        state.packList = ListPacks();
        state.packListRoot = root;
        state.packListFolderTime = error ? std::filesystem::file_time_type() : folderTime;
        state.packListMade = now;
    }
    return state.packList;
}

}  // namespace packs
