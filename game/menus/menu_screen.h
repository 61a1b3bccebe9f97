#pragma once
// The menu screen: the surface over the screen raster, the screen-sized
// image pages and the pointer are drawn into, the camera, the browser and
// the mouse pointer. See menu_screen.cpp and show_page.cpp.

#include <string>

#include "framework/result.h"
#include "platform/images/interfaces.h"
#include "ui/html/interfaces.h"
#include "ui/pointer/mouse_pointer.h"
#include "ui/renderer/interfaces.h"

namespace gfx {
struct Raster;
struct Camera;
}  // namespace gfx

namespace game {

struct MenuScreen {
    int width = 0, height = 0;
    IPortImage* surface = nullptr;  // RwSurface over the screen raster
    gfx::Raster* raster = nullptr;  // the surface's, not owned here
    IPortImage* image = nullptr;    // what pages and the pointer are drawn into
    gfx::Raster* depthRaster = nullptr;
    gfx::Camera* camera = nullptr;
    IPortImageFactory* images = nullptr;
    IPortImageParams* rasterParams = nullptr;
    IVeHtmlBlitBrowser* browser = nullptr;
    IVeBrowserPage* page = nullptr;
    IVeMousePointer* pointer = nullptr;  // null when it could not be set up
};

MenuScreen& Screen();

// Makes the surface, image, depth raster and camera for a w x h screen;
// kVeFail (nothing kept) when a raster cannot be made.
VeResult MakeMenuCamera(int width, int height, int depth);
// Creates and sets up the browser and the mouse pointer. A browser that
// cannot be set up ends the process (code 1) after its report; without a
// pointer the menus run on (reported, the failure returned).
VeResult TwMenu_OpenBrowser();
// Releases the page, browser and pointer, then the camera objects.
void CloseMenuScreen();

// Fills in and opens a page (a name relative to the language folder); a
// page that cannot be read leaves the previous one and returns kVeFail.
VeResult ShowPage(const std::string& name);

}  // namespace game
