// HTMLBlitBrowser (class 26, interface 12): the browser the menus draw
// their pages with.
//
// The menu code makes one browser, gives it the storage pages and pictures
// are read from, the drawing surface ("rpPrimary", the menu image) and the
// parameter set rasters are made from ("rcpCreate"), and opens pages by
// name. Opening parses the page text into a page model (parser.cpp), gives
// its text font readers and its pictures rasters (prepare.cpp) and lays it
// out at 640 x 480 (layout.cpp); the page object (page.cpp) then answers
// the menu code's questions about links and draws itself (draw.cpp,
// text_draw.cpp, links.cpp).
//
// The browser owns three caches for its whole life, or until FlushCaches:
// pages by name, rasters by picture source and font readers by font name.
// It also holds the layout settings the game tunes.

#include "ui/html/browser.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/images/classes.h"
#include "startup/log.h"
#include "ui/html/layout.h"
#include "ui/html/page.h"
#include "ui/html/parser.h"

namespace html {

namespace {

constexpr std::size_t kLongestFolder = 259;
constexpr std::int32_t kLayoutWidth = 640;
constexpr std::int32_t kLayoutHeight = 480;

struct Setting {
    const char* key;
    std::int32_t value;
};
constexpr Setting kSettingsAtCreation[] = {
    {"texturemode", 2}, {"brspacing", 2},        {"wrapspacing", 2},
    {"paragraphspacing", 3}, {"alignmentspacing", 0}, {"tablespacing", 0},
};

}  // namespace

Browser::~Browser() {
    for (Page* page : livePages_) page->ForgetBrowser();
    livePages_.clear();
}

VeResult Browser::Init() {
    settings_ = NewHash();
    pages_ = NewHash();
    rasters_ = NewHash();
    fonts_ = NewHash();
    if (!settings_ || !pages_ || !rasters_ || !fonts_) return kVeOutOfMemory;
    for (const Setting& setting : kSettingsAtCreation)
        if (VeResult result = settings_->SetInt(setting.key, setting.value); result < 0) return result;
    IVeUnknown* factory = nullptr;
    if (VeResult result = CreateImageFactory(nullptr, &factory); result < 0) return result;
    images_.Reset(static_cast<IPortImageFactory*>(factory));
    return kVeOk;
}

VeResult Browser::Setup(IVeStorage* storage, IVeComHash* parameters) {
    if (storage_ || !storage || !parameters) return kVeFail;
    IVeUnknown* surface = parameters->Get("rpPrimary");
    IVeUnknown* rasterParams = parameters->Get("rcpCreate");
    if (!surface || !rasterParams) return kVeFail;
    storage_.Reset(Share(storage));
    // The menu code stores an image and a parameter set of the image
    // component under these names.
    surface_.Reset(Share(static_cast<IPortImage*>(surface)));
    rasterParams_.Reset(Share(static_cast<IPortImageParams*>(rasterParams)));
    return kVeOk;
}

VeResult Browser::MakePage(IVeStream* stream, const std::string& folder, IVeBrowserPage** out) {
    Ref<IVeObjHash> root;
    if (VeResult result = NewPageRoot(root); result < 0) return result;
    ParsePage(stream, root.get());
    IVeUnknown* made = nullptr;
    if (VeResult result = CreateFrameworkObject<Page>(nullptr, &made, this, std::move(root), folder); result < 0)
        return result;
    Page* page = static_cast<Page*>(static_cast<IVeBrowserPage*>(made));
    livePages_.push_back(page);
    PreparePage(page->Root(), PrepareFor(folder));
    LayoutPage(page->Root(), kLayoutWidth, kLayoutHeight, settings_.get());
    *out = page;
    return kVeOk;
}

VeResult Browser::OpenPage(const char* name, IVeBrowserPage** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (!name) return kVeFail;
    if (IVeUnknown* cached = pages_->Get(name)) {
        *out = Share(static_cast<IVeBrowserPage*>(cached));
        return kVeOk;
    }
    if (!storage_) return kVeFail;
    IVeStream* opened = nullptr;
    const VeResult opening = storage_->OpenFile(name, kStorageRead, kStorageBinary, &opened);
    if (opening < 0 || !opened) return opening < 0 ? opening : kVeFail;
    Ref<IVeStream> stream(opened);
    const std::string pageName = name;
    const std::size_t slash = pageName.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : pageName.substr(0, slash + 1);
    if (VeResult result = MakePage(stream.get(), folder, out); result < 0) return result;
    StoreShared(pages_.get(), name, *out);
    return kVeOk;
}

VeResult Browser::OpenPageFromStream(IVeStream* stream, IVeBrowserPage** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (!stream) return kVeFail;
    return MakePage(stream, baseFolder_, out);
}

VeResult Browser::FlushCaches() {
    pages_->RemoveAll();
    rasters_->RemoveAll();
    fonts_->RemoveAll();
    return kVeOk;
}

VeResult Browser::SetClip(const VeRect* rectangle) {
    if (!rectangle) return kVeFail;
    clip_ = *rectangle;
    return kVeOk;
}

VeResult Browser::GetClip(VeRect* rectangle) {
    if (!rectangle) return kVeFail;
    *rectangle = clip_;
    return kVeOk;
}

VeResult Browser::SetBaseFolder(const char* folder) {
    if (!folder || std::strlen(folder) >= kLongestFolder) return kVeFail;
    baseFolder_ = folder;
    return kVeOk;
}

VeResult Browser::GetBaseFolder(char* buffer, std::int32_t length) {
    if (!buffer || length <= 0 || baseFolder_.size() >= std::size_t(length)) return kVeFail;
    std::memcpy(buffer, baseFolder_.c_str(), baseFolder_.size() + 1);
    return kVeOk;
}

PrepareContext Browser::PrepareFor(const std::string& pageFolder) const {
    PrepareContext context;
    context.fontCache = fonts_.get();
    context.rasterCache = rasters_.get();
    context.images = images_.get();
    context.storage = storage_.get();
    context.rasterParams = rasterParams_.get();
    context.pageFolder = pageFolder;
    return context;
}

DrawContext Browser::DrawFor(IVeObjHash* root) const {
    DrawContext context;
    context.surface = surface_.get();
    context.rasterParams = rasterParams_.get();
    context.fontCache = fonts_.get();
    context.root = root;
    context.clip = clip_;
    return context;
}

void Browser::PageGone(Page* page) { std::erase(livePages_, page); }

}  // namespace html

VeResult CreateHtmlBlitBrowser(IVeUnknown* outer, IVeUnknown** out) {
    IVeUnknown* made = nullptr;
    if (VeResult result = CreateFrameworkObject<html::Browser>(outer, &made); result < 0) {
        if (out) *out = nullptr;
        return result;
    }
    auto* browser = static_cast<html::Browser*>(static_cast<IVeHtmlBlitBrowser*>(made));
    if (VeResult result = browser->Init(); result < 0) {
        made->Release();
        *out = nullptr;
        return result;
    }
    PortLog("VeHtmlBlitBrowser_Create: %p", static_cast<void*>(made));
    *out = made;
    return kVeOk;
}
