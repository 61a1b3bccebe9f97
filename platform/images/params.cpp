// PortImageParams: integer keys to values (key 21 holds a pointer). The set
// makes images: key 2 and 3 the size, 4 the format, 1 an opaque tag, and
// with key 21 the caller's pixels, which the image wraps with the pitch of
// key 6.

#include "platform/images/params.h"

#include <map>
#include <new>

#include "framework/ref_counted.h"
#include "platform/images/object.h"

namespace port::images {

namespace {

class PortImageParams final : public RefCounted<IPortImageParams> {
public:
    // Only width and height are checked, and only for being negative. Unset keys and all other
    // keys pass.
    VeResult Validate() override {
        for (std::uint32_t key : {kImageKeyWidth, kImageKeyHeight}) {
            auto found = values_.find(key);
            if (found != values_.end() && found->second < 0) return kVeFail;
        }
        return kVeOk;
    }

    VeResult CreateImage(IPortImage** out) override {
        if (!out) return kVeFail;
        *out = nullptr;
        ImageShape shape;
        // Unset keys fall back to tag 0, size 0 and format 565, so an empty set makes an image
        // with no size and no pixels.
        shape.tag = Value(kImageKeyTag, 0);
        const std::intptr_t width = Value(kImageKeyWidth, 0), height = Value(kImageKeyHeight, 0);
        // Values are held as intptr_t and are narrowed to int32 only after this range check.
        if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX) return kVeFail;
        shape.width = std::int32_t(width);
        shape.height = std::int32_t(height);
        shape.format = std::uint32_t(Value(kImageKeyFormat, kImageFormat565));
        // The stored integer is reinterpreted as the caller's pixel address. Unset or 0 means the
        // image allocates its own pixels.
        shape.wrapped = reinterpret_cast<std::uint8_t*>(Value(kImageKeyPixels, 0));
        const std::intptr_t pitch = Value(kImageKeyPitch, 0);
        // A pitch outside 1 to INT32_MAX becomes 0, which makes Make use the row size.
        shape.pitch = pitch > 0 && pitch <= INT32_MAX ? std::int32_t(pitch) : 0;
        PortImage* image = nullptr;
        const VeResult result = PortImage::Make(shape, &image);
        *out = image;
        return result;
    }

    VeResult SetValue(std::uint32_t key, std::intptr_t value) override {
        // Setting a key again replaces its value.
        values_[key] = value;
        return kVeOk;
    }

    VeResult GetValue(std::uint32_t key, std::intptr_t* value) override {
        auto found = values_.find(key);
        // An unset key fails rather than returning a default. Callers such as WantedFormat rely on
        // this to fall back.
        if (!value || found == values_.end()) return kVeFail;
        *value = found->second;
        return kVeOk;
    }

private:
    std::intptr_t Value(std::uint32_t key, std::intptr_t fallback) const {
        auto found = values_.find(key);
        return found == values_.end() ? fallback : found->second;
    }

    std::map<std::uint32_t, std::intptr_t> values_;
};

}  // namespace

// Without memory the nothrow new yields null instead of throwing.
IPortImageParams* MakeImageParams() { return new (std::nothrow) PortImageParams; }

}  // namespace port::images
