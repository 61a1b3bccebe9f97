// The menus' texture reader. The game's textures are JPEG files, which the
// rendering layer's own reader (TGA, BMP, PNG) does not look for; missions
// load through this reader, and each texture it finds moves the load bar.
// Installed by RunMenus and again after every video-mode change.

#include "game/menus/menu_texture_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/errors/error_reports.h"
#include "game/menus/load_bar.h"
#include "gfx/core/texture.h"
#include "platform/images/texture_reader.h"

namespace game {
namespace {

gfx::TextureReader g_fallbackReader = nullptr;

std::vector<std::string> ImageFolders() {
    const std::string path = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(';', start), path.size());
        if (end > start) folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (folders.empty()) folders.emplace_back();
    return folders;
}

// The picture of "<folder><name>.jpg" with its mask's brightest channel as
// alpha when the mask is there and of the same size.
bool ReadJpegPicture(const std::string& folder, const char* name, const char* maskName, gfx::TextureImage& image) {
    if (!port::images::ReadPicture(folder + gfx::WithoutExtension(name) + ".jpg", image)) return false;
    image.hasAlpha = false;
    if (!maskName || !*maskName) return true;
    gfx::TextureImage mask;
    if (!port::images::ReadPicture(folder + gfx::WithoutExtension(maskName) + ".jpg", mask) ||
        mask.width != image.width || mask.height != image.height)
        return true;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        image.rgba[i + 3] = std::max({mask.rgba[i], mask.rgba[i + 1], mask.rgba[i + 2]});
        image.hasAlpha = image.hasAlpha || image.rgba[i + 3] != 255;
    }
    return true;
}

}  // namespace

gfx::Texture* ReadMenuTexture(const char* name, const char* maskName) {
    if (name && *name) {
        gfx::TextureImage image;
        for (const std::string& folder : ImageFolders()) {
            if (!ReadJpegPicture(folder, name, maskName, image)) continue;
            gfx::Texture* texture = gfx::MakeTextureFromImage(name, maskName, image);
            if (!texture) break;
            AdvanceLoadBar();
            return texture;
        }
    }
    if (g_fallbackReader)
        if (gfx::Texture* texture = g_fallbackReader(name, maskName)) return texture;
    Report(kErrorLoadRaster, name ? name : "");
    return nullptr;
}

void InstallMenuTextureReader() {
    const gfx::TextureReader installed = gfx::GetTextureReader();
    if (installed == &ReadMenuTexture) return;
    g_fallbackReader = installed;
    gfx::SetTextureReader(&ReadMenuTexture);
}

}  // namespace game
