// Material settings for a texture name: every enabled [material.*] section
// whose patterns match applies its keys in file order, the program is the
// last matching one's (else the category's), and the normal and specular
// maps are looked up by name in the pack's textures/ folder, then in the
// game's materials/ folder. Answers are cached per texture name until the
// next load; maps are cached by path and kept across option reloads.

#include <cstring>
#include <filesystem>

#include "packs/pack_state.h"
#include "platform/images/decode.h"
#include "platform/os/game_path.h"
#include "render/gl/texture.h"
#include "render/mesh/scene_hooks.h"
#include "startup/log.h"

namespace packs {

namespace {

// Tried in this order in each folder; the first existing file ends the search.
constexpr const char* kMapExtensions[] = {".png", ".tga", ".bmp", ".jpg"};
constexpr int kLargestMapSide = 8192;

struct Word {
    const char* word;
    float value;
};
constexpr Word kNormalModes[] = {{"ellipsoid", 1}, {"up", 2}, {"cylinder", 3}};
constexpr Word kMaterialCategories[] = {{"water", 1}, {"foliage", 2}};

// An unknown word gives 0: the default category, or normal mode 0.
float WordValue(const std::string& text, const Word* table, size_t count) {
    const std::string lower = LowerCase(Trimmed(text));
    for (size_t i = 0; i < count; ++i)
        if (lower == table[i].word) return table[i].value;
    return 0;
}

// Splits on commas, spaces and tabs, skips empty and non-numeric pieces and fills at most count
// slots, leaving the rest unchanged: "0.5, x 2" with count 3 sets out[0] = 0.5, out[1] = 2.
void Numbers(const std::string& text, float* out, int count) {
    int found = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size() && found < count; ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t') continue;
        double value = 0;
        if (i > start && ParseFinite(std::string_view(text).substr(start, i - start), value)) out[found++] = float(value);
        start = i + 1;
    }
}

// Leaves out unchanged when the key is missing or not a finite number.
void Number(const PackSection& section, const char* key, float& out) {
    double value = 0;
    if (const std::string* text = section.Find(key); text && ParseFinite(*text, value)) out = float(value);
}

// The map of that name: the first picture file found, read once per path.
render::Texture* FindMap(const std::string& name) {
    PackState& state = Packs();
    // Names with separators, a colon or ".." are refused, so the paths stay inside the two
    // folders.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    for (const std::string& folder : {state.record.folder + "textures/", std::string("materials/")})
        for (const char* extension : kMapExtensions) {
            const std::string path = folder + name + extension;
            // A cached path ends the search, even one cached as null after a failed read, so a bad
            // file is not read again; missing files are not cached.
            if (auto cached = state.maps.find(path); cached != state.maps.end()) return cached->second;
            std::error_code error;
            if (!std::filesystem::exists(port::ResolveGamePath(path), error)) continue;
            Watch(path);
            std::vector<uint8_t> bytes, rgba;
            int width = 0, height = 0, channels = 0;
            std::string reason;
            render::Texture* texture = nullptr;
            if (port::images::ReadGameFile(path, bytes) &&
                port::images::InspectWithStb(bytes, width, height, channels, reason) && width <= kLargestMapSide &&
                height <= kLargestMapSide && port::images::DecodeWithStb(bytes, 4, width, height, rgba, reason)) {
                texture = render::MakeTexture(width, height, rgba.data());
                PortLog("shaders: map %s (%dx%d)", path.c_str(), width, height);
            } else {
                PortLog("shaders: cannot read %s", path.c_str());
            }
            state.maps[path] = texture;
            return texture;
        }
    return nullptr;
}

void Apply(const PackSection& section, render::PackMaterial& material) {
    // Only keys present are applied, so a later matching section changes only what it names.
    if (const std::string* category = section.Find("category"))
        material.category = int(WordValue(*category, kMaterialCategories, std::size(kMaterialCategories)));
    if (const std::string* normals = section.Find("normals"))
        material.normalMode[0] = WordValue(*normals, kNormalModes, std::size(kNormalModes));
    Number(section, "normals.strength", material.normalParams[0]);
    if (const std::string* shape = section.Find("normals.shape")) Numbers(*shape, material.normalParams + 1, 3);
    if (const std::string* centre = section.Find("normals.center")) Numbers(*centre, material.normalCenter, 3);
    if (const std::string* bounds = section.Find("normals.bounds"))
        material.boundsFromObject = LowerCase(Trimmed(*bounds)) == "object";
    if (const std::string* faceFix = section.Find("normals.facefix")) {
        double value = 0;
        material.faceFix[0] = ParseFinite(*faceFix, value) && value != 0 ? 1.0f : 0.0f;
    }
    Number(section, "sway", material.sway[0]);
    Number(section, "light.wrap", material.wrap[0]);
    Number(section, "light.diffusemin", material.diffuseMin[0]);
    const char* pbrKeys[] = {"roughness", "metal", "emissive"};
    for (int i = 0; i < 3; ++i)
        if (section.Find(pbrKeys[i])) {
            Number(section, pbrKeys[i], material.pbr[i]);
            material.pbr[3] = 1;
        }
}

}  // namespace

