#pragma once
// The shader packs' run state, shared by their files.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "packs/pack_record.h"
#include "render/gl/api.h"

namespace render {
struct Program;
}

namespace packs {

struct WatchedFile {
    std::string path;
    long long time = 0;  // 0: missing
};

struct LoadedTexture {
    GLuint name = 0;
    int width = 0, height = 0;
};

struct PostEffect {
    std::string name;
    render::Program* program = nullptr;
    bool sceneStage = false;
};

struct PackState {
    std::string root = "shaders/";
    bool installed = false;
    bool started = false;

    std::optional<std::string> runChoice;  // set by the Mods menu; "none" for none
    std::map<std::string, std::map<std::string, std::string>> runValues;  // pack -> option -> "%g"

    bool active = false;
    PackRecord record;
    std::vector<PackSection> sections;
    std::vector<WatchedFile> watched;
    unsigned long long lastCheckMs = 0;

    std::map<std::string, LoadedTexture> textures;  // [texture.NAME]
    GLuint colourTable = 0;
    render::Program* categories[4] = {};
    std::vector<PostEffect> posts;
    int materialCount = 0, materialPrograms = 0;
    std::vector<render::Program*> materialProgramList;
};

PackState& Packs();

// Records a file the load read or looked for.
void Watch(const std::string& path);
long long FileTime(const std::string& path);

// Loads the selected pack (pack_load.cpp).
void LoadActivePack(bool keepTextures);
void UnloadPack(bool forgetNames);
// The pictures (pack_pictures.cpp).
void LoadColourTable();
void LoadPackTextures();
void ReleasePackTextures(bool forgetNames);
void ReleaseColourTable(bool forgetNames);
// The neutral table (neutral_table.cpp): 1024 x 32 RGBA, and its PNG file.
std::vector<uint8_t> NeutralTablePixels();
void WriteNeutralTable(const std::string& path);

// Each option's value: its default, the pack's options.ini, then
// CORVUS_PACK_OPTIONS, then the values set in this run.
void ApplyOptionValues(PackRecord& record);

// The choice in force: CORVUS_PACK, the run's, shaders/options.ini's, the
// [graphics] pack setting; empty for none.
std::string SelectedPackName();
// The folder of a choice: shaders/NAME/ or the path itself.
std::string PackFolder(const std::string& name);

}  // namespace packs
