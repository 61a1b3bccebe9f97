// Loading the active pack: its record and option values, the defines, the
// graph's text, the colour table, textures, category and material
// programs and post effects; the built-in programs are rebuilt from the
// pack's texts and the graphics settings read again.

#include <SDL.h>

#include <filesystem>

#include "packs/pack_state.h"
#include "packs/shader_packs.h"
#include "platform/os/game_path.h"
#include "render/gl/program.h"
#include "render/gl/shaders.h"
#include "render/graph/render_graph.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"

namespace packs {

namespace {

// Sections handled elsewhere (or only read by the graph) that are not reported as unknown.
constexpr const char* kKnownSections[] = {"pack", "pipeline", "shadows"};
constexpr const char* kKnownPrefixes[] = {"target.", "option.", "texture.", "pass.",
                                          "category.", "material.", "post."};
constexpr const char* kCategories[] = {"default", "water", "foliage", "landscape"};

bool KnownSection(const std::string& name) {
    for (const char* known : kKnownSections)
        if (name == known) return true;
    for (const char* prefix : kKnownPrefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

bool Enabled(const PackSection& section, const PackRecord& record) {
    // "enabled" defaults to "1". "$name" reads the option of that name, trimmed and lower-cased;
    // e.g. "enabled = $Bloom" with option bloom = 0 gives false.
    const std::string enabled(Trimmed(section.Get("enabled", "1")));
    if (!enabled.empty() && enabled.front() == '$') {
        const PackOption* option = record.Option(LowerCase(Trimmed(enabled.substr(1))));
        if (!option) {
            PortLog("shaders: [%s] enabled: no option %s", section.name.c_str(), enabled.substr(1).c_str());
            // A missing option disables the section.
            return false;
        }
        return option->value != 0;
    }
    double value = 0;
    // Any text that is not a finite number disables the section.
    return ParseFinite(enabled, value) && value != 0;
}

// A .glsl file the section names under `key`; false when named but unreadable.
bool ReadStage(const PackSection& section, const char* key, std::string& text, bool& named) {
    const std::string file = section.Get(key);
    named = !file.empty();
    if (!named) return true;
    // An empty path from PackFilePath counts as unreadable; watching before reading makes a later
    // fix of the file trigger a reload.
    const std::string path = PackFilePath(Packs().record, file);
    if (path.empty()) return false;
    Watch(path);
    return ReadTextFile(path, text);
}

render::Program* BuildMeshProgram(const PackSection& section) {
    std::string vertex, fragment;
    bool vertexNamed = false, fragmentNamed = false;
    // Null when a named stage is unreadable or neither is named; an unnamed stage goes to
    // MakeMeshProgram as null.
    if (!ReadStage(section, "vertex", vertex, vertexNamed) || !ReadStage(section, "fragment", fragment, fragmentNamed))
        return nullptr;
    if (!vertexNamed && !fragmentNamed) return nullptr;
    render::Program* program = render::MakeMeshProgram(vertexNamed ? vertex.c_str() : nullptr,
                                                       fragmentNamed ? fragment.c_str() : nullptr,
                                                       section.name.c_str());
    // The section's "u_" values are set once, after the build.
    for (const UniformValue& uniform : section.uniforms)
        render::SetProgramUniform(program, uniform.name.c_str(), uniform.count, uniform.values);
    return program;
}

void ReleasePrograms() {
    PackState& state = Packs();
    // Category programs are owned through their slots, material programs through
    // materialProgramList and post programs through posts.
    for (render::Program*& program : state.categories) {
        render::DeleteProgram(program);
        program = nullptr;
    }
    for (render::Program* program : state.materialProgramList) render::DeleteProgram(program);
    state.materialProgramList.clear();
    for (PostEffect& post : state.posts) render::DeleteProgram(post.program);
    state.posts.clear();
    // Material entries and cached answers point at the programs just deleted, so they go too.
    state.materials.clear();
    state.materialCache.clear();
    state.materialCount = state.materialPrograms = 0;
}

void BuildPrograms() {
    PackState& state = Packs();
    // Sections are walked in file order, so a later section of the same category or material name
    // wins.
    for (const PackSection& section : state.sections) {
        const std::string& name = section.name;
        if (name.rfind("category.", 0) == 0) {
            // Strips "category." (9 characters).
            const std::string category = name.substr(9);
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (category == kCategories[i]) index = i;
            if (index < 0) {
                PortLog("shaders: unknown category [%s]", name.c_str());
                continue;
            }
            if (render::Program* program = BuildMeshProgram(section)) {
                // Only a successful build replaces the slot; a failed later section keeps the
                // earlier program.
                render::DeleteProgram(state.categories[index]);
                state.categories[index] = program;
            }
        } else if (name.rfind("material.", 0) == 0) {
            if (!Enabled(section, state.record)) continue;
            PackState::Material material;
            // Points into state.sections, which must stay unchanged until the next
            // ReleasePrograms.
            material.section = &section;
            const std::string patterns = section.Get("textures");
            // Comma-separated, trimmed, lower-cased, empty pieces dropped: "Grass*, ,Tree?" gives
            // "grass*" and "tree?". Using <= takes the piece after the last comma; start = comma +
            // 1 then ends past the end.
            for (size_t start = 0; start <= patterns.size();) {
                size_t comma = patterns.find(',', start);
                if (comma == std::string_view::npos) comma = patterns.size();
                const std::string pattern = LowerCase(Trimmed(patterns.substr(start, comma - start)));
                if (!pattern.empty()) material.patterns.push_back(pattern);
                start = comma + 1;
            }
            // A material without a program still matches and applies its keys.
            material.program = BuildMeshProgram(section);
            if (material.program) state.materialProgramList.push_back(material.program);
            bool replaced = false;
            // A repeated section name overwrites the earlier entry in place, keeping its position;
            // its old program stays in materialProgramList until released.
            for (PackState::Material& earlier : state.materials)
                if (earlier.section->name == name) earlier = material, replaced = true;
            if (!replaced) state.materials.push_back(material);
        } else if (name.rfind("post.", 0) == 0) {
            if (!Enabled(section, state.record)) continue;
            std::string fragment;
            bool named = false;
            // A post effect needs a named, readable fragment file.
            if (!ReadStage(section, "fragment", fragment, named) || !named) continue;
            render::Program* program = render::MakePostProgram(fragment.c_str(), name.c_str());
            if (!program) continue;
            for (const UniformValue& uniform : section.uniforms)
                render::SetProgramUniform(program, uniform.name.c_str(), uniform.count, uniform.values);
            // Name without "post." (5 characters); stage = scene, in any case, marks a scene-stage
            // effect.
            state.posts.push_back({name.substr(5), program, LowerCase(section.Get("stage")) == "scene"});
        } else if (!KnownSection(name)) {
            PortLog("shaders: unknown section [%s]", name.c_str());
        }
    }
    // Counts used only by the load log.
    state.materialCount = int(state.materials.size());
    for (const PackState::Material& material : state.materials) state.materialPrograms += material.program != nullptr;
}

void ReadSettings() {
    PackState& state = Packs();
    // Options come through the graph's pack options; the modern flag is on only for an active pack
    // whose record asks for it.
    render::ReadGraphicsSettings(
        [](std::string_view name, double& value) { return render::graph::PackOption(name, value); },
        state.active && state.record.modern);
}

// No pack: the built-in texts, no graph, the faithful look. The built-in
// programs are built again only when a pack's texts were in them.
void BecomeInactive(bool wasActive) {
    PackState& state = Packs();
    // Deletes textures, table and maps; programs were already released by LoadActivePack.
    ReleasePackTextures(false);
    ReleaseColourTable(false);
    ReleaseMaps(false);
    state.watched.clear();
    state.active = false;
    state.record = PackRecord{};
    state.sections.clear();
    render::graph::ClearPackOptions();
    render::graph::SetPipelineText("");
    render::SetShaderDefines("");
    // Rebuilds the built-in programs only after a start and when the pack's texts were in use.
    if (state.started && wasActive) render::ReloadShaders();
    ReadSettings();
}

}  // namespace

void Watch(const std::string& path) {
    // Each path is watched once, with the time seen on the first call.
    for (const WatchedFile& file : Packs().watched)
        if (file.path == path) return;
    Packs().watched.push_back({path, FileTime(path)});
}

long long FileTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(port::ResolveGamePath(path), error);
    if (error) return 0;
    const long long count = static_cast<long long>(time.time_since_epoch().count());
    // 0 means "no file or error"; a real time of 0 is moved to 1 so it still differs from a
    // missing file.
    return count ? count : 1;
}

void UnloadPack(bool forgetNames) {
    PackState& state = Packs();
    // forgetNames: the context is gone, so pointers and names are dropped without GL deletes.
    if (forgetNames) {
        for (render::Program*& program : state.categories) program = nullptr;
        state.materialProgramList.clear();
        state.posts.clear();
        state.materials.clear();
        state.materialCache.clear();
    } else {
        ReleasePrograms();
    }
    ReleasePackTextures(forgetNames);
    ReleaseColourTable(forgetNames);
    ReleaseMaps(forgetNames);
    ReleasePostTargets(forgetNames);
    state.watched.clear();
    state.active = false;
}

void LoadActivePack(bool keepTextures) {
    PackState& state = Packs();
    const bool wasActive = state.active;
    const std::string previousFolder = state.record.folder;
    // Programs go first, since they point into the sections replaced below.
    ReleasePrograms();
    // keepTextures keeps pack textures, maps and the watch list as they are.
    if (!keepTextures) {
        ReleasePackTextures(false);
        ReleaseMaps(false);
        state.watched.clear();
    }
    const std::string name = SelectedPackName();
    if (name.empty()) {
        BecomeInactive(wasActive);
        return;
    }
    const std::string folder = PackFolder(name);
    std::string text;
    const bool opened = ReadTextFile(folder + "pipeline.ini", text);
    // The same pack's pipeline.ini missing on a reload keeps the pack active with no sections and
    // an empty graph text; the file is watched at time 0, so its return triggers a reload.
    if (!opened && !(wasActive && previousFolder == folder)) {
        PortLog("shaders: no pack %s (%spipeline.ini missing)", name.c_str(), folder.c_str());
        BecomeInactive(wasActive);
        return;
    }
    // The folder ends in a separator, so parent_path drops it and filename gives the last folder:
    // "packs/soft/" gives "soft".
    const std::string folderName = std::filesystem::path(folder).parent_path().filename().string();
    state.sections = opened ? ReadPackIni(text) : std::vector<PackSection>{};
    state.record = MakePackRecord(folderName, folder, state.sections);
    ApplyOptionValues(state.record);
    state.active = true;
    Watch(folder + "pipeline.ini");

    // Defines are set before ReloadShaders so the rebuilt programs are compiled with them.
    render::SetShaderDefines(DefinesText(state.record).c_str());
    render::graph::ClearPackOptions();
    for (const PackOption& option : state.record.options) render::graph::SetPackOption(option.name, option.value);
    if (opened) {
        render::graph::SetPipelineText(text);
    } else {
        PortLog("shaders: cannot open %spipeline.ini", folder.c_str());
        render::graph::SetPipelineText("");
    }
    // The colour table is loaded even when pipeline.ini could not be opened.
    LoadColourTable();
    if (opened) {
        if (!keepTextures) LoadPackTextures();
        // ReloadShaders runs the beforeBuild hook (dropping pass and sky programs) before
        // BuildPrograms makes the pack's own programs.
        render::ReloadShaders();
        BuildPrograms();
        const PackRecord& record = state.record;
        PortLog("shaders: pack \"%s\" %s by %s (%s)", record.name.c_str(), record.version.c_str(),
                record.author.empty() ? "?" : record.author.c_str(), record.folder.c_str());
        PortLog("shaders: %d materials (%d with shaders), %d post effects", state.materialCount,
                state.materialPrograms, int(state.posts.size()));
    } else {
        render::ReloadShaders();
    }
    // The next file check comes at least 500 ms after this load.
    state.lastCheckMs = SDL_GetTicks64();
    ReadSettings();
}

}  // namespace packs
