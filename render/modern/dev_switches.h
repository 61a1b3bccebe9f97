#pragma once
// Developer aids of the modern look: CORVUS_CAMERA's fixed camera and the
// mask fallback for textures that name no mask.

#include <string>
#include <string_view>

namespace render::modern {

// "orbit DISTANCE HEIGHT ANGLE" (round the map's centre, angle in degrees)
// or "X Y Z YAW PITCH" (degrees; yaw 0 looks along +z).
struct DevCamera {
    bool orbit = false;
    float values[5] = {};
};
// False for text that is neither form (or holds numbers that are not finite).
bool ParseDevCamera(std::string_view text, DevCamera& camera);

// Reads CORVUS_CAMERA and installs or removes the camera override; logs
// "graphics: dev camera %s" or why the text was ignored.
void ApplyDevCamera();

// The mask a texture gets when its material names none: "<name>m" when
// that picture is on the image search path (".jpg" too), else none.
// `exists` answers for a path (tests give their own).
std::string MaskFallback(const std::string& textureName, const std::string& searchPath,
                         bool (*exists)(const std::string& path));
// Installs the fallback into the texture reader; it answers only while the
// modern look and automasks are on.
void InstallMaskFallback();

}  // namespace render::modern
