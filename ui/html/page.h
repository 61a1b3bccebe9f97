/*
 * Wraps one parsed page model for the browser. The root is owned through a Ref, while the browser
 * is held only by plain pointer, and the link index chosen by SelectLink is kept beside them. Link
 * queries and GetPageProperties read the root through the model helpers. Layout and Draw go
 * through the browser and fail once ForgetBrowser has cleared it.
 */
#pragma once
// The page object the browser hands out (interface 13). See page.cpp.

#include <string>

#include "framework/framework_object.h"
#include "ui/html/interfaces.h"
#include "ui/html/model.h"

namespace html {

class Browser;

class Page final : public FrameworkObject<IVeBrowserPage, kIidBrowserPage> {
public:
    Page(Browser* browser, Ref<IVeObjHash> root, std::string folder)
        : browser_(browser), root_(std::move(root)), folder_(std::move(folder)) {}
    ~Page() override;

    std::int32_t LinkAt(std::int32_t x, std::int32_t y) override;
    VeResult SetLinkState(std::int32_t index, std::int32_t state) override;
    VeResult GetLinkState(std::int32_t index) override;
    std::int32_t GetLinkCount() override;
    VeResult GetLink(std::int32_t index, char* href, char* target) override;
    VeResult SelectLink(std::int32_t index) override;
    std::int32_t GetSelectedLink() override { return selected_; }
    VeResult Layout(std::int32_t width, std::int32_t height) override;
    VeResult GetSize(std::int32_t* width, std::int32_t* height) override;
    VeResult Draw(std::int32_t x, std::int32_t y) override;
    IVeObjHash* GetPageProperties() override { return HashIn(root_.get(), "pageproperties"); }

    IVeObjHash* Root() const { return root_.get(); }
    const std::string& Folder() const { return folder_; }
    // The browser is going: drawing and layout fail from now on.
    void ForgetBrowser() { browser_ = nullptr; }

private:
    Browser* browser_;
    Ref<IVeObjHash> root_;
    // -1 means no link is selected; SelectLink sets the previous link back to normal before it
    // stores the new index.
    std::int32_t selected_ = -1;
    std::string folder_;
};

}  // namespace html
