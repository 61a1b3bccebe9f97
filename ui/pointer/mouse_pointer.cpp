// The mouse pointer the menus draw themselves (class MousePointer).
//
// Its look comes from a property file: section "Raster" names the image
// that holds every frame ("Image"), and the numbered sections "0", "1", ...
// (consecutive from 0) each give a frame's rectangle in that image, its hot
// spot, the frame that follows and how long it lasts. The image's top-left
// pixel is its transparent colour. The menus blit the pointer onto their
// page image each frame (SetTarget); a renderer (SetRenderer) draws it as a
// textured quad instead. The pointer holds its target or renderer, its
// image and the image's copy source with a reference each.

#include "ui/pointer/mouse_pointer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "startup/log.h"

namespace {

// Starting value of the pointer's flags; in this file only SetFlags changes it and only GetFlags
// reads it.
constexpr std::int32_t kInitialFlags = 100;
// Starting pointer position until SetPosition or Move changes it. Draw puts the current frame's
// hot spot here.
constexpr std::int32_t kInitialX = 320, kInitialY = 240;
// Colour given to all four corners of the quad that DrawQuad sends.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The new object gets its reference before the old one is released. Holding the object the slot
// already has therefore never drops it to zero in between. A null object only releases what the
// slot held and leaves it null.
template <class Interface>
void Hold(Interface*& slot, Interface* object) {
    if (object) object->AddRef();
    ReleaseObject(slot);
    slot = object;
}

// A key that is missing, longer than the 32-byte buffer allows, or not a decimal number reads as
// 0. For example, "NextTime" given as "abc" gives 0.
std::int32_t ReadFrameValue(IVeProperty* sheet, const char* key) {
    char text[32];
    int value = 0;
    if (VeFailed(sheet->GetString(key, text, sizeof(text))) || std::sscanf(text, "%d", &value) != 1) return 0;
    return value;
}

// Reads the selected section's eight keys in the field order of PointerFrame. The brace
// initializer depends on that order.
PointerFrame ReadFrame(IVeProperty* sheet) {
    return {ReadFrameValue(sheet, "OffsetX"),  ReadFrameValue(sheet, "OffsetY"),  ReadFrameValue(sheet, "Width"),
            ReadFrameValue(sheet, "Height"),   ReadFrameValue(sheet, "HotspotX"), ReadFrameValue(sheet, "HotspotY"),
            ReadFrameValue(sheet, "NextImage"), ReadFrameValue(sheet, "NextTime")};
}

// The pixel value of the image's top-left pixel, read by its size.
std::uint32_t TopLeftPixel(IPortImage* image) {
    std::uint32_t format = 0;
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    image->GetFormat(&format);
    if (VeFailed(image->Lock(1, &pixels, &pitch)) || !pixels) return 0;
    std::uint32_t value = 0;
    // The low byte of the format is used as bits per pixel. Sizes other than 8, 16 and 32 (24, for
    // instance) give 0, as a failed lock does. memcpy copies the pixel so its address need not be
    // aligned.
    switch (format & 0xFF) {
    case 8: value = *static_cast<const std::uint8_t*>(pixels); break;
    case 16: {
        std::uint16_t pixel;
        std::memcpy(&pixel, pixels, sizeof(pixel));
        value = pixel;
        break;
    }
    case 32: std::memcpy(&value, pixels, sizeof(value)); break;
    default: break;
    }
    image->Unlock();
    return value;
}

// Holds either a renderer or a target, never both: each setter drops the other. frames_ and image_
// are filled only by a Load that succeeds, and until then Draw does nothing.
class MousePointer final : public FrameworkObject<IVeMousePointer, kIidMousePointer> {
public:
    ~MousePointer() override {
        ReleaseObject(renderer_);
        ReleaseObject(target_);
        ReleaseObject(image_);
    }

