/*
 * Handles developer switches for the modern look. ApplyDevCamera parses CORVUS_CAMERA into the
 * file-wide g_devCamera and installs PlaceDevCamera as the camera override, which reads
 * g_devCamera each time it runs. InstallMaskFallback registers MaskHook with the texture reader.
 * MaskHook uses MaskFallback to look for "<name>m" along the image search path and copies any hit
 * into the caller's buffer.
 */
#include "render/modern/dev_switches.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/geometry.h"
#include "gfx/core/matrix.h"
#include "gfx/core/texture.h"
#include "platform/os/game_path.h"
#include "render/modern/modern_state.h"
#include "render/modern/numbers.h"
#include "render/settings/graphics_settings.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace render::modern {

namespace {

// This factor converts degrees to radians.
constexpr float kDegrees = 3.14159265358979f / 180.0f;

DevCamera g_devCamera;

// The camera is left untouched when it has no frame.
void PlaceDevCamera(gfx::Camera* camera) {
    gfx::Frame* frame = camera ? camera->object.frame : nullptr;
    if (!frame) return;
    const DevCamera& dev = g_devCamera;
    gfx::V3d position, at;
    if (dev.orbit) {
        const Environment& e = Modern().environment;
        // The orbit centre is the middle of the map's x and z extent, at height 0. An angle of 0
        // places the camera on the +z side, looking back at the centre.
        const gfx::V3d centre = {(e.mapMinX + e.mapMaxX) / 2, 0, (e.mapMinZ + e.mapMaxZ) / 2};
        const float angle = dev.values[2] * kDegrees;
        position = {centre.x + std::sin(angle) * dev.values[0], dev.values[1], centre.z + std::cos(angle) * dev.values[0]};
        at = gfx::Sub(centre, position);
    } else {
        const float yaw = dev.values[3] * kDegrees, pitch = dev.values[4] * kDegrees;
        position = {dev.values[0], dev.values[1], dev.values[2]};
        // Yaw 0 with pitch 0 gives (0, 0, 1), yaw 90 gives +x, and pitch 90 looks straight up.
        at = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    }
    gfx::AimFrame(frame, position, at);
}

bool MaskHook(const char* name, char* mask, size_t capacity) {
    const GraphicsSettings& settings = CurrentGraphicsSettings();
    if (!name || !settings.modern || !settings.On(GraphicsKey::AutoMasks)) return false;
    const char* path = gfx::GetImagePath();
    const std::string found = MaskFallback(name, path ? path : "", [](const std::string& file) {
        std::error_code error;
        return std::filesystem::is_regular_file(port::ResolveGamePath(file), error);
    });
    if (SwitchText("CORVUS_GFX_DIAG"))
        PortLog("diag: mask fallback %s -> %s", name, found.empty() ? "(none)" : found.c_str());
    // A name that would not fit with its terminator is rejected whole rather than truncated.
    if (found.empty() || found.size() >= capacity) return false;
    std::snprintf(mask, capacity, "%s", found.c_str());
    return true;
}

}  // namespace

bool ParseDevCamera(std::string_view text, DevCamera& camera) {
    DevCamera parsed;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // An rfind at position 0 is a prefix test, so "orbit 300 50 45" is read as distance, height
    // and angle.
    parsed.orbit = text.rfind("orbit", 0) == 0;
    if (parsed.orbit) text.remove_prefix(5);
    const int wanted = parsed.orbit ? 3 : 5;
    double values[5] = {};
    // The caller's camera is assigned only after a full parse, so a failed parse leaves it as it
    // was.
    if (ParseFiniteNumbers(text, values, wanted) != wanted) return false;
    for (int i = 0; i < wanted; ++i) parsed.values[i] = float(values[i]);
    camera = parsed;
    return true;
}

void ApplyDevCamera() {
    const char* text = SwitchText("CORVUS_CAMERA");
    if (!text) {
        gfx::SetCameraOverride(nullptr);
        return;
    }
    // Bad text also removes any earlier override, so no stale camera stays in use.
    if (!ParseDevCamera(text, g_devCamera)) {
        PortLog("graphics: CORVUS_CAMERA \"%s\" ignored: \"orbit D H A\" or \"X Y Z YAW PITCH\" expected", text);
        gfx::SetCameraOverride(nullptr);
        return;
    }
    PortLog("graphics: dev camera %s", text);
    gfx::SetCameraOverride(&PlaceDevCamera);
}

std::string MaskFallback(const std::string& textureName, const std::string& searchPath,
                         bool (*exists)(const std::string& path)) {
    std::string base = textureName;
    // The extension is cut only when no separator follows the last dot. "grass.tga" becomes
    // "grass", but "dir.v2/tex" stays whole.
    if (const size_t dot = base.find_last_of('.'); dot != std::string::npos && base.find_first_of("/\\", dot) == std::string::npos)
        base.erase(dot);
    if (base.empty()) return {};
    const std::string mask = base + "m";
    std::vector<std::string> folders;
    size_t start = 0;
    // Using `<=` reads the segment after the last ';'. Empty segments are skipped, so "a/;;b/"
    // yields "a/" and "b/".
    while (start <= searchPath.size()) {
        const size_t end = std::min(searchPath.find(';', start), searchPath.size());
        if (end > start) folders.push_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    // An empty search path still tries the bare name once.
    if (folders.empty()) folders.push_back({});
    for (const std::string& folder : folders)
        for (const char* extension : {".tga", ".bmp", ".png", ".jpg"})
            if (exists(folder + mask + extension)) return mask;
    return {};
}

void InstallMaskFallback() { gfx::SetMaskNameHook(&MaskHook); }

}  // namespace render::modern
