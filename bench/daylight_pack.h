#pragma once
// The Daylight pack made active for a benchmark: copied into a fresh
// folder's shaders/ and started as CORVUS_PACK asks (a renderer must be
// started in a current context first).

#include <filesystem>

#include "packs/shader_packs.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/temp_folder.h"

namespace bench {

inline bool StartDaylightPack(const fixtures::TempFolder& folder) {
    std::filesystem::create_directories(folder.path() / "shaders" / "daylight");
    std::filesystem::copy(CORVUS_DAYLIGHT_DIR, folder.path() / "shaders" / "daylight",
                          std::filesystem::copy_options::recursive);
    packs::InstallShaderPacks();
    packs::SetPacksRoot((folder.path() / "shaders").string());
    fixtures::SetVariable("CORVUS_PACK", "daylight");
    packs::StartShaderPacks(false);
    return packs::ActivePack() != nullptr;
}

}  // namespace bench
