// The image component (class ImageProc, "Vesta.Image Process.5.1"): every
// way the game turns a picture into pixels and moves pixels around.
//
//   - PortImageFactory (this file): made by the class table; loads picture
//     files and ".ini" descriptions (image_load, image_description), makes
//     parameter sets, packs colours, copies foreign images and draws images
//     onto the display (image_display);
//   - PortImage (image_object): width, height, one of the framework's pixel
//     formats (image_formats), owned or wrapped pixels; its copies, one to
//     one or scaled with a cache (image_copy, image_scaled_copy);
//   - PortImageParams (image_params): the keys an image is made from;
//   - side tables (image_side_tables): colour keys, source scales of
//     high-resolution pictures and the display transform of the menu image;
//   - StretchToImage (image_stretch): the browser's page backgrounds;
//   - the texture image reader (image_texture_reader): texture pictures by
//     base name along a search path, with a mask merged into alpha, for the
//     rendering layer;
//   - the JPEG decoder interface (image_jpeg): libjpeg 6's calling sequence
//     for the menu code, with its power-of-two down-scaling.
//
// Decoding (image_decode, image_stb, image_bmp) is stb_image's, and SDL2's
// for Windows bitmaps, with limits on picture size and decoder memory.
// Files are read whole through the framework's Storage or the game path
// resolver. The caches (scaled copies, the last stretch, the display
// texture, the JPEG states) live for the process. Everything runs on the
// game's main thread, without locks. Failures are result codes with "Image:"
// or "JPEG:" log lines.

#include <new>

#include "framework/memory.h"
#include "framework/not_ported.h"
#include "framework/ref_counted.h"
#include "platform/images/classes.h"
#include "platform/images/copy.h"
#include "platform/images/display.h"
#include "platform/images/formats.h"
#include "platform/images/load.h"
#include "platform/images/object.h"
#include "platform/images/params.h"

namespace port::images {

namespace {

constexpr char kSlotPrefix[] = "Image: factory";

class PortImageFactory final : public RefCounted<IPortImageFactory> {
public:
    PortImageFactory() { PortMemory::Instance().AddRef(); }
    ~PortImageFactory() override { PortMemory::Instance().Release(); }

    VeResult CopyForeignImage(IPortImage* source, IPortImage* destination) override {
        if (!source || !destination) return kVeFail;
        ImageView view;
        if (!LockView(source, view)) return kVeFail;
        ImageShape shape;
        shape.width = view.width;
        shape.height = view.height;
        shape.format = view.format;
        shape.pitch = view.pitch;
        shape.wrapped = view.pixels;
        PortImage* wrapper = nullptr;
        VeResult result = PortImage::Make(shape, &wrapper);
        if (result >= 0) {
            result = destination->CopyFrom(nullptr, wrapper, nullptr);
            wrapper->Release();
        }
        UnlockView(view);
        return result;
    }

    VeResult NotProvided10() override { return SlotNotPorted(kSlotPrefix, 4, kVeFail); }
    VeResult NotProvided14() override { return SlotNotPorted(kSlotPrefix, 5, kVeFail); }
    VeResult NotProvided18() override { return SlotNotPorted(kSlotPrefix, 6, kVeFail); }
    VeResult NotProvided1C() override { return SlotNotPorted(kSlotPrefix, 7, kVeFail); }
    VeResult NotProvided20() override { return SlotNotPorted(kSlotPrefix, 8, kVeFail); }
    VeResult NotProvided24() override { return SlotNotPorted(kSlotPrefix, 9, kVeFail); }
    VeResult NotProvided28() override { return SlotNotPorted(kSlotPrefix, 10, kVeFail); }

    VeResult CreateParams(IPortImageParams** out) override {
        if (!out) return kVeFail;
        *out = MakeImageParams();
        return *out ? kVeOk : kVeOutOfMemory;
    }

    VeResult NotProvided30() override { return SlotNotPorted(kSlotPrefix, 12, kVeFail); }

    VeResult ColourToPixel(std::uint32_t colour, std::uint32_t format, std::uint32_t* pixel) override {
        if (!pixel) return kVeFail;
        *pixel = port::images::ColourToPixel(colour, NormaliseFormat(format));
        return kVeOk;
    }

    VeResult DrawToDisplay(IPortImage* display, const VeRect* destination, IPortImage* image,
                           const VeRect* source) override {
        return DrawImageToDisplay(display, destination, image, source);
    }

    VeResult LoadImageFile(IVeStorage* fileSystem, const char* path, IPortImageParams* params,
                           IPortImage** out) override {
        return port::images::LoadImageFile(fileSystem, path, params, out);
    }

    VeResult NotProvided40() override { return SlotNotPorted(kSlotPrefix, 16, kVeFail); }
};

}  // namespace

}  // namespace port::images

VeResult CreateImageFactory(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    // The memory service counts the live components; without it the
    // component cannot be made.
    if (PortMemory::Instance().AddRef() == 0) return kVeOutOfMemory;
    auto* factory = new (std::nothrow) port::images::PortImageFactory;
    PortMemory::Instance().Release();
    if (!factory) return kVeOutOfMemory;
    *out = factory;
    return kVeOk;
}
