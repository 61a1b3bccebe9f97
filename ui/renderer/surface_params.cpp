// RwSurfaceParams: the keys a drawing surface is made from. Flags hold 0 or
// 1, or 2 (unset) after Reset; validation fills the defaults a surface type
// needs, and any change asks for a new validation.

#include <algorithm>

#include "framework/framework_object.h"
#include "ui/renderer/surface.h"

namespace ui {

namespace {

// Marks a flag cleared by Reset. SetValue stores only 0 or 1, so 2 can mean only "never set". A
// newly constructed object holds 0 in every flag, not this value.
constexpr std::uint8_t kUnset = 2;
// Upper bound on texture and kSurfacePlain2 sides, applied after the zero defaults.
constexpr std::int32_t kLargestTexture = 2048;

// Decides how SetValue narrows the incoming value before storing it.
enum class Width { kByte, kInt, kFlag, kIgnored };
struct KeyRule {
    std::uint32_t key;
    Width width;
};
// The only keys SetValue, GetValue and Reset accept. RuleOf scans it linearly, and any key not
// listed fails.
constexpr KeyRule kKeys[] = {
    {kSurfaceType, Width::kByte},  {kSurfaceWidth, Width::kInt},        {kSurfaceHeight, Width::kInt},
    {kSurfaceFormat, Width::kInt}, {kSurfaceKey5, Width::kByte},        {kSurfaceKey6, Width::kInt},
    {kSurfaceKey7, Width::kByte},  {kSurfaceKey8, Width::kFlag},        {kSurfaceDepthRaster, Width::kFlag},
    {kSurfaceKey12, Width::kByte}, {kSurfaceKey13, Width::kFlag},       {kSurfaceFallbackOrder, Width::kByte},
    {kSurfaceKey17, Width::kFlag}, {kSurfaceKey18, Width::kFlag},       {kSurfaceExactSize, Width::kFlag},
    {kSurfaceIgnored, Width::kIgnored},
};

const KeyRule* RuleOf(std::uint32_t key) {
    for (const KeyRule& rule : kKeys)
        if (rule.key == key) return &rule;
    return nullptr;
}

class SurfaceParams final : public FrameworkObject<IVeRwSurfaceParams, kIidRwSurfaceParams> {
public:
    // Every other key starts at zero, so Validate fills the rest of the defaults.
    SurfaceParams() {
        values_[kSurfaceWidth] = 128;
        values_[kSurfaceHeight] = 128;
    }

    // Zero-valued keys get defaults, for example type 0 becomes a texture with format 1555. Flags
    // are filled only when they hold kUnset. For a texture, width 0 becomes 128 and width 5000 is
    // clamped to 2048.
    VeResult Validate() override {
        // A nonzero key 6 fails before any default is written.
        if (values_[kSurfaceKey6] != 0) return kVeFail;
        std::int64_t& type = values_[kSurfaceType];
        std::int64_t &width = values_[kSurfaceWidth], &height = values_[kSurfaceHeight];
        if (type == 0) type = kSurfaceTexture;
        if (values_[kSurfaceFormat] == 0) values_[kSurfaceFormat] = kImageFormat1555;
        if (values_[kSurfaceKey5] == 0) values_[kSurfaceKey5] = 2;
        constexpr struct { std::uint32_t key; std::int64_t value; } kFlagDefaults[] = {
            {kSurfaceExactSize, 0}, {kSurfaceKey17, 1}, {kSurfaceKey18, 0}};
        for (const auto& flag : kFlagDefaults)
            if (values_[flag.key] == kUnset) values_[flag.key] = flag.value;
        switch (type) {
            case kSurfaceTexture:
            case kSurfacePlain2:
                if (width == 0) width = 128;
                if (height == 0) height = 128;
                width = std::min<std::int64_t>(width, kLargestTexture);
                height = std::min<std::int64_t>(height, kLargestTexture);
                break;
            case kSurfaceCamera:
            case kSurfacePlain: break;
            case kSurfaceNeverMade:
                // If either side is zero, both are replaced, giving 256 by 1.
                if (width == 0 || height == 0) width = 256, height = 1;
                values_[kSurfaceKey5] = 2;
                break;
            // An unknown type fails and leaves validated_ false, so the next CreateSurface
            // validates again.
            default: return kVeFail;
        }
        validated_ = true;
        return kVeOk;
    }

    // Validates only when a change has happened since the last successful Validate. It then
    // narrows the stored values into a request. A flag counts as on only when it holds exactly 1,
    // so kUnset reads as off.
    VeResult CreateSurface(IPortImage** out) override {
        if (!out) return kVeFail;
        *out = nullptr;
        if (!validated_) {
            if (VeResult result = Validate(); result < 0) return result;
        }
        SurfaceRequest request;
        request.type = std::uint8_t(values_[kSurfaceType]);
        request.width = std::int32_t(values_[kSurfaceWidth]);
        request.height = std::int32_t(values_[kSurfaceHeight]);
        request.format = std::uint32_t(values_[kSurfaceFormat]);
        request.depthRaster = values_[kSurfaceDepthRaster] == 1;
        request.fallbackOrder = std::uint8_t(values_[kSurfaceFallbackOrder]);
        request.exactSize = values_[kSurfaceExactSize] == 1;
        return MakeSurface(request, out);
    }

    // Byte keys keep the low 8 bits, so 0x1FF stores 0xFF. Int keys keep 32 bits. Flags become 0
    // or 1. The ignored key stores nothing, yet it still clears validated_.
    VeResult SetValue(std::uint32_t key, std::intptr_t value) override {
        const KeyRule* rule = RuleOf(key);
        if (!rule) return kVeFail;
        switch (rule->width) {
            case Width::kByte: values_[key] = std::uint8_t(value); break;
            case Width::kInt: values_[key] = std::int32_t(value); break;
            case Width::kFlag: values_[key] = value != 0; break;
            case Width::kIgnored: break;
        }
        validated_ = false;
        return kVeOk;
    }

    // Leaves *value untouched when the key reads as unset: kUnset for flags, zero for other keys.
    // The fallback order is always written, because 0 is a real order. The ignored key is never
    // written.
    VeResult GetValue(std::uint32_t key, std::intptr_t* value) override {
        const KeyRule* rule = RuleOf(key);
        if (!rule || !value) return kVeFail;
        const std::int64_t stored = values_[key];
        bool set = false;
        if (key == kSurfaceFallbackOrder) set = true;
        else if (rule->width == Width::kFlag) set = stored != kUnset;
        else if (rule->width != Width::kIgnored) set = stored != 0;
        if (set) *value = std::intptr_t(stored);
        return kVeOk;
    }

    VeResult Reset() override {
        // This also zeroes width and height, so a texture validated afterwards is 128 by 128
        // again.
        for (const KeyRule& rule : kKeys) values_[rule.key] = rule.width == Width::kFlag ? kUnset : 0;
        validated_ = false;
        return kVeOk;
    }

    VeResult Slot6() override { return kVeOk; }

private:
    // Indexed directly by the key number.
    std::int64_t values_[kSurfaceIgnored + 1] = {};
    bool validated_ = false;
};

}  // namespace

VeResult MakeSurfaceParams(IVeRwSurfaceParams** out) {
    IVeUnknown* made = nullptr;
    const VeResult result = CreateFrameworkObject<SurfaceParams>(nullptr, &made);
    *out = static_cast<IVeRwSurfaceParams*>(static_cast<SurfaceParams*>(made));
    return result;
}

}  // namespace ui
