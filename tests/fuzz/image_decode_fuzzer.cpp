// Pictures from anywhere, through every decoder entry point: SDL's BMP
// reader and stb_image behind their limits, the TGA length check, the
// JPEG interface with a scale chosen by the last byte, and the image
// description's key lookup. None may crash, hang or exceed the limits, and
// a picture that decodes has exactly its size's pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ive_stream.h"
#include "platform/images/decode.h"
#include "platform/images/jpeg.h"
#include "platform/images/load.h"

namespace {

void CheckPicture(const port::images::Picture& picture) {
    if (!port::images::PictureSizeAllowed(picture.width, picture.height) ||
        picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        std::abort();
}

void DecodeAsJpeg(std::span<const std::uint8_t> bytes) {
    using namespace port::jpeg;
    IVeUnknown* made = nullptr;
    if (CreateMemoryStream(nullptr, &made) < 0) std::abort();
    auto* stream = static_cast<IVeStream*>(made);
    stream->Write(bytes.data(), std::uint32_t(bytes.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    ErrorManager errors;
    DecompressRecord record;
    record.err = StandardError(&errors);
    ClearError();
    CreateDecompress(&record, kLibraryVersion, sizeof record);
    StreamSource(&record, stream);
    stream->Release();
    if (ReadHeader(&record, true) == kHeaderOk) {
        record.scaleDenom = bytes.empty() ? 1 : 1 + bytes.back() % 8;
        if (StartDecompress(&record)) {
            std::vector<std::uint8_t> row(std::size_t(record.outputWidth) * std::size_t(record.outputComponents));
            std::uint8_t* rows[1] = {row.data()};
            std::uint32_t delivered = 0;
            while (ReadScanlines(&record, rows, 1) == 1) ++delivered;
            if (delivered != record.outputHeight) std::abort();
        }
    }
    FinishDecompress(&record);
    DestroyDecompress(&record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    port::images::Picture picture;
    std::string reason;
    if (port::images::DecodePicture(bytes, picture, reason)) CheckPicture(picture);
    if (port::images::DecodeBmp(bytes, picture, reason)) CheckPicture(picture);
    (void)port::images::TgaDataComplete(bytes);
    DecodeAsJpeg(bytes);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (port::images::DescriptionValue(text, "Image").size() > size) std::abort();
    return 0;
}
