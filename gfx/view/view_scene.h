#pragma once
// The scene corvus_view shows: one model (a clump, perhaps in copies, or a
// BSP world), its lights and a camera orbiting its bounding sphere. See
// view_scene.cpp.

#include <string>
#include <vector>

#include "gfx/core/types.h"
#include "gfx/view/view_options.h"

namespace gfx {
struct Camera;
struct Clump;
struct Frame;
struct Light;
struct Raster;
struct World;
}  // namespace gfx

namespace view {

class ViewScene {
public:
    ViewScene() = default;
    ~ViewScene();
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;

    // Reads the file and builds the scene for a screen of width x height;
    // false (logged) when the file cannot be read or shows nothing.
    bool Load(const ViewOptions& options, int width, int height);
    // Places the camera (and the lights that follow it) for a frame number
    // and draws the frame into the camera's raster.
    void Draw(int frame);
    gfx::Raster* Picture() const { return raster_; }

private:
    bool LoadClump(const std::string& path, int copies);
    bool LoadWorld(const std::string& path);
    void AddLights(LightMode mode);
    void PlaceCamera(int frame);

    gfx::World* world_ = nullptr;  // the BSP world, or one made to hold the clumps and lights
    std::vector<gfx::Clump*> clumps_;
    std::vector<gfx::Light*> lights_;
    std::vector<gfx::Frame*> frames_;  // of the camera and the lights
    gfx::Camera* camera_ = nullptr;
    gfx::Raster* raster_ = nullptr;
    gfx::Raster* depth_ = nullptr;
    gfx::Frame* cameraFrame_ = nullptr;
    gfx::Light* directional_ = nullptr;
    gfx::Light* point_ = nullptr;
    gfx::V3d centre_ = {0, 0, 0};
    float radius_ = 1;
    float distance_ = 1;
    float elevation_ = 0;  // degrees
    bool fog_ = false;
};

}  // namespace view
