// Texture pictures for the rendering layer. The game names textures by base
// name; the picture is the first ".tga", ".bmp" or ".png" file of that name
// along the image search path (extension by extension, folder by folder),
// and a mask picture of the same size, where given, becomes the alpha.
// Every file is opened through the game path resolver.

#include "platform/images/texture_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/os/game_path.h"

namespace port::images {

namespace {

// The raw text is kept so that ReadTextureImage can skip splitting again when the same path comes
// back.
std::string g_searchText;
std::vector<std::string> g_folders;

// Only tests that the resolved file opens for reading; the unique_ptr closes it straight away.
bool Opens(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(ResolveGamePath(path).c_str(), "rb"), &std::fclose);
    return file != nullptr;
}

// Everything from the last dot, lower-cased, so "Pic.BMP" gives ".bmp". The cast to unsigned char
// keeps tolower defined for bytes above 127.
std::string LowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

// Splits on ";" and drops empty pieces, so "a/;;b/" gives "a/" and "b/". The <= together with the
// clamped find also takes the piece after the last separator.
void SetImageSearchPath(const char* text) {
    g_searchText = text ? text : "";
    g_folders.clear();
    std::size_t start = 0;
    while (start <= g_searchText.size()) {
        const std::size_t end = std::min(g_searchText.find(';', start), g_searchText.size());
        if (end > start) g_folders.push_back(g_searchText.substr(start, end - start));
        start = end + 1;
    }
}

std::string FindImageFile(const std::string& baseName) {
    // Extensions form the outer loop, so a ".tga" in the last folder is chosen over a ".png" in
    // the first.
    for (const char* extension : {".tga", ".bmp", ".png"}) {
        if (g_folders.empty()) {
            if (Opens(baseName + extension)) return baseName + extension;
            continue;
        }
        for (const std::string& folder : g_folders)
            if (Opens(folder + baseName + extension)) return folder + baseName + extension;
    }
    return {};
}

// Resets the picture first, so a failed read leaves it empty. The failure reason is dropped, and
// stb is always asked for 4 channels.
bool ReadPicture(const std::string& path, Picture& picture) {
    picture = Picture{};
    std::vector<std::uint8_t> bytes;
    if (!ReadGameFile(path, bytes)) return false;
    std::string reason;
    if (LowerExtension(path) == ".bmp") return DecodeBmp(bytes, picture, reason);
    return DecodeWithStb(bytes, 4, picture.width, picture.height, picture.rgba, reason);
}

bool ReadTexturePicture(const char* name, const char* maskName, Picture& picture) {
    picture = Picture{};
    if (!name) return false;
    const std::string path = FindImageFile(name);
    if (path.empty() || !ReadPicture(path, picture)) return false;
    // A mask that is not found, fails to read or differs in size is ignored, and the picture is
    // still returned.
    if (maskName && *maskName) {
        const std::string maskPath = FindImageFile(maskName);
        Picture mask;
        if (!maskPath.empty() && ReadPicture(maskPath, mask) && mask.width == picture.width &&
            mask.height == picture.height) {
            // Assumes the mask's pixels are 4 bytes each, like the picture's, since both sizes
            // match.
            for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
                picture.rgba[i + 3] = std::max({mask.rgba[i], mask.rgba[i + 1], mask.rgba[i + 2]});
        }
    }
    picture.hasAlpha = false;
    // Stops at the first alpha below 255.
    for (std::size_t i = 3; i < picture.rgba.size() && !picture.hasAlpha; i += 4) picture.hasAlpha = picture.rgba[i] != 255;
    return true;
}

bool PictureExists(const char* name) { return name && !FindImageFile(name).empty(); }

bool ReadTextureImage(const char* name, const char* maskName, const char* searchPath, gfx::TextureImage& image) {
    // A null search path counts as empty. Splitting happens only when the text has changed.
    if (g_searchText != (searchPath ? searchPath : "")) SetImageSearchPath(searchPath);
    return ReadTexturePicture(name, maskName, image);
}

void InstallTextureImageReader() { gfx::SetTextureImageReader(&ReadTextureImage); }

}  // namespace port::images
