// Menu pages from anywhere: tokenizing, parsing, preparing (pictures from an
// in-memory storage, among them one made of the input's own bytes) and
// laying out must neither crash, hang nor leak; drawing and the link
// operations run over whatever layout came out. A font with fixed advances
// stands in for the font reader.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "tests/fixtures/browser_classes.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/memory_storage.h"
#include "ui/text/interfaces.h"

namespace {

// Font reader that fills each glyph box with white and works out advances arithmetically, so pages
// lay out with no font file.
class FixedFont final : public FrameworkObject<IVeFontReader, kIidFontReader> {
public:
    VeResult SetProperty(std::uint32_t number, std::intptr_t value) override {
        // Only kFontSize is stored. Other numbers are accepted and ignored, and they read back as
        // 0.
        if (number == kFontSize) size_ = value;
        return kVeOk;
    }
    VeResult GetProperty(std::uint32_t number, std::intptr_t* value) override {
        *value = number == kFontSize ? size_ : 0;
        return kVeOk;
    }
    VeResult Reset() override { return kVeOk; }
    VeResult DrawGlyph(std::uint32_t, IPortImage* target, const VeRect* box) override { return target->Fill(box, 0xFFFFFFFF); }
    // The width is (character % 13) * size / 8. At the default size 32, 'A' (65) measures 0 and
    // 'B' (66) measures 4, so layout meets zero and varied advances.
    VeResult Measure(std::uint32_t character, std::int32_t* width) override {
        *width = std::int32_t(character % 13) * std::int32_t(size_) / 8;
        return kVeOk;
    }

private:
    std::intptr_t size_ = 32;
};

// Handed to RegisterBrowserClasses so that the browser's classes get this font.
VeResult CreateFixedFont(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<FixedFont>(outer, out); }

template <class T>
T* Make(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    if (Ve_CreateInstance(classNumber, id, &out) < 0 || !out) std::abort();
    return static_cast<T*>(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fixtures::RegisterBrowserClasses(CreateFixedFont);
    // Static, so both pictures are built once and reused for every input.
    static const std::string picture = fixtures::MakePng(fixtures::TestPattern(24, 16));
    static const std::string background = fixtures::MakeBmp24(fixtures::Plain(32, 16, 10, 20, 30));

    fixtures::MemoryStorage* storage = fixtures::NewMemoryStorage();
    const std::string page(reinterpret_cast<const char*>(data), size);
    fixtures::AddFile(storage, "page.html", page);
    fixtures::AddFile(storage, "a.png", picture);
    fixtures::AddFile(storage, "menus/a.png", picture);
    fixtures::AddFile(storage, "bg.bmp", background);
    // A page that names self.png as a picture sends its own bytes through the image decoders.
    fixtures::AddFile(storage, "self.png", page);

    IVeUnknown* factoryObject = nullptr;
    if (CreateImageFactory(nullptr, &factoryObject) < 0) std::abort();
    auto* images = static_cast<IPortImageFactory*>(factoryObject);
    IPortImageParams* surfaceParams = nullptr;
    IPortImageParams* rasterParams = nullptr;
    if (images->CreateParams(&surfaceParams) < 0 || images->CreateParams(&rasterParams) < 0) std::abort();
    // A small surface: drawing still runs over the whole 640 x 480 page, and
    // the image component clips what lies outside.
    surfaceParams->SetValue(kImageKeyWidth, 64);
    surfaceParams->SetValue(kImageKeyHeight, 48);
    IPortImage* surface = nullptr;
    if (surfaceParams->CreateImage(&surface) < 0) std::abort();

    auto* browser = Make<IVeHtmlBlitBrowser>(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser);
    auto* setup = Make<IVeComHash>(kClassComHash, kIidComHash);
    // Each object gets an extra reference before it goes into the hash, and the fuzzer's own
    // reference is released at the end.
    surface->AddRef();
    setup->Set("rpPrimary", surface);
    rasterParams->AddRef();
    setup->Set("rcpCreate", rasterParams);
    if (browser->Setup(storage, setup) < 0) std::abort();
    const VeRect clip{0, 0, 640, 480};
    browser->SetClip(&clip);

    IVeBrowserPage* opened = nullptr;
    if (browser->OpenPage("page.html", &opened) < 0 || !opened) std::abort();
    opened->Draw(0, 0);
    // At most 16 links are visited, which bounds the work per input.
    const std::int32_t links = std::min(opened->GetLinkCount(), 16);
    for (std::int32_t i = 0; i < links; ++i) {
        // i % 4 cycles through the states 0 to 3.
        opened->SetLinkState(i, i % 4);
        char href[256], target[20];
        opened->GetLink(i, href, target);
    }
    // With no links this is SelectLink(-1), so a negative index is exercised too.
    opened->SelectLink(links - 1);
    // A negative x offset draws the page partly off the surface.
    opened->Draw(-7, 5);
    // Steps of 59 and 71 give 9 rows (0 to 472) and 10 columns (0 to 639), 90 hit tests in all.
    for (std::int32_t y = 0; y < 480; y += 59)
        for (std::int32_t x = 0; x < 640; x += 71) opened->LinkAt(x, y);
    // A fresh layout at an odd small size before one more draw.
    opened->Layout(97, 61);
    opened->Draw(3, 3);
    opened->Release();

    // Flushing must succeed even after whatever the page did.
    if (browser->FlushCaches() < 0) std::abort();
    browser->Release();
    setup->Release();
    surface->Release();
    surfaceParams->Release();
    rasterParams->Release();
    images->Release();
    storage->Release();
    return 0;
}
