// LoadImageFile: a picture file read through the framework's file system
// into a new PortImage. Windows bitmaps go to SDL, ".ini" names an image
// description, anything else goes to stb_image; the picture is then packed
// into the format the parameters ask for (565 by default).

#include "platform/images/load.h"

#include <cctype>

#include "platform/images/formats.h"
#include "platform/images/object.h"
#include "startup/log.h"

namespace port::images {

namespace {

// Compares the last four characters without regard to case, so "MENU.INI" matches; names shorter
// than four characters return false before substr is reached.
bool EndsWithIni(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".ini";
}

// A missing key, a failing GetValue or a stored 0 all give 565; any other value is normalised
// first.
std::uint32_t WantedFormat(IPortImageParams* params) {
    std::intptr_t format = 0;
    if (params && params->GetValue(kImageKeyFormat, &format) >= 0 && format != 0)
        return NormaliseFormat(std::uint32_t(format));
    return kImageFormat565;
}

}  // namespace

VeResult LoadImageFile(IVeStorage* fileSystem, const char* path, IPortImageParams* params, IPortImage** out) {
    // Clearing *out first means every later failure leaves the caller with null.
    if (!out) return kVeFail;
    *out = nullptr;
    const std::string name = path ? path : "";
    IVeStream* stream = nullptr;
    // A null path stops the checks before OpenFile is called; the name used in the log is then
    // empty.
    if (!fileSystem || !path || fileSystem->OpenFile(path, kStorageRead, kStorageBinary, &stream) < 0 || !stream) {
        PortLog("Image: cannot open %s", name.c_str());
        return kVeFail;
    }
    std::vector<std::uint8_t> bytes;
    const bool read = ReadWholeStream(stream, bytes);
    // The stream is released as soon as the bytes are in memory, whether or not the read
    // succeeded.
    stream->Release();

    Picture picture;
    std::string reason;
    bool decoded = false;
    if (read) {
        const bool bitmap = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
        // The condition groups as (!bitmap && EndsWithIni), so a file starting "BM" always goes to
        // DecodePicture even when its name ends in ".ini".
        decoded = !bitmap && EndsWithIni(name) ? ReadImageDescription(fileSystem, name, bytes, picture)
                                               : DecodePicture(bytes, picture, reason);
    }
    if (!decoded) {
        PortLog("Image: %s: format not ported", name.c_str());
        return kVeFail;
    }

    const std::uint32_t format = WantedFormat(params);
    PortImage* image = MakeImage(picture.width, picture.height, format);
    // Any failure of MakeImage is reported as out of memory.
    if (!image) return kVeOutOfMemory;
    const int bytesPerPixel = image->bytesPerPixel();
    const std::uint8_t* in = picture.rgba.data();
    // The picture's rgba is read as 4 tightly packed bytes per pixel, while destination rows step
    // by the image's pitch.
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = image->pixels() + std::size_t(y) * std::size_t(image->pitch());
        for (int x = 0; x < picture.width; ++x, in += 4)
            StorePixel(row + std::size_t(x) * std::size_t(bytesPerPixel), bytesPerPixel,
                       PackPixel({in[0], in[1], in[2], in[3]}, format));
    }
    *out = image;
    return kVeOk;
}

}  // namespace port::images
