#pragma once
// HTMLBlitBrowser: the menus' page browser. See browser.cpp.

#include <string>
#include <vector>

#include "framework/framework_object.h"
#include "ui/html/draw.h"
#include "ui/html/interfaces.h"
#include "ui/html/model.h"
#include "ui/html/prepare.h"

namespace html {

class Page;

class Browser final : public FrameworkObject<IVeHtmlBlitBrowser, kIidHtmlBlitBrowser> {
public:
    Browser() = default;
    ~Browser() override;
    // The settings, caches and image factory; the failure that stopped it.
    VeResult Init();

    VeResult Setup(IVeStorage* storage, IVeComHash* parameters) override;
    VeResult OpenPage(const char* name, IVeBrowserPage** page) override;
    VeResult OpenPageFromStream(IVeStream* stream, IVeBrowserPage** page) override;
    VeResult FlushCaches() override;
    VeResult SetClip(const VeRect* rectangle) override;
    VeResult GetClip(VeRect* rectangle) override;
    VeResult SetBaseFolder(const char* folder) override;
    VeResult GetBaseFolder(char* buffer, std::int32_t length) override;
    IVeObjHash* GetSettings() override { return settings_.get(); }

    // For its pages.
    PrepareContext PrepareFor(const std::string& pageFolder) const;
    DrawContext DrawFor(IVeObjHash* root) const;
    IVeObjHash* RasterCache() const { return rasters_.get(); }
    void PageGone(Page* page);

private:
    VeResult MakePage(IVeStream* stream, const std::string& folder, IVeBrowserPage** out);

    std::string baseFolder_;
    VeRect clip_ = {};
    Ref<IVeStorage> storage_;
    Ref<IPortImage> surface_;
    Ref<IPortImageParams> rasterParams_;
    Ref<IPortImageFactory> images_;
    Ref<IVeObjHash> settings_;
    Ref<IVeObjHash> pages_;
    Ref<IVeObjHash> rasters_;
    Ref<IVeObjHash> fonts_;
    // Pages alive, cached or not: told when the browser goes first.
    std::vector<Page*> livePages_;
};

}  // namespace html
