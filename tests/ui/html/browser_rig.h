#pragma once
// Helpers of the browser's tests: a block font standing in for the font
// reader (every character a solid block, letters 8 pixels wide, a space 4,
// as high as the reader's size), a browser over a 640 x 480 8888 image and
// an in-memory storage, and a path query over the page model.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "framework/framework_object.h"
#include "platform/images/classes.h"
#include "platform/images/interfaces.h"
#include "tests/fixtures/browser_classes.h"
#include "tests/fixtures/memory_storage.h"
#include "tests/framework/framework_classes.h"
#include "ui/html/interfaces.h"
#include "ui/html/model.h"
#include "ui/html/page.h"
#include "ui/text/interfaces.h"

namespace html_testing {

using html::Ref;

inline constexpr int kLetterWidth = 8;
inline constexpr int kSpaceWidth = 4;

// Glyph draws and readers made, for the cache checks.
struct FontCounts {
    int glyphsDrawn = 0;
    int readersMade = 0;
    std::map<std::string, int> facesMade;
};
inline FontCounts g_fontCounts;

class BlockFont final : public FrameworkObject<IVeFontReader, kIidFontReader> {
public:
    VeResult SetProperty(std::uint32_t number, std::intptr_t value) override {
        if (number == kFontFaceName) face_ = value ? reinterpret_cast<const char*>(value) : "";
        else properties_[number] = value;
        return kVeOk;
    }
    VeResult GetProperty(std::uint32_t number, std::intptr_t* value) override {
        auto found = properties_.find(number);
        *value = found == properties_.end() ? (number == kFontSize ? 32 : 0) : found->second;
        return kVeOk;
    }
    VeResult Reset() override { return kVeOk; }
    VeResult DrawGlyph(std::uint32_t character, IPortImage* target, const VeRect* box) override {
        ++g_fontCounts.glyphsDrawn;
        if (character == ' ') return kVeOk;
        std::int32_t width = 0;
        Measure(character, &width);
        const VeRect block{box->x, box->y, std::min(width, box->width), box->height};
        std::intptr_t colour = 0;
        GetProperty(kFontTextColour, &colour);
        return target->Fill(&block, std::uint32_t(colour) | 0xFF000000u);
    }
    VeResult Measure(std::uint32_t character, std::int32_t* width) override {
        std::intptr_t size = 0;
        GetProperty(kFontSize, &size);
        // Scaled readers (taller than any page size) draw wider blocks.
        const int scale = size > 64 ? int(size / 18) : 1;
        *width = (character == ' ' ? kSpaceWidth : kLetterWidth) * scale;
        return kVeOk;
    }
    std::string face_;

private:
    std::map<std::uint32_t, std::intptr_t> properties_;
};

inline VeResult CreateBlockFont(IVeUnknown* outer, IVeUnknown** out) {
    ++g_fontCounts.readersMade;
    return CreateFrameworkObject<BlockFont>(outer, out);
}

template <class T>
Ref<T> Make(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    EXPECT_EQ(Ve_CreateInstance(classNumber, id, &out), kVeOk);
    return Ref<T>(static_cast<T*>(out));
}

// The five settings the game sets.
inline void UseGameSettings(IVeObjHash* settings) {
    for (auto [key, value] : {std::pair{"brspacing", 0}, {"paragraphspacing", 3}, {"alignmentspacing", 2},
                              {"tablespacing", 0}, {"wrapspacing", 0}})
        settings->SetInt(key, value);
}

struct BrowserRig {
    Ref<fixtures::MemoryStorage> storage{fixtures::NewMemoryStorage()};
    Ref<IPortImageFactory> images = Make<IPortImageFactory>(kClassImageProc, kIidImageProc);
    Ref<IPortImage> surface;
    Ref<IPortImageParams> rasterParams;
    Ref<IVeHtmlBlitBrowser> browser = Make<IVeHtmlBlitBrowser>(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser);

