#pragma once
// The image component's interfaces (class ImageProc, interface id 15) in
// their fixed slot order, with the pixel-format codes and parameter keys
// they share. The drawing surface of the renderer component (RwSurface)
// offers the same nine image slots, so the factory's CopyForeignImage and
// DrawToDisplay accept one as an image.

#include <cstdint>

#include "framework/ive_storage.h"
#include "framework/unknown.h"

// A rectangle in pixels: origin and size.
struct VeRect {
    std::int32_t x, y, width, height;
};

// Pixel-format codes. The low byte is the bits per pixel; bit 0x80000 marks
// a format with alpha. 16 given as a format means 565; 24 means 888; any
// code not listed is stored as 8888 words.
enum VeImageFormat : std::uint32_t {
    kImageFormat565 = 0x40110,
    kImageFormat555 = 0x40210,
    kImageFormat1555 = 0xC0210,
    kImageFormat4444 = 0xC0310,
    kImageFormatLum8 = 0x20108,
    kImageFormat888 = 0x40118,
    kImageFormat8888 = 0xC0120,
};
inline constexpr std::uint32_t kImageFormatAlphaBit = 0x80000;

// Keys of parameter sets and image properties.
enum VeImageKey : std::uint32_t {
    kImageKeyTag = 1,        // an opaque integer, kept and reported
    kImageKeyWidth = 2,
    kImageKeyHeight = 3,
    kImageKeyFormat = 4,
    kImageKeyPitch = 6,      // bytes per row, with kImageKeyPixels only
    kImageKeyPixels = 21,    // the caller's pixels, which the image wraps
    kImageKeyColourKey = 32, // image property: the transparent pixel value
    kImageKeyRaster = 33,    // drawing surfaces: their rendering raster
};

struct IPortImage : IVeUnknown {
    virtual VeResult GetWidth(std::int32_t* width) = 0;
    virtual VeResult GetHeight(std::int32_t* height) = 0;
    virtual VeResult GetFormat(std::uint32_t* format) = 0;
    // The pixels (rows top first) and the bytes per row; without pixels the
    // pitch is -1 and the result kVeFail.
    virtual VeResult Lock(std::uint32_t mode, void** pixels, std::int32_t* pitch) = 0;
    virtual VeResult Unlock() = 0;
    // A rectangle (null: all) set to an 0xAARRGGBB colour.
    virtual VeResult Fill(const VeRect* rectangle, std::uint32_t colour) = 0;
    // Copies a rectangle of the source (null: all) into one of this image
    // (null: at the origin), scaling when the source is high-resolution or
    // this image has a display transform.
    virtual VeResult CopyFrom(const VeRect* destination, IPortImage* source, const VeRect* sourceRectangle) = 0;
    virtual VeResult SetProperty(std::uint32_t key, std::intptr_t value) = 0;
    virtual VeResult GetProperty(std::uint32_t key, std::intptr_t* value) = 0;
};

struct IPortImageParams : IVeUnknown {
    // Width and height, where given, must not be negative.
    virtual VeResult Validate() = 0;
    virtual VeResult CreateImage(IPortImage** out) = 0;
    virtual VeResult SetValue(std::uint32_t key, std::intptr_t value) = 0;
    // kVeFail when the key was never set.
    virtual VeResult GetValue(std::uint32_t key, std::intptr_t* value) = 0;
};

struct IPortImageFactory : IVeUnknown {
    // Copies the whole of any image-shaped object into the destination.
    virtual VeResult CopyForeignImage(IPortImage* source, IPortImage* destination) = 0;
    virtual VeResult NotProvided10() = 0;
    virtual VeResult NotProvided14() = 0;
    virtual VeResult NotProvided18() = 0;
    virtual VeResult NotProvided1C() = 0;
    virtual VeResult NotProvided20() = 0;
    virtual VeResult NotProvided24() = 0;
    virtual VeResult NotProvided28() = 0;
    virtual VeResult CreateParams(IPortImageParams** out) = 0;
    virtual VeResult NotProvided30() = 0;
    // Packs an 0xAARRGGBB colour into a pixel of the format.
    virtual VeResult ColourToPixel(std::uint32_t colour, std::uint32_t format, std::uint32_t* pixel) = 0;
    // Draws a rectangle of the image (null: all) into one of the display
    // (null: the same rectangle); the display's property 33 is its raster.
    virtual VeResult DrawToDisplay(IPortImage* display, const VeRect* destination, IPortImage* image,
                                   const VeRect* source) = 0;
    // Reads a picture file (or an ".ini" image description) into a new
    // image, in the format of the params' key 4 (default 565).
    virtual VeResult LoadImageFile(IVeStorage* fileSystem, const char* path, IPortImageParams* params,
                                   IPortImage** out) = 0;
    virtual VeResult NotProvided40() = 0;
};
