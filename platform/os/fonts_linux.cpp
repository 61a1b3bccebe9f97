/*
 * Records private fonts for the text renderer by opening each file with FreeType and keeping a map
 * from family name to the file's absolute path. AddPrivateFont writes the map and PrivateFontFile
 * reads it, both under one mutex. The map compares names without regard to case, so a later file
 * with the same family replaces the earlier entry.
 */
#include "platform/os/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>

namespace port {
namespace {

struct IgnoreCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::mutex g_registryMutex;
std::map<std::string, std::string, IgnoreCase>& Registry() {
    static std::map<std::string, std::string, IgnoreCase> registry;
    return registry;
}

using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, FT_Error (*)(FT_Library)>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FT_Error (*)(FT_Face)>;

}  // namespace

bool AddPrivateFont(const std::string& path) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return false;
    // The library is made per call and freed on return, along with every face opened from it; only
    // the family name and the path outlive the call.
    Library library(raw, FT_Done_FreeType);

    // A collection holds several faces; each is registered by its family.
    FT_Long faceCount = 1;
    bool added = false;
    // faceCount starts at 1 and is updated from each face opened, so a collection of three faces
    // runs indices 0, 1 and 2; a face that fails to open ends the loop.
    for (FT_Long index = 0; index < faceCount; ++index) {
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), index, &rawFace) != 0) break;
        Face face(rawFace, FT_Done_Face);
        faceCount = face->num_faces;
        // Bitmap-only faces and faces without a family name are skipped, but the loop still goes
        // on to the next index.
        if (!FT_IS_SCALABLE(face.get()) || !face->family_name) continue;
        // Kept absolute: the game changes its working folder later (the
        // menus work in the language folder), and the face is opened then.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        std::lock_guard lock(g_registryMutex);
        // When the absolute path cannot be formed, the path is stored as given.
        Registry()[face->family_name] = error ? path : absolute.lexically_normal().string();
        added = true;
    }
    return added;
}

std::string PrivateFontFile(std::string_view faceName) {
    std::lock_guard lock(g_registryMutex);
    auto found = Registry().find(std::string(faceName));
    return found == Registry().end() ? std::string() : found->second;
}

}  // namespace port
