#pragma once
// The browser's interfaces in their fixed slot order: HTMLBlitBrowser
// (class 26, interface 12) and the page object it hands out (interface 13).

#include <cstdint>

#include "framework/ive_hash.h"
#include "framework/ive_storage.h"
#include "platform/images/interfaces.h"

// Link states.
enum VeLinkState : std::int32_t {
    kLinkHighlighted = 0,
    kLinkVisited = 1,
    kLinkNormal = 2,
    kLinkPressed = 3,
};

struct IVeBrowserPage : IVeUnknown {
    // The index of the link under a point in page coordinates, or -1.
    virtual std::int32_t LinkAt(std::int32_t x, std::int32_t y) = 0;
    virtual VeResult SetLinkState(std::int32_t index, std::int32_t state) = 0;
    // The state of the link's first object (2 without objects), or kVeFail.
    virtual VeResult GetLinkState(std::int32_t index) = 0;
    virtual std::int32_t GetLinkCount() = 0;
    // href into at least 256 bytes, target into at least 20.
    virtual VeResult GetLink(std::int32_t index, char* href, char* target) = 0;
    virtual VeResult SelectLink(std::int32_t index) = 0;
    virtual std::int32_t GetSelectedLink() = 0;
    virtual VeResult Layout(std::int32_t width, std::int32_t height) = 0;
    virtual VeResult GetSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual VeResult Draw(std::int32_t x, std::int32_t y) = 0;
    // The page's "pageproperties" (no reference added).
    virtual IVeObjHash* GetPageProperties() = 0;
};

struct IVeHtmlBlitBrowser : IVeUnknown {
    // `parameters` holds "rpPrimary" (the drawing surface, an image) and
    // "rcpCreate" (the parameter set rasters are made from).
    virtual VeResult Setup(IVeStorage* storage, IVeComHash* parameters) = 0;
    virtual VeResult OpenPage(const char* name, IVeBrowserPage** page) = 0;
    virtual VeResult OpenPageFromStream(IVeStream* stream, IVeBrowserPage** page) = 0;
    virtual VeResult FlushCaches() = 0;
    virtual VeResult SetClip(const VeRect* rectangle) = 0;
    virtual VeResult GetClip(VeRect* rectangle) = 0;
    virtual VeResult SetBaseFolder(const char* folder) = 0;
    virtual VeResult GetBaseFolder(char* buffer, std::int32_t length) = 0;
    // The layout settings (no reference added).
    virtual IVeObjHash* GetSettings() = 0;
};

// Create function of the class record: "HTMLBlitBrowser" (26).
VeResult CreateHtmlBlitBrowser(IVeUnknown* outer, IVeUnknown** out);
