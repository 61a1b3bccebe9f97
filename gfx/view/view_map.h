#pragma once
// corvus_view's map view: a map of the game folder with the game's own
// landscape, sky box, fog, player camera, weapons and particles. See
// view_map.cpp.

#include <string>

#include "game/game_object/quiet_game.h"

namespace gfx {
struct Raster;
}
struct ITwCamera;
struct ITwLandscape;
struct ITwObject;
struct ITwWeapons;

namespace view {

class MapView {
public:
    MapView() = default;
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // The working folder is the game folder. False (logged) when the map
    // or the rasters cannot be made.
    bool Load(const std::string& map, int width, int height);
    // One game step and one picture; `frame` counts from 0.
    void Draw(int frame);
    gfx::Raster* Picture() const { return raster_; }

private:
    void MoveFollowed(int frame);
    void EmitAll(const gfx::V3d& at);

    game::QuietGame game_;
    render::IVeRwParticles* particles_ = nullptr;
    ITwLandscape* landscape_ = nullptr;
    ITwWeapons* weapons_ = nullptr;
    ITwObject* followed_ = nullptr;
    ITwCamera* camera_ = nullptr;
    gfx::Raster* raster_ = nullptr;
    gfx::Raster* depth_ = nullptr;
    gfx::V3d centre_ = {};
};

}  // namespace view
