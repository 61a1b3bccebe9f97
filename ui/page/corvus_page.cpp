// corvus_page: a development program that shows one menu page as the
// browser draws it. It makes a browser over an image of the image
// component (640 x 480, or larger with --scale, registered as the image's
// display transform as the menus do), opens the page file, lays it out at
// 640 x 480, optionally puts a link into a state (the link under --point
// highlighted, or --link N in --state S), draws the page and writes the
// surface as a PNG. --dump writes the laid-out boxes as text. The picture
// tests run it; it is not shipped.
//
// Picture paths of the page are relative to --folder (default: the page's
// folder), which becomes the working folder. --fonts names a game folder
// whose own TrueType fonts are registered first, as the game does at start. The layout uses the spacing
// the game sets unless --browser-settings keeps the browser's own.
//
// Exit codes: 0 drawn, 1 the page, the picture or a component failed, 2 a
// wrong command line (with the usage line).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "framework/ive_stream.h"
#include "game/registration/class_registration.h"
#include "platform/images/side_tables.h"
#include "startup/fonts.h"
#include "ui/html/interfaces.h"
#include "ui/html/menu_settings.h"
#include "ui/html/model.h"
#include "ui/html/page.h"
#include "ui/page/page_options.h"
#include "ui/page/page_picture.h"

namespace {

using html::Ref;

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;

template <class T>
Ref<T> Make(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    if (Ve_CreateInstance(classNumber, id, &out) < 0) return {};
    return Ref<T>(static_cast<T*>(out));
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "corvus_page: %s\n", message.c_str());
    return 1;
}

std::vector<std::uint8_t> SurfaceRgb(IPortImage* surface, int width, int height) {
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    void* pixels = nullptr;
    std::int32_t pitch = 0;
    if (surface->Lock(1, &pixels, &pitch) < 0) return rgb;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
            out[0] = std::uint8_t(row[x] >> 16), out[1] = std::uint8_t(row[x] >> 8), out[2] = std::uint8_t(row[x]);
        }
    }
    surface->Unlock();
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    page_tool::PageOptions options;
    std::string error;
    if (!page_tool::ReadPageOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "corvus_page: %s\n%s\n", error.c_str(), page_tool::kUsage);
        return 2;
    }
    std::ifstream file(options.page, std::ios::binary);
    if (!file) return Fail("cannot read " + options.page);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::filesystem::path picture = std::filesystem::absolute(options.picture);
    const std::filesystem::path dump = options.dump.empty() || options.dump == "-" ? "" : std::filesystem::absolute(options.dump);

    if (!options.fonts.empty() && RegisterFolderFonts(options.fonts) == 0)
        std::fprintf(stderr, "corvus_page: no .ttf fonts in %s\n", options.fonts.c_str());
    RegisterGameClasses(nullptr);
    Ref<IVeHtmlBlitBrowser> browser = Make<IVeHtmlBlitBrowser>(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser);
    Ref<IVeStorage> storage = Make<IVeStorage>(kClassStorage, kIidStorage);
    Ref<IPortImageFactory> images = Make<IPortImageFactory>(kClassImageProc, kIidImageProc);
    Ref<IVeComHash> parameters = Make<IVeComHash>(kClassComHash, kIidComHash);
    Ref<IVeStream> stream = Make<IVeStream>(kClassMemoryStream, kIidStream);
    if (!browser || !storage || !images || !parameters || !stream) return Fail("the framework classes are missing");

    const int width = int(kPageWidth * options.scale + 0.5f), height = int(kPageHeight * options.scale + 0.5f);
    IPortImageParams* made = nullptr;
    if (images->CreateParams(&made) < 0) return Fail("no image parameters");
    Ref<IPortImageParams> surfaceParams(made);
    surfaceParams->SetValue(kImageKeyWidth, width);
    surfaceParams->SetValue(kImageKeyHeight, height);
    surfaceParams->SetValue(kImageKeyFormat, kImageFormat8888);
    IPortImage* surfaceImage = nullptr;
    if (surfaceParams->CreateImage(&surfaceImage) < 0) return Fail("no surface");
    Ref<IPortImage> surface(surfaceImage);
    if (options.scale != 1) port::images::SetDisplayTransform(surface.get(), {options.scale, options.scale, 0, 0});
    if (images->CreateParams(&made) < 0) return Fail("no raster parameters");
    Ref<IPortImageParams> rasterParams(made);
    rasterParams->SetValue(kImageKeyFormat, kImageFormat8888);

    parameters->Set("rpPrimary", html::Share(surface.get()));
    parameters->Set("rcpCreate", html::Share(rasterParams.get()));
    if (browser->Setup(storage.get(), parameters.get()) < 0) return Fail("browser setup failed");
    const VeRect clip{0, 0, kPageWidth, kPageHeight};
    browser->SetClip(&clip);
    if (!options.browserSettings)
        for (const html::BrowserSetting& setting : html::kMenuBrowserSettings)
            browser->GetSettings()->SetInt(setting.key, setting.value);

    std::error_code moved;
    const std::filesystem::path folder =
        options.folder.empty() ? std::filesystem::absolute(options.page).parent_path() : std::filesystem::path(options.folder);
    std::filesystem::current_path(folder, moved);
    if (moved) return Fail("cannot use the folder " + folder.string());

    stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    IVeBrowserPage* opened = nullptr;
    if (browser->OpenPageFromStream(stream.get(), &opened) < 0 || !opened) return Fail("cannot open " + options.page);
    Ref<IVeBrowserPage> page(opened);

    if (options.point) {
        const std::int32_t link = page->LinkAt(options.point->first, options.point->second);
        std::printf("link %d\n", link);
        if (link >= 0) page->SetLinkState(link, kLinkHighlighted);
    }
    if (options.linkState && page->SetLinkState(options.linkState->first, options.linkState->second) < 0)
        return Fail("no link " + std::to_string(options.linkState->first));
    if (page->Draw(0, 0) < 0) return Fail("drawing failed");

    IVeObjHash* root = static_cast<html::Page*>(page.get())->Root();
    if (options.dump == "-") {
        page_tool::DumpBoxes(root, std::cout);
    } else if (!dump.empty()) {
        std::ofstream out(dump);
        page_tool::DumpBoxes(root, out);
        if (!out) return Fail("cannot write " + dump.string());
    }
    if (!page_tool::WriteRgbPng(picture.string(), width, height, SurfaceRgb(surface.get(), width, height)))
        return Fail("cannot write " + picture.string());
    return 0;
}
