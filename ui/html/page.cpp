// The page object: a parsed, prepared and laid-out page model with the
// selected link. Layout and drawing take the browser's settings, caches,
// surface and clip; the page keeps only a plain pointer to its browser,
// whose cache holds the page, and the browser tells its pages when it goes.

#include "ui/html/page.h"

#include <algorithm>
#include <cstring>

#include "gfx/display/screen_scale.h"
#include "ui/html/browser.h"
#include "ui/html/draw.h"
#include "ui/html/layout.h"

namespace html {

namespace {

constexpr std::size_t kLongestHref = 255;
constexpr std::size_t kLongestTarget = 19;

void CopyCut(char* buffer, const char* text, std::size_t longest) {
    if (!buffer) return;
    const std::size_t length = std::min(std::strlen(text), longest);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

}  // namespace

Page::~Page() {
    if (browser_) browser_->PageGone(this);
}

std::int32_t Page::LinkAt(std::int32_t x, std::int32_t y) { return LinkAtPoint(root_.get(), x, y); }

VeResult Page::SetLinkState(std::int32_t index, std::int32_t state) {
    return html::SetLinkState(root_.get(), index, state, browser_ ? browser_->RasterCache() : nullptr);
}

VeResult Page::GetLinkState(std::int32_t index) { return html::GetLinkState(root_.get(), index); }

std::int32_t Page::GetLinkCount() {
    IVeComArray* links = ArrayIn(root_.get(), "links");
    return links ? links->GetCount() : 0;
}

VeResult Page::GetLink(std::int32_t index, char* href, char* target) {
    IVeObjHash* link = index >= 0 ? HashAt(ArrayIn(root_.get(), "links"), index) : nullptr;
    if (!link) return kVeFail;
    CopyCut(href, link->GetString("href", ""), kLongestHref);
    CopyCut(target, link->GetString("target", ""), kLongestTarget);
    return kVeOk;
}

VeResult Page::SelectLink(std::int32_t index) {
    if (selected_ >= 0) SetLinkState(selected_, kLinkNormal);
    if (index >= 0) SetLinkState(index, kLinkHighlighted);
    selected_ = index;
    return kVeOk;
}

VeResult Page::Layout(std::int32_t width, std::int32_t height) {
    if (!browser_) return kVeFail;
    return LayoutPage(root_.get(), width, height, browser_->GetSettings());
}

VeResult Page::GetSize(std::int32_t* width, std::int32_t* height) {
    IVeObjHash* body = HashIn(root_.get(), "cell");
    if (!body) return kVeFail;
    if (width) *width = body->GetInt("_width", 0);
    if (height) *height = body->GetInt("_height", 0);
    return kVeOk;
}

VeResult Page::Draw(std::int32_t x, std::int32_t y) {
    if (!browser_) return kVeFail;
    DrawContext context = browser_->DrawFor(root_.get());
    context.stretchBackground = gfx::MenusStretched();
    return DrawPage(x, y, context);
}

}  // namespace html