    // Passing null here also drops the target, so the pointer then draws nowhere.
    VeResult SetRenderer(IVeRwRenderer* renderer) override {
        Hold(renderer_, renderer);
        ReleaseAndClear(target_);
        return kVeOk;
    }
    VeResult SetTarget(IPortImage* target) override {
        Hold(target_, target);
        ReleaseAndClear(renderer_);
        return kVeOk;
    }
    VeResult SetFlags(std::int32_t flags) override {
        flags_ = flags;
        return kVeOk;
    }
    std::int32_t GetFlags() override { return flags_; }
    VeResult SetPosition(std::int32_t x, std::int32_t y) override {
        x_ = x;
        y_ = y;
        return kVeOk;
    }
    VeResult Move(std::int32_t dx, std::int32_t dy) override {
        x_ += dx;
        y_ += dy;
        return kVeOk;
    }
    VeResult GetPosition(std::int32_t* x, std::int32_t* y) override {
        if (x) *x = x_;
        if (y) *y = y_;
        return kVeOk;
    }
    // The request is compared before clamping. Repeating the last request therefore does not
    // restart an animation that Advance has moved on. For example, after SetFrame(2) and an
    // Advance to frame 3, SetFrame(2) keeps frame 3. An out-of-range index such as 99 with four
    // frames is stored as 0. elapsed_ is not reset.
    VeResult SetFrame(std::int32_t index) override {
        if (index == requestedFrame_) return kVeOk;
        if (index < 0 || index >= std::int32_t(frames_.size())) index = 0;
        currentFrame_ = requestedFrame_ = index;
        return kVeOk;
    }
    std::int32_t GetFrame() override { return currentFrame_; }
    VeResult Load(const char* path, IPortImageParams* params) override;
    // Time builds up until it is strictly greater than the frame's NextTime. The step then throws
    // away any leftover time, so one call moves at most one frame. For example, with NextTime 100,
    // Advance(60) twice makes 120 > 100 and moves to NextImage. A NextImage outside the table
    // moves to frame 0.
    VeResult Advance(std::int32_t time) override {
        if (frames_.empty()) return kVeOk;
        elapsed_ += time;
        const PointerFrame& frame = frames_[size_t(currentFrame_)];
        if (elapsed_ > frame.nextTime) {
            elapsed_ = 0;
            currentFrame_ = frame.nextImage >= 0 && frame.nextImage < std::int32_t(frames_.size()) ? frame.nextImage : 0;
        }
        return kVeOk;
    }
    VeResult Draw() override;

private:
    VeResult LoadImage(IVeStorage* storage, const char* imagePath, IPortImageParams* params);
    VeResult DrawQuad(const VeRect& destination, const VeRect& source);

