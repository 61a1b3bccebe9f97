// Reading map.ini's appearance keys, and the small property-file helpers
// the landscape and the ordnance table share.

#include "game/landscape/map_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/factory.h"
#include "framework/ive_storage.h"

namespace game {
namespace {

// The order must match the SkyFace enum, because ReadMapSettings stores the text of kSkyKeys[face]
// in sky[face].
constexpr const char* kSkyKeys[kSkyFaceCount] = {"front", "left", "back", "right", "up"};

}  // namespace

// The storage object is made and released within each call. The sheet is returned only when the
// file opened; in every other case the result is null.
IVeProperty* LoadPropertyFile(const char* path) {
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    IVeStream* stream = nullptr;
    // The && chain short-circuits, so OpenFile is called only when both objects exist. A failure
    // of either creation counts as not opened.
    const bool opened = storage && sheet && !VeFailed(storage->OpenFile(path, kStorageRead, kStorageText, &stream));
    if (opened) {
        sheet->Load(stream);  // a malformed line keeps what came before it
        stream->Release();
    }
    ReleaseObject(storage);
    // Clearing the pointer is what makes the function return null after a failed open.
    if (!opened) ReleaseAndClear(sheet);
    return sheet;
}

// The length is treated as counting a terminating null, which the resize drops. For "abc", a
// length of 4 fills four bytes and three are kept. A length of 0 or less, or a failed read, gives
// an empty string.
std::string PropertyText(IVeProperty* sheet, const char* key) {
    const std::int32_t size = sheet->GetStringLength(key);
    if (size <= 0) return {};
    std::string value(std::size_t(size), '\0');
    if (VeFailed(sheet->GetString(key, value.data(), std::uint32_t(size)))) return {};
    value.resize(size_t(size) - 1);
    return value;
}

float PropertyFloat(IVeProperty* sheet, const char* key, float fallback) {
    const std::string text = PropertyText(sheet, key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when it converts nothing, so "x1" gives the fallback. "12abc"
    // gives 12.
    return end == text.c_str() ? fallback : value;
}

VeResult ReadMapSettings(IVeProperty* sheet, MapSettings* out) {
    // Only the section check happens before the reset, so on that failure *out is untouched. When
    // bsp is missing, *out has already been reset.
    if (!sheet || !out || VeFailed(sheet->SelectSection("appearance"))) return kVeFail;
    *out = MapSettings();
    out->bsp = PropertyText(sheet, "bsp");
    if (out->bsp.empty()) return kVeFail;
    for (int face = 0; face < kSkyFaceCount; ++face) out->sky[face] = PropertyText(sheet, kSkyKeys[face]);
    out->heightAdjust = PropertyFloat(sheet, "heightadjust", 0);
    const std::string fog = PropertyText(sheet, "fogcolour");
    int c[4] = {};
    // Exactly four integers are needed. "128 128 128" scans only three, so the fog stays absent at
    // {0, 0, 0, 255}. The clamp turns 300 into 255 and -5 into 0.
    if (std::sscanf(fog.c_str(), "%d %d %d %d", &c[0], &c[1], &c[2], &c[3]) == 4) {
        auto byte = [](int v) { return std::uint8_t(std::clamp(v, 0, 255)); };
        out->fogColour = {byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
        out->hasFogColour = true;
    }
    return kVeOk;
}

}  // namespace game