// "?" takes any one character and "*" any run: "tree*" matches "tree_oak", "t?ee" matches "tree"
// but not "trees".
bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // Greedy with one way back, to just after the last "*": each character
    // of the name is tried against each pattern position at most once per star.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

const render::PackMaterial* PackMaterialFor(const std::string& textureName) {
    PackState& state = Packs();
    if (!state.active) return nullptr;
    // Lower-cased so the cache and the patterns ignore case.
    const std::string name = LowerCase(textureName);
    if (auto cached = state.materialCache.find(name); cached != state.materialCache.end()) return cached->second.get();

    auto material = std::make_unique<render::PackMaterial>();
    const float defaults[][4] = {{1, 1, 1, 1}};
    // Defaults before any section: normalParams[1..3] = 1, face fix on, pbr[0] = 1.
    std::memcpy(material->normalParams + 1, defaults[0], sizeof(float) * 3);
    material->faceFix[0] = 1;
    material->pbr[0] = 1;
    // Map names default to NAME_n and NAME_s; a matching section's normalmap or specularmap
    // replaces them.
    std::string normalMap = name + "_n", specularMap = name + "_s";
    for (const PackState::Material& entry : state.materials) {
        bool matches = false;
        // A section matches when any of its patterns does.
        for (const std::string& pattern : entry.patterns) matches = matches || MatchesPattern(pattern, name);
        if (!matches) continue;
        Apply(*entry.section, *material);
        if (entry.program) material->program = entry.program;
        if (const std::string* map = entry.section->Find("normalmap")) normalMap = LowerCase(Trimmed(*map));
        if (const std::string* map = entry.section->Find("specularmap")) specularMap = LowerCase(Trimmed(*map));
    }
    if (!material->program) {
        // category is 0..2 from kMaterialCategories, so the landscape slot 3 is never chosen here.
        const int slot = material->category;  // default, water, foliage: the category programs' order
        material->program = state.categories[slot];
        // Marks a material whose only program is the category's.
        material->categoryProgramOnly = material->program != nullptr;
    }
    // The empty name gets no maps.
    if (!name.empty()) {
        material->normalMap = FindMap(normalMap);
        material->specularMap = FindMap(specularMap);
    }
    material->maps[0] = material->normalMap ? 1.0f : 0.0f;
    material->maps[1] = material->specularMap ? 1.0f : 0.0f;
    // The cache owns the material, so the returned pointer lasts until the cache is cleared.
    return (state.materialCache[name] = std::move(material)).get();
}

void ReleaseMaps(bool forgetNames) {
    PackState& state = Packs();
    for (auto& [path, texture] : state.maps)
        if (!forgetNames) render::DeleteTexture(texture);
    state.maps.clear();
    // Cached materials hold map pointers, so they are dropped with the maps.
    state.materialCache.clear();
}

}  // namespace packs
