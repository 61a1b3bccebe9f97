// The JPEG decoder interface as the menu code calls it: header, scaled
// start, scanlines in pieces, and its failures with the error flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/images/jpeg.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/images/image_test_support.h"

namespace {

using namespace port::jpeg;
using fixtures::RgbaPicture;
using image_testing::Held;

IVeStream* StreamWith(const std::string& bytes) {
    IVeUnknown* made = nullptr;
    EXPECT_EQ(CreateMemoryStream(nullptr, &made), kVeOk);
    // The stream is written and then rewound to the start, so the decoder reads from the first
    // byte; the caller owns it.
    auto* stream = static_cast<IVeStream*>(made);
    stream->Write(bytes.data(), std::uint32_t(bytes.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    return stream;
}

struct Decoded {
    std::uint32_t width = 0, height = 0;
    int components = 0;
    std::vector<std::uint8_t> pixels;
};

// The calling sequence of the menu code, rows fetched `step` at a time.
Decoded Decode(const std::string& jpeg, std::uint32_t denominator, std::uint32_t step = 7) {
    ErrorManager errors;
    DecompressRecord record;
    // The error manager is set before CreateDecompress, which keeps record.err, as the failure
    // test checks.
    record.err = StandardError(&errors);
    // Resets the shared error flag, so the check at the end covers only this decode.
    ClearError();
    CreateDecompress(&record, kLibraryVersion, sizeof record);
    Held<IVeStream> stream(StreamWith(jpeg));
    StreamSource(&record, stream.get());
    EXPECT_EQ(ReadHeader(&record, true), kHeaderOk);
    // Set after the header is read and before the start, whose output size follows it.
    record.scaleDenom = denominator;
    EXPECT_TRUE(StartDecompress(&record));
    Decoded out{record.outputWidth, record.outputHeight, record.outputComponents, {}};
    const std::size_t rowBytes = std::size_t(out.width) * std::size_t(out.components);
    out.pixels.resize(rowBytes * out.height);
    while (record.outputScanline < record.outputHeight) {
        std::vector<std::uint8_t*> rows;
        // Only the rows still remaining are filled, but the array always holds step pointers;
        // those past the end repeat the last row. At height 480 and step 7, the call at scanline
        // 476 gets rows 476 to 479 and then 479 twice more.
        for (std::uint32_t i = 0; i < step; ++i)
            rows.push_back(&out.pixels[std::min<std::size_t>(record.outputScanline + i, out.height - 1) * rowBytes]);
        const std::uint32_t before = record.outputScanline;
        const std::uint32_t got = ReadScanlines(&record, rows.data(), step);
        // Each call must return exactly min(step, remaining rows), never a short read.
        EXPECT_EQ(got, std::min(step, out.height - before));
        if (got == 0) break;
    }
    std::uint8_t* row = out.pixels.data();
    // A read after the last row returns 0 and, by the final flag check, raises no error.
    EXPECT_EQ(ReadScanlines(&record, &row, 1), 0u) << "nothing after the last row";
    FinishDecompress(&record);
    DestroyDecompress(&record);
    EXPECT_FALSE(ErrorRaised());
    return out;
}

TEST(JpegInterface, ScalesDownByPowersOfTwo) {
    const std::string jpeg = fixtures::MakeJpeg(fixtures::TestPattern(640, 480));
    const Decoded full = Decode(jpeg, 1);
    EXPECT_EQ(full.width, 640u);
    EXPECT_EQ(full.height, 480u);
    EXPECT_EQ(full.components, 3);
    struct Case {
        std::uint32_t denominator, width, height, factor;
    };
    // Denominators that are not powers of two come out like the next power of two below: 3 scales
    // as 2, and 12 as 8, the largest factor.
    const Case cases[] = {{2, 320, 240, 2}, {3, 320, 240, 2}, {4, 160, 120, 4}, {8, 80, 60, 8}, {12, 80, 60, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.denominator);
        const Decoded scaled = Decode(jpeg, c.denominator);
        EXPECT_EQ(scaled.width, c.width);
        EXPECT_EQ(scaled.height, c.height);
        // Output pixel (5, 3), green: the integer mean of its block.
        unsigned sum = 0;
        // At factor 2, output pixel (5, 3) covers x 10 to 11 and y 6 to 7 of the full decode, and
        // its green must equal the truncated mean of those 4 values.
        for (std::uint32_t y = 3 * c.factor; y < 4 * c.factor; ++y)
            for (std::uint32_t x = 5 * c.factor; x < 6 * c.factor; ++x) sum += full.pixels[(y * 640 + x) * 3 + 1];
        EXPECT_EQ(scaled.pixels[(3 * c.width + 5) * 3 + 1], sum / (c.factor * c.factor));
    }
}

TEST(JpegInterface, EdgeBlocksAverageThePixelsTheyHave) {
    // 100 x 20 at 1/8: 13 x 3, the last block 4 x 4 pixels.
    RgbaPicture picture = fixtures::Plain(100, 20, 90, 90, 90);
    // Sets the red channel of the bottom-right 4 x 4 corner, the only real pixels of the last 8 x
    // 8 block.
    for (int y = 16; y < 20; ++y)
        for (int x = 96; x < 100; ++x) picture.rgba[(std::size_t(y) * 100 + std::size_t(x)) * 4] = 250;
    const Decoded scaled = Decode(fixtures::MakeJpeg(picture, 100), 8, 2);
    EXPECT_EQ(scaled.width, 13u);
    EXPECT_EQ(scaled.height, 3u);
    // Checks red at output (12, 2), the corner block; the tolerance of 8 allows for compression.
    EXPECT_NEAR(scaled.pixels[(2 * 13 + 12) * 3], 250, 8) << "not diluted by pixels outside the picture";
}

TEST(JpegInterface, AGreyPictureHasOneComponent) {
    if (!fixtures::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert makes the grey JPEG";
    fixtures::TempFolder folder;
    const std::string path = (folder.path() / "grey.jpg").string();
    ASSERT_TRUE(fixtures::RunTool("convert", {"-size", "16x8", "gradient:", "-colorspace", "Gray", path}));
    const Decoded grey = Decode(fixtures::ReadFile(path), 2);
    EXPECT_EQ(grey.components, 1);
    // 16 x 8 at 1/2 is 8 x 4, one byte a pixel, 32 bytes.
    EXPECT_EQ(grey.pixels.size(), 8u * 4u);
}

TEST(JpegInterface, FailuresLogRaiseTheFlagAndCallTheHandler) {
    // Static because the handler is a lambda without captures, stored as a function pointer, and
    // so cannot capture a counter.
    static int handled = 0;
    ErrorManager errors;
    errors.errorExit = [](DecompressRecord*) { ++handled; };
    DecompressRecord record;
    // A custom manager in place of StandardError, so every failure reaches errorExit.
    record.err = &errors;
    struct Step {
        const char* line;
        void (*run)(DecompressRecord* record);
    };
    // Each step causes one failure, which must log exactly its line, raise the flag and call the
    // handler once.
    const Step steps[] = {
        {"JPEG: start without header", [](DecompressRecord* r) { StartDecompress(r); }},
        {"JPEG: no decompressor or stream", [](DecompressRecord* r) { StreamSource(r, nullptr); }},
        {"JPEG: not a JPEG file", [](DecompressRecord* r) {
             Held<IVeStream> stream(StreamWith("GIF? no, plain text"));
             StreamSource(r, stream.get());
             EXPECT_EQ(ReadHeader(r, true), 0);
         }},
        {"JPEG: scanlines read before start", [](DecompressRecord* r) {
             std::uint8_t* row = nullptr;
             EXPECT_EQ(ReadScanlines(r, &row, 1), 0u);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        CreateDecompress(&record, kLibraryVersion, sizeof record);
        EXPECT_EQ(record.err, &errors) << "the handler is kept";
        ClearError();
        handled = 0;
        LogCapture log;
        step.run(&record);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{step.line});
        EXPECT_TRUE(ErrorRaised());
        EXPECT_EQ(handled, 1);
        DestroyDecompress(&record);
    }

    // A caller built against another record would be written past its end.
    ClearError();
    // imageWidth is a marker: neither a different version nor a larger record size may touch the
    // record, but both raise the flag.
    record.imageWidth = 77;
    CreateDecompress(&record, 61, sizeof record);
    CreateDecompress(&record, kLibraryVersion, sizeof record + 8);
    EXPECT_TRUE(ErrorRaised());
    EXPECT_EQ(record.imageWidth, 77u) << "left alone";
}

}  // namespace
