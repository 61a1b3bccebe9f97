#pragma once
// The shader packs' run state, shared by their files.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packs/pack_record.h"
#include "render/gl/api.h"

namespace gfx {
struct Camera;
}

namespace render {
struct PackMaterial;
struct RenderTarget;
struct Program;
struct Texture;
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
    bool oldOptionsMoved = false;  // once per run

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
    // Enabled [material.*] sections in file order; a later section of the
    // same name replaces an earlier one.
    struct Material {
        const PackSection* section = nullptr;
        std::vector<std::string> patterns;  // lower case
        render::Program* program = nullptr;
    };
    std::vector<Material> materials;
    // Texture name -> its settings (filled on first use after each load).
    std::map<std::string, std::unique_ptr<render::PackMaterial>> materialCache;
    // Normal and specular maps by path, kept across option reloads.
    std::map<std::string, render::Texture*> maps;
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
// A PNG file's bytes for 8-bit rows, top first; empty on failure
// (neutral_table.cpp).
std::vector<uint8_t> EncodePng(int width, int height, int channels, const uint8_t* pixels);
// The neutral table (neutral_table.cpp): 1024 x 32 RGBA, and its PNG file.
std::vector<uint8_t> NeutralTablePixels();
void WriteNeutralTable(const std::string& path);

// Each option's value: its default, the pack's options.ini, then
// CORVUS_PACK_OPTIONS, then the values set in this run.
void ApplyOptionValues(PackRecord& record);

// A material's settings for mesh drawing (pack_materials.cpp); null
// without an active pack. ReleaseMaps deletes (or forgets) the maps.
const render::PackMaterial* PackMaterialFor(const std::string& textureName);
void ReleaseMaps(bool forgetNames);
// "*" any run of characters, "?" one; at most pattern x name steps.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The post chains (pack_post.cpp).
void RunCameraPostChain(gfx::Camera* camera);
render::RenderTarget* RunScreenPostChain(render::RenderTarget* source, float nearClip, float farClip);
void ReleasePostTargets(bool forgetNames);

// The choice in force: CORVUS_PACK, the run's, shaders/options.ini's, the
// [graphics] pack setting; empty for none.
std::string SelectedPackName();
// The folder of a choice: shaders/NAME/ or the path itself.
std::string PackFolder(const std::string& name);

}  // namespace packs