    // Each pointer here holds one reference, released in the destructor or when replaced.
    IVeRwRenderer* renderer_ = nullptr;
    IPortImage* target_ = nullptr;
    IPortImage* image_ = nullptr;
    std::int32_t flags_ = kInitialFlags;
    std::int32_t x_ = kInitialX, y_ = kInitialY;
    // currentFrame_ is the frame drawn. requestedFrame_ is the last SetFrame index after clamping,
    // and Advance leaves it unchanged.
    std::int32_t currentFrame_ = 0, requestedFrame_ = 0;
    // Time spent in the current frame, in NextTime units.
    std::int32_t elapsed_ = 0;
    // Index is the section number. Empty until a Load succeeds.
    std::vector<PointerFrame> frames_;
};

// The sheet is parsed before anything changes. Once it parses, the old frames and image are
// dropped and the counters reset, even if the frames or the image then fail. That leaves an empty
// pointer, which Draw skips.
VeResult MousePointer::Load(const char* path, IPortImageParams* params) {
    if (!path) return kVeFail;
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    IVeStream* stream = nullptr;
    // A missing storage or property object fails without opening the file.
    VeResult result = (storage && sheet) ? storage->OpenFile(path, kStorageRead, kStorageText, &stream) : kVeFail;
    if (!VeFailed(result)) {
        result = sheet->Load(stream);
        stream->Release();
    }
    if (!VeFailed(result)) {
        frames_.clear();
        ReleaseAndClear(image_);
        currentFrame_ = requestedFrame_ = 0;
        elapsed_ = 0;
        std::vector<PointerFrame> frames;
        // Sections are read from "0" upward until the first missing one. So "0", "1", "3" gives
        // two frames.
        for (int number = 0;; ++number) {
            char section[16];
            std::snprintf(section, sizeof(section), "%d", number);
            if (VeFailed(sheet->SelectSection(section))) break;
            frames.push_back(ReadFrame(sheet));
        }
        char imagePath[256] = "";
        if (frames.empty()) {
            result = kVeFail;
        } else if (VeFailed(sheet->SelectSection("Raster")) ||
                   VeFailed(sheet->GetString("Image", imagePath, sizeof(imagePath)))) {
            result = kVeFail;
        } else {
            result = LoadImage(storage, imagePath, params);
        }
        // New frames are kept only with their image, so Draw never sees frames without an image.
        if (!VeFailed(result)) frames_ = std::move(frames);
    }
    // The stream was released right after parsing. The sheet and storage are released on every
    // path.
    ReleaseObject(sheet);
    ReleaseObject(storage);
    return result;
}

// The decoded picture is copied into a new image made from the caller's parameter set at the
// picture's size, so the pointer image takes the parameter set's format.
VeResult MousePointer::LoadImage(IVeStorage* storage, const char* imagePath, IPortImageParams* params) {
    if (!params) return kVeFail;
    IPortImageFactory* factory = CreateInstanceAs<IPortImageFactory>(kClassImageProc, kIidImageProc);
    if (!factory) return kVeFail;
    IPortImage* picture = nullptr;
    IPortImage* raster = nullptr;
    VeResult result = factory->LoadImageFile(storage, imagePath, params, &picture);
    std::int32_t width = 0, height = 0;
    if (!VeFailed(result)) {
        picture->GetWidth(&width);
        picture->GetHeight(&height);
        // These width and height stay set in the caller's parameter set after the call.
        params->SetValue(kImageKeyWidth, width);
        params->SetValue(kImageKeyHeight, height);
        result = params->CreateImage(&raster);
    }
    if (!VeFailed(result)) result = raster->CopyFrom(nullptr, picture, nullptr);
    if (!VeFailed(result)) {
        // The key is read from the converted raster, not the picture, so it is in the raster's own
        // pixel format.
        raster->SetProperty(kImageKeyColourKey, std::intptr_t(TopLeftPixel(raster)));
        Hold(image_, raster);
    }
    // Hold has added image_'s reference, so the local references are dropped on every path.
    ReleaseObject(raster);
    ReleaseObject(picture);
    factory->Release();
    return result;
}

// The hot spot is subtracted. For example, at (320, 240) with hot spot (4, 2), the frame's
// top-left lands at (316, 238). A target takes precedence over a renderer.
VeResult MousePointer::Draw() {
    if (frames_.empty() || !image_) return kVeOk;
    const PointerFrame& frame = frames_[size_t(currentFrame_)];
    VeRect source{frame.offsetX, frame.offsetY, frame.width, frame.height};
    VeRect destination{x_ - frame.hotspotX, y_ - frame.hotspotY, frame.width, frame.height};
    if (target_) {
        std::int32_t width = 0, height = 0;
        target_->GetWidth(&width);
        target_->GetHeight(&height);
        // Only the blit is clipped. The quad path hands the unclipped rectangle to the renderer.
        if (!ClipPointerBlit(&destination, &source, width, height)) return kVeOk;
        return target_->CopyFrom(&destination, image_, &source);
    }
    if (renderer_) return DrawQuad(destination, source);
    return kVeOk;
}

VeResult MousePointer::DrawQuad(const VeRect& destination, const VeRect& source) {
    // If the update cannot begin, nothing is drawn and success is returned.
    if (VeFailed(renderer_->BeginUpdate())) return kVeOk;
    std::int32_t imageWidth = 1, imageHeight = 1;
    image_->GetWidth(&imageWidth);
    image_->GetHeight(&imageHeight);
    // Texel positions are scaled to 0..1. For example, in a 64-wide image, source x 16 and width
    // 16 give u 0.25 to 0.5.
    const float uScale = imageWidth > 0 ? 1.0f / float(imageWidth) : 0.0f;
    const float vScale = imageHeight > 0 ? 1.0f / float(imageHeight) : 0.0f;
    const float left = float(destination.x), top = float(destination.y);
    const float right = left + float(destination.width), bottom = top + float(destination.height);
    const float u0 = float(source.x) * uScale, v0 = float(source.y) * vScale;
    const float u1 = float(source.x + source.width) * uScale, v1 = float(source.y + source.height) * vScale;
    // Corners go top-left, top-right, bottom-right, bottom-left. As a fan of four vertices they
    // make two triangles.
    const gfx::Im2DVertex fan[4] = {
        {left, top, 0, 1, kWhite, 0, u0, v0},
        {right, top, 0, 1, kWhite, 0, u1, v0},
        {right, bottom, 0, 1, kWhite, 0, u1, v1},
        {left, bottom, 0, 1, kWhite, 0, u0, v1},
    };
    // Depth test and write are saved, turned off for the quad so scene depth cannot hide the
    // pointer, and restored afterwards.
    std::intptr_t zTest = 0, zWrite = 0;
    renderer_->GetRenderState(kRendererZTest, &zTest);
    renderer_->GetRenderState(kRendererZWrite, &zWrite);
    renderer_->SetRenderState(kRendererTexture, reinterpret_cast<std::intptr_t>(image_));
    renderer_->SetRenderState(kRendererZTest, 0);
    renderer_->SetRenderState(kRendererZWrite, 0);
    const VeResult drawn = renderer_->Draw(kRendererTriangleFan, fan, 4);
    renderer_->SetRenderState(kRendererZTest, zTest);
    renderer_->SetRenderState(kRendererZWrite, zWrite);
    renderer_->EndUpdate();
    return drawn;
}

}  // namespace

