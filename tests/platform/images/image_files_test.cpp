// Image files: LoadImageFile through the framework's Storage, ".ini" image
// descriptions, damaged and lying files, pictures made by ImageMagick, and
// the texture image reader's search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ive_storage.h"
#include "platform/images/formats.h"
#include "platform/images/texture_reader.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/images/image_test_support.h"

namespace {

using namespace image_testing;
using fixtures::RgbaPicture;

// Packs RGBA bytes into the 0xAARRGGBB form GetPixel returns; bytes {10, 20, 30, 255} give
// 0xFF0A141E, the colour the description test expects.
std::uint32_t Argb(const std::uint8_t* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

// Files in a fresh working folder, read through Storage as the game does.
class ImageFilesTest : public ::testing::Test {
protected:
    // working_ is built from folder_.path(), which works only because folder_ is declared first.
    ImageFilesTest() : working_(folder_.path()) {
        IVeUnknown* made = nullptr;
        EXPECT_EQ(CreateStorage(nullptr, &made), kVeOk);
        storage_.object = static_cast<IVeStorage*>(made);
    }

    void Write(const std::string& name, const std::string& bytes) { folder_.Write(name, bytes); }

    // The file read into an image of the format (0: no parameters).
    IPortImage* Load(const std::string& name, std::uint32_t format = 0) {
        // With format 0 params stays null, and LoadImageFile gets no parameters at all.
        Held<IPortImageParams> params;
        if (format) {
            Factory()->CreateParams(params.out());
            params->SetValue(kImageKeyFormat, std::intptr_t(format));
        }
        IPortImage* image = nullptr;
        // The result is ignored: on failure image stays null, and the caller wraps whatever comes
        // back in a Held.
        Factory()->LoadImageFile(storage_.get(), name.c_str(), params.get(), &image);
        return image;
    }

    // Every pixel of an 8888 image equals the picture's, within a tolerance.
    static void ExpectPixels(IPortImage* image, const RgbaPicture& expected, int tolerance, const std::string& what) {
        ASSERT_NE(image, nullptr) << what;
        std::int32_t width = 0, height = 0;
        image->GetWidth(&width);
        image->GetHeight(&height);
        ASSERT_EQ(width, expected.width) << what;
        ASSERT_EQ(height, expected.height) << what;
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t got = GetPixel(image, x, y), want = Argb(expected.At(x, y));
                // Shifts 0, 8, 16 and 24 pick out the four channels of the packed pixel.
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, tolerance) << what;
    }

    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_;
    Held<IVeStorage> storage_;
};

TEST_F(ImageFilesTest, PicturesArePackedInTheAskedFormat) {
    RgbaPicture picture = fixtures::TestPattern(5, 3);
    // Byte 3 is the alpha of pixel (0, 0); making it half transparent gives the PNG an alpha
    // channel.
    picture.rgba[3] = 0x80;
    Write("pattern.png", fixtures::MakePng(picture));
    Write("pattern.bmp", fixtures::MakeBmp24(picture));
    // No parameters and format 16 both come back as 0x40110, and pixel (4, 2) matches the
    // picture's colour run through ColourToPixel for that format.
    for (const std::uint32_t format : {0u, 16u}) {
        Held<IPortImage> image(Load("pattern.png", format));
        ASSERT_NE(image.get(), nullptr);
        std::uint32_t code = 0;
        image->GetFormat(&code);
        EXPECT_EQ(code, 0x40110u) << "format " << format;
        EXPECT_EQ(GetPixel(image.get(), 4, 2), port::images::ColourToPixel(Argb(picture.At(4, 2)), 0x40110));
    }
    Held<IPortImage> wide(Load("pattern.png", 0xC0120));
    // With 0xC0120 the PNG's pixels, including the alpha of 0x80, must match exactly.
    ExpectPixels(wide.get(), picture, 0, "PNG, alpha kept");
    Held<IPortImage> bitmap(Load("pattern.bmp", 0xC0120));
    // A 24-bit BMP keeps no alpha, so the expected pixel (0, 0) goes back to opaque before the
    // comparison.
    picture.rgba[3] = 0xFF;
    ExpectPixels(bitmap.get(), picture, 0, "24-bit BMP");
}

TEST_F(ImageFilesTest, ImageDescriptionsPutAPictureAndItsMaskTogether) {
    const RgbaPicture picture = fixtures::Plain(2, 2, 10, 20, 30);
    Write("pics/logo.bmp", fixtures::MakeBmp24(picture));
    RgbaPicture oneBlack = fixtures::Plain(2, 2, 255, 255, 255);
    // Bytes 4 to 6 are the colour of pixel (1, 0), so the mask is white except for that one black
    // pixel.
    std::fill_n(oneBlack.rgba.begin() + 4, 3, std::uint8_t(0));  // pixel (1, 0)
    Write("pics/white.bmp", fixtures::MakeBmp24(fixtures::Plain(2, 2, 255, 255, 255)));
    Write("pics/one_black.bmp", fixtures::MakeBmp24(oneBlack));
    Write("pics/small.bmp", fixtures::MakeBmp24(fixtures::Plain(1, 1, 0, 0, 0)));
    struct Case {
        const char* description;
        std::uint32_t pixel10;  // 0xAARRGGBB of pixel (1, 0); 0: no image
    };
    const Case cases[] = {
        {"Image=logo.bmp\r\nMask=white.bmp\r\n", 0xFF0A141E},
        {"; masks\nmask = one_black.bmp\nIMAGE   =   logo.bmp  \nimage=white.bmp\n", 0},  // the first line wins
        {"Image=logo.bmp\nMask=small.bmp\n", 0xFF0A141E},  // another size: ignored
        {"Image=logo.bmp\n", 0xFF0A141E},
        {"Mask=white.bmp\n", 0},
        {"Image=missing.bmp\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // The description is rewritten under the same upper-case ".INI" name for every case.
        Write("pics/logo.INI", c.description);
        LogCapture log;
        Held<IPortImage> image(Load("pics/logo.INI", 0xC0120));
        // Only descriptions that name logo.bmp are expected to give an image; the others, with a
        // mask alone or a missing picture, give null and exactly one "format not ported" line.
        const bool pictureNamed = std::string(c.description).find("logo.bmp") != std::string::npos;
        if (!pictureNamed) {
            EXPECT_EQ(image.get(), nullptr);
            EXPECT_EQ(log.Count("Image: pics/logo.INI: format not ported"), 1);
            continue;
        }
        ASSERT_NE(image.get(), nullptr);
        EXPECT_EQ(GetPixel(image.get(), 1, 0), c.pixel10);
        // Pixel (0, 1) is white in every mask, so it stays the logo's colour in every case.
        EXPECT_EQ(GetPixel(image.get(), 0, 1), 0xFF0A141Eu);
    }
}

TEST_F(ImageFilesTest, MissingFilesAndFileSystemsAreLogged) {
    LogCapture log;
    // The out pointer starts at a live image, so the first check shows a failed load overwrites it
    // with null.
    Held<IPortImage> sentinel(NewImage(1, 1, 0x40110));
    IPortImage* image = sentinel.get();
    EXPECT_EQ(Factory()->LoadImageFile(storage_.get(), "nothing.png", nullptr, &image), kVeFail);
    EXPECT_EQ(image, nullptr);
    // A null storage fails the same way, and both failures log "cannot open" with the requested
    // name, in call order.
    EXPECT_EQ(Factory()->LoadImageFile(nullptr, "pattern.png", nullptr, &image), kVeFail);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Image: cannot open nothing.png", "Image: cannot open pattern.png"}));
}

// Damaged and lying files fail with the log line and nothing else: no
// crash, no picture of made-up pixels, no gigabytes asked for.
TEST_F(ImageFilesTest, DamagedAndLyingFilesFail) {
    const RgbaPicture picture = fixtures::TestPattern(40, 30);
    const std::string png = fixtures::MakePng(picture), jpeg = fixtures::MakeJpeg(picture);
    const std::string bmp = fixtures::MakeBmp24(picture), tga = fixtures::MakeTga(picture, false);
    // The RLE picture is one plain colour, so its runs really compress.
    const std::string rle = fixtures::MakeTga(fixtures::Plain(40, 30, 1, 2, 3), true);
    // Copies the bytes and overwrites them one by one from the offset at.
    auto patched = [](std::string bytes, std::size_t at, std::initializer_list<int> values) {
        for (int value : values) bytes[at++] = char(value);
        return bytes;
    };
    // The JPEG marker pairs for the frame header, the Huffman tables and the scan start.
    const std::size_t sof = jpeg.find("\xFF\xC0"), dht = jpeg.find("\xFF\xC4"), sos = jpeg.find("\xFF\xDA");
    ASSERT_TRUE(sof != std::string::npos && dht != std::string::npos && sos != std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offsets follow the formats: BMP width and height are 4-byte little-endian values at 18 and
    // 22; PNG IHDR width and height are 4-byte big-endian values at 16 and 20; TGA's are 2-byte
    // values at 12 and 14; the JPEG frame holds height then width at marker + 5. The BMP bytes 01
    // 00 FF FF make the height -65535, top-down rows. At DHT + 5 + 14 the counts of 15- and 16-bit
    // codes both become 255, 510 codes. At SOS + 6 the first component selects tables 3 and 3.
    const Case cases[] = {
        {"empty", ""},
        {"text", "not a picture at all"},
        {"PNG cut short", png.substr(0, png.size() / 2)},
        {"JPEG cut short", jpeg.substr(0, jpeg.size() * 3 / 4)},
        {"BMP cut short", bmp.substr(0, bmp.size() / 2)},
        {"TGA cut short", tga.substr(0, tga.size() - 10)},
        {"RLE TGA cut short", rle.substr(0, rle.size() - 2)},
        {"BMP header only", bmp.substr(0, 54)},
        {"BMP 0 x 0", patched(bmp, 18, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"BMP 65535 x 65535", patched(bmp, 18, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0})},
        {"BMP upside-down 65535 rows", patched(bmp, 22, {0x01, 0, 0xFF, 0xFF})},
        {"PNG 0 x 0", patched(png, 16, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"PNG 65535 x 65535", patched(png, 16, {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF})},
        {"PNG 16000 x 16000", patched(png, 16, {0, 0, 0x3E, 0x80, 0, 0, 0x3E, 0x80})},
        {"JPEG 65535 x 65535", patched(jpeg, sof + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"JPEG 0 x 0", patched(jpeg, sof + 5, {0, 0, 0, 0})},
        {"JPEG Huffman table of 510 codes", patched(jpeg, dht + 5 + 14, {0xFF, 0xFF})},
        {"JPEG scan with a table never defined", patched(jpeg, sos + 6, {0x33})},
        {"TGA 65535 x 65535", patched(tga, 12, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"TGA 0 x 0", patched(tga, 12, {0, 0, 0, 0})},
        // stb_image knows more formats than the game's; they are not read.
        {"PGM, not a format of the game", std::string("P5 2 2 255\n\x10\x20\x30\x40", 15)},
        {"PGM whose width overflows", "P5 5555555555 1 255\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.dat", c.bytes);
        LogCapture log;
        // Loaded with no parameters: every damaged file must give null and exactly one log line.
        Held<IPortImage> image(Load("bad.dat"));
        EXPECT_EQ(image.get(), nullptr);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Image: bad.dat: format not ported"});
    }
}

// ImageMagick as referee: its files decode to the pixels it reports. It
// reads a TGA's origin into its orientation and keeps the rows as stored,
// so the pixels are asked for with that orientation applied.
TEST_F(ImageFilesTest, PicturesMadeByImageMagickDecodeToItsPixels) {
    // The test is skipped, not failed, when convert is missing.
    if (!fixtures::HaveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    struct Case {
        const char* file;
        std::vector<std::string> options;
        int tolerance;
    };
    // A "BMP3:" prefix tells convert which BMP flavour to write; JPEG cases allow 4 per channel,
    // and the rest must match exactly.
    const Case cases[] = {
        {"x.png", {"-alpha", "set", "-fill", "rgba(0,0,255,0.5)", "-draw", "rectangle 10,10,30,30"}, 0},
        {"x.jpg", {"-quality", "90"}, 4},  // decoders round their transforms differently
        {"grey.jpg", {"-colorspace", "Gray", "-quality", "90"}, 4},
        {"progressive.jpg", {"-interlace", "JPEG", "-quality", "90"}, 4},
        {"x.tga", {"-compress", "none"}, 0},
        {"rle.tga", {"-compress", "RLE"}, 0},
        {"top.tga", {"-orient", "TopLeft", "-compress", "none"}, 0},
        {"toprle.tga", {"-orient", "TopLeft", "-compress", "RLE"}, 0},
        {"BMP3:x24.bmp", {"-type", "TrueColor"}, 0},
        {"BMP3:x8.bmp", {"-type", "Palette"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string target = c.file;
        // The file name is whatever follows ':'; without one, find gives npos and npos + 1 wraps
        // to 0, so "x.png" stays whole.
        const std::string name = target.substr(target.find(':') + 1);
        // "rose:" is ImageMagick's built-in 70 x 46 picture, hence the expected size.
        std::vector<std::string> arguments = {"rose:"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back((folder_.path() / target).string());
        // The prefix has to stand before the whole path, so that it does not end up in the middle
        // of the joined path.
        if (target.starts_with("BMP3:")) arguments.back() = "BMP3:" + (folder_.path() / name).string();
        ASSERT_TRUE(fixtures::RunTool("convert", arguments));
        const std::optional<std::string> raw =
            fixtures::RunTool("convert", {(folder_.path() / name).string(), "-auto-orient", "-depth", "8", "rgba:-"});
        ASSERT_TRUE(raw);
        RgbaPicture expected{70, 46, std::vector<std::uint8_t>(raw->begin(), raw->end())};
        ASSERT_EQ(expected.rgba.size(), 70u * 46u * 4u);
        Held<IPortImage> image(Load(name, 0xC0120));
        ExpectPixels(image.get(), expected, c.tolerance, name);
    }
}

TEST_F(ImageFilesTest, TexturePicturesAreSearchedExtensionByExtensionThenFolderByFolder) {
    // Every extension in both folders exists at first; each removal exposes the next file in the
    // expected search order, and once all are gone the search gives "".
    const char* order[] = {"a/x.tga", "b/x.tga", "a/x.bmp", "b/x.bmp", "a/x.png", "b/x.png"};
    for (const char* file : order) Write(file, "");
    port::images::SetImageSearchPath("a/;;b/");
    for (const char* file : order) {
        EXPECT_EQ(port::images::FindImageFile("x"), file);
        std::filesystem::remove(folder_.path() / file);
    }
    EXPECT_EQ(port::images::FindImageFile("x"), "");
    EXPECT_FALSE(port::images::PictureExists("x"));

    // The upper-case file sits in the working folder itself and is found with a null path.
    Write("x.PNG", "");
    port::images::SetImageSearchPath(nullptr);
    EXPECT_TRUE(port::images::PictureExists("x")) << "no path: the name as given, in any letter case";
}

TEST_F(ImageFilesTest, ATexturePictureTakesItsMaskAsAlpha) {
    const RgbaPicture picture = fixtures::TestPattern(4, 2);
    // The mask named below is a TGA, so this checks that picture and mask may be of different
    // types.
    Write("tex/wood.bmp", fixtures::MakeBmp24(picture));  // no .tga: the .bmp
    RgbaPicture mask = fixtures::Plain(4, 2, 255, 255, 255);
    // Pixel 1 of the mask has the channels 0, 90 and 30, and the alpha read back for it is 90.
    mask.rgba[4] = 0, mask.rgba[5] = 90, mask.rgba[6] = 30;  // pixel 1: alpha 90
    Write("tex/woodm.tga", fixtures::MakeTga(mask, true));
    Write("tex/white.png", fixtures::MakePng(fixtures::Plain(4, 2, 255, 255, 255)));
    Write("tex/big.png", fixtures::MakePng(fixtures::Plain(8, 2, 0, 0, 0)));
    port::images::SetImageSearchPath("tex/");

    port::images::Picture read;
    ASSERT_TRUE(port::images::ReadTexturePicture("wood", "woodm", read));
    EXPECT_TRUE(read.hasAlpha);
    // Byte 7 is pixel 1's alpha; pixel 0, under white, is opaque; byte 8, pixel 2's red, keeps the
    // picture's value.
    EXPECT_EQ(read.rgba[7], 90);
    EXPECT_EQ(read.rgba[3], 255);
    EXPECT_EQ(read.rgba[8], picture.rgba[8]) << "colours stay";

    // An all-white mask, a mask of another size, a missing mask and an empty name all still read
    // the picture, but with no alpha.
    for (const char* maskName : {"white", "big", "absent", ""}) {
        ASSERT_TRUE(port::images::ReadTexturePicture("wood", maskName, read));
        EXPECT_FALSE(read.hasAlpha) << maskName;
    }
    EXPECT_FALSE(port::images::ReadTexturePicture("absent", nullptr, read));

    // The rendering layer's reader hands the path over with each read.
    gfx::TextureImage image;
    // The path goes in with the call; "elsewhere/" holds nothing, so the picture comes from
    // "tex/".
    EXPECT_TRUE(port::images::ReadTextureImage("wood", "woodm", "elsewhere/;tex/", image));
    EXPECT_EQ(image.width, 4);
    EXPECT_TRUE(image.hasAlpha);
}

}  // namespace
