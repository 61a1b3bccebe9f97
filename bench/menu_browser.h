#pragma once
// The menu browser as the menus set it up, for the benchmarks that open
// pages: its pictures made by the image component's raster parameters, its
// pages drawn into a surface, clipped to the 640 x 480 page.

#include "framework/factory.h"
#include "ui/html/interfaces.h"

namespace bench {

// A 32-bit image of the image component.
inline IPortImage* NewImage(IPortImageFactory* images, int width, int height) {
    IPortImageParams* params = nullptr;
    images->CreateParams(&params);
    params->SetValue(kImageKeyWidth, width);
    params->SetValue(kImageKeyHeight, height);
    params->SetValue(kImageKeyFormat, kImageFormat8888);
    IPortImage* image = nullptr;
    params->CreateImage(&image);
    params->Release();
    return image;
}

// A browser over `storage`, holding its own references to the surface and
// the raster parameters.
inline IVeHtmlBlitBrowser* NewMenuBrowser(IVeStorage* storage, IPortImage* surface, IPortImageParams* rasterParams) {
    void* object = nullptr;
    Ve_CreateInstance(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser, &object);
    auto* browser = static_cast<IVeHtmlBlitBrowser*>(object);
    Ve_CreateInstance(kClassComHash, kIidComHash, &object);
    auto* setup = static_cast<IVeComHash*>(object);
    surface->AddRef();
    setup->Set("rpPrimary", surface);
    rasterParams->AddRef();
    setup->Set("rcpCreate", rasterParams);
    browser->Setup(storage, setup);
    setup->Release();
    const VeRect clip{0, 0, 640, 480};
    browser->SetClip(&clip);
    return browser;
}

}  // namespace bench