// Rejects a blit wholly off the target. It then trims a left or top overhang by moving the source
// origin, and a right or bottom overhang by width. For example, destination x -5 with width 16
// becomes x 0 with width 11 and source x + 5. At x 630 on a 640-wide target, width 16 becomes 10.
// The source width is set to the destination width, which assumes equal sizes, as Draw passes.
bool ClipPointerBlit(VeRect* destination, VeRect* source, std::int32_t targetWidth, std::int32_t targetHeight) {
    if (destination->x >= targetWidth || destination->y >= targetHeight ||
        destination->x + destination->width <= 0 || destination->y + destination->height <= 0)
        return false;
    if (destination->x < 0) {
        source->x -= destination->x;
        source->width += destination->x;
        destination->width += destination->x;
        destination->x = 0;
    }
    if (destination->y < 0) {
        source->y -= destination->y;
        source->height += destination->y;
        destination->height += destination->y;
        destination->y = 0;
    }
    if (destination->x + destination->width > targetWidth) {
        destination->width = targetWidth - destination->x;
        source->width = destination->width;
    }
    if (destination->y + destination->height > targetHeight) {
        destination->height = targetHeight - destination->y;
        source->height = destination->height;
    }
    return destination->width > 0 && destination->height > 0;
}

// Logs the new object's address only when creation succeeds.
VeResult CreateMousePointer(IVeUnknown* outer, IVeUnknown** out) {
    VeResult result = CreateFrameworkObject<MousePointer>(outer, out);
    if (!VeFailed(result)) PortLog("VeMousePointer_Create: %p", static_cast<void*>(*out));
    return result;
}