    explicit BrowserRig(bool gameSettings = true, int surfaceWidth = 640, int surfaceHeight = 480) {
        IPortImageParams* params = nullptr;
        EXPECT_EQ(images->CreateParams(&params), kVeOk);
        Ref<IPortImageParams> surfaceParams(params);
        surfaceParams->SetValue(kImageKeyWidth, surfaceWidth);
        surfaceParams->SetValue(kImageKeyHeight, surfaceHeight);
        surfaceParams->SetValue(kImageKeyFormat, kImageFormat8888);
        IPortImage* image = nullptr;
        EXPECT_EQ(surfaceParams->CreateImage(&image), kVeOk);
        surface.Reset(image);
        EXPECT_EQ(images->CreateParams(&params), kVeOk);
        rasterParams.Reset(params);
        rasterParams->SetValue(kImageKeyFormat, kImageFormat8888);
        Ref<IVeComHash> setup = Make<IVeComHash>(kClassComHash, kIidComHash);
        setup->Set("rpPrimary", html::Share(surface.get()));
        setup->Set("rcpCreate", html::Share(rasterParams.get()));
        EXPECT_EQ(browser->Setup(fixtures::AsStorage(storage.get()), setup.get()), kVeOk);
        const VeRect clip{0, 0, 640, 480};
        browser->SetClip(&clip);
        if (gameSettings) UseGameSettings(browser->GetSettings());
    }

    Ref<IVeBrowserPage> Open(const std::string& text, const std::string& name = "page.html") {
        fixtures::AddFile(storage.get(), name, text);
        IVeBrowserPage* page = nullptr;
        EXPECT_EQ(browser->OpenPage(name.c_str(), &page), kVeOk) << name;
        return Ref<IVeBrowserPage>(page);
    }

    std::uint32_t Pixel(int x, int y) {
        void* pixels = nullptr;
        std::int32_t pitch = 0;
        surface->Lock(1, &pixels, &pitch);
        std::uint32_t value = 0;
        std::memcpy(&value, static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch + x * 4, 4);
        surface->Unlock();
        return value & 0xFFFFFF;
    }
};

inline IVeObjHash* RootOf(IVeBrowserPage* page) { return static_cast<html::Page*>(page)->Root(); }

// A value of the model by a path of keys and array indexes, as text: an Int
// in decimal, a String as it is, an object as "{type}", an array as "[n]",
// and "<none>" for what is missing.
inline std::string Query(IVeObjHash* root, const std::string& path) {
    IVeUnknown* current = root;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Images answer every interface id: never ask them for one.
        if (part == "_raster" || part == "_scaled") {
            IVeObjHash* hash = html::AsHash(current);
            return hash && hash->Get(part.c_str()) ? "<image>" : "<none>";
        }
        if (IVeComArray* array = html::AsArray(current)) {
            current = array->GetAt(std::atoi(part.c_str()));
        } else if (IVeObjHash* hash = html::AsHash(current)) {
            current = hash->Get(part.c_str());
        } else {
            return "<none>";
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!current) return "<none>";
    void* value = nullptr;
    if (current->QueryInterface(kIidInt, &value) >= 0 && value) {
        auto* box = static_cast<IVeInt*>(value);
        const std::string text = std::to_string(box->Get());
        box->Release();
        return text;
    }
    if (current->QueryInterface(kIidString, &value) >= 0 && value) {
        auto* box = static_cast<IVeString*>(value);
        const std::string text = box->Get() ? box->Get() : "";
        box->Release();
        return text;
    }
    if (IVeComArray* array = html::AsArray(current)) return "[" + std::to_string(array->GetCount()) + "]";
    if (IVeObjHash* hash = html::AsHash(current)) return "{" + std::string(html::TypeOf(hash)) + "}";
    return "?";
}

// One row of a table of model checks: a page, a path into its model and
// the value expected there.
struct QueryCase {
    std::string page;
    std::string path;
    std::string value;
    bool browserSettings = false;  // the browser's own spacing instead of the game's
};

// Opens each case's page in a browser of its own and checks the value.
inline void CheckQueryCases(const QueryCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const QueryCase& c = cases[i];
        BrowserRig rig(!c.browserSettings);
        Ref<IVeBrowserPage> page = rig.Open(c.page, "case" + std::to_string(i) + ".html");
        ASSERT_TRUE(page) << c.page;
        EXPECT_EQ(Query(RootOf(page.get()), c.path), c.value) << c.page << "  @ " << c.path;
    }
}

class BrowserTest : public testing_framework::FrameworkClassTest {
protected:
    static void SetUpTestSuite() { fixtures::RegisterBrowserClasses(CreateBlockFont); }
    void SetUp() override {
        testing_framework::FrameworkClassTest::SetUp();
        g_fontCounts = {};
    }
};

}  // namespace html_testing
