// Image descriptions: small text files that put a picture together from
// two Windows bitmaps, the picture and a mask whose black pixels mark what
// is transparent.

#include <algorithm>
#include <cctype>

#include "platform/images/load.h"

namespace port::images {

namespace {

// Reads image-description text and puts its picture together. DescriptionValue scans the text line
// by line for "key=value" and returns the first value whose key matches. ReadImageDescription
// takes the Image and Mask values as paths relative to the description's own folder, reads each
// bitmap through the storage stream and DecodeBmp, and zeroes every RGBA byte of the picture where
// the mask pixel's red, green and blue are all 0. A missing, unreadable or differently sized mask
// leaves the picture unmasked but still counts as success.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Only spaces are trimmed, not tabs.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The stream is released before decoding, whether or not the read succeeded.
bool ReadBitmap(IVeStorage* fileSystem, const std::string& path, Picture& picture) {
    IVeStream* stream = nullptr;
    if (fileSystem->OpenFile(path.c_str(), kStorageRead, kStorageBinary, &stream) < 0 || !stream) return false;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadWholeStream(stream, bytes);
    stream->Release();
    std::string reason;
    return read && DecodeBmp(bytes, picture, reason);
}

}  // namespace

std::string DescriptionValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        // With no line break left, npos is clamped to the text's size, so the rest of the text is
        // the last line.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        // The clamp keeps an unterminated last line from removing past the end. With "\r\n"
        // endings each "\n" is read as an empty line, which has no '=' and is skipped.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The key is compared without case after trimming only its right side, so spaces before a
        // key keep it from matching; the value is trimmed on both sides.
        if (SameText(TrimRight(line.substr(0, equals)), key))
            return std::string(TrimRight(TrimLeft(line.substr(equals + 1))));
    }
    return {};
}

bool ReadImageDescription(IVeStorage* fileSystem, const std::string& path, std::span<const std::uint8_t> bytes,
                          Picture& picture) {
    if (!fileSystem) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::size_t slash = path.find_last_of("/\\");
    // The folder keeps its separator: "menu/back.ini" gives "menu/", so "Image=a.bmp" reads
    // "menu/a.bmp".
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string image = DescriptionValue(text, "Image"), mask = DescriptionValue(text, "Mask");
    if (image.empty() || !ReadBitmap(fileSystem, folder + image, picture)) return false;

    Picture maskPicture;
    // A missing or unreadable mask still gives success, with the picture left opaque as decoded.
    if (mask.empty() || !ReadBitmap(fileSystem, folder + mask, maskPicture)) return true;
    if (maskPicture.width != picture.width || maskPicture.height != picture.height) return true;
    // Both pictures came from DecodeBmp at the same size, so their RGBA arrays line up four bytes
    // a pixel; the mask's alpha is ignored.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const std::uint8_t* m = &maskPicture.rgba[i];
        if (m[0] == 0 && m[1] == 0 && m[2] == 0) std::fill_n(&picture.rgba[i], 4, std::uint8_t(0));
    }
    return true;
}

}  // namespace port::images
