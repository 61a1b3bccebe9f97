// The cockpit display: speed dial, throttle needle, bullet holes and the
// newest hole's splat, the ordnance picture and count in the lower-left
// corner (scaled about the top-left corner), and the map disc, compass and
// group markers in the top-right corner (scaled about that corner). Each
// piece is a textured triangle fan of the layout (cockpit_layout.cpp).

#include "game/planes/cockpit_display.h"

#include <cstdio>
#include <string>

#include "game/game_object/itw_game.h"
#include "game/planes/plane_render_hooks.h"
#include "gfx/core/render_state.h"
#include "gfx/core/texture.h"

namespace game {
namespace {

// Passed to Im2DRenderPrimitive as the primitive type for every fan DrawFan draws.
constexpr int kTriangleFan = 5;
// Indexed by HudImage, so the order must match that enum; Load reads each name with the same name
// plus "m" as its mask.
constexpr const char* kHudImageNames[kHudImageCount] = {
    "speeddial", "speedo", "smalltarget", "gun", "smallally", "smallenemy", "planeicon",
    "compass",   "bullethole", "bomb",    "rocket", "splat", "map",
};

// Binds the image's raster, or none when the image is null so the fan draws untextured, then draws
// all N vertices: 4 for each quad, 12 for the map disc.
template <std::size_t N>
void DrawFan(const std::array<gfx::Im2DVertex, N>& fan, const gfx::Texture* image) {
    gfx::SetRenderState(gfx::kStateTextureRaster, image ? static_cast<const void*>(image->raster) : nullptr);
    gfx::Im2DRenderPrimitive(kTriangleFan, fan.data(), int(N));
}

// Saves a render state and puts it back when the drawing ends.
class KeptState {
public:
    // Reads the current value before setting the new one and writes it back on destruction;
    // DrawCockpit's locals unwind in reverse order.
    KeptState(int state, std::uint32_t value) : state_(state) {
        gfx::GetRenderState(state, &previous_);
        gfx::SetRenderState(state, value);
    }
    ~KeptState() { gfx::SetRenderState(state_, std::uint32_t(previous_)); }

private:
    int state_;
    std::uintptr_t previous_ = 0;
};

// Places the plane in the world box as map coordinates 0 .. 1, and a box with no width or depth
// centres it at 0.5: minX 0, maxX 1000 and x 250 give mapU 0.25. Markers that PlaceMarker rejects
// are skipped.
void DrawMapCorner(const CockpitView& view, const HudImages& images) {
    const WorldBox& box = view.box;
    const float spanX = box.maxX - box.minX, spanZ = box.maxZ - box.minZ;
    const float mapU = spanX > 0 ? (view.position.x - box.minX) / spanX : 0.5f;
    const float mapV = spanZ > 0 ? (view.position.z - box.minZ) / spanZ : 0.5f;
    const float heading = CockpitHeading(view.at.x, view.at.z);
    DrawFan(MapDisc(view.viewWidth, heading, mapU, mapV), images.images[kHudMap]);
    DrawFan(Compass(view.viewWidth, heading), images.images[kHudCompass]);
    for (const CockpitMarker& marker : view.markers) {
        MarkerPlace place;
        if (PlaceMarker(box, view.viewWidth, view.position.x, view.position.z, view.at.x, view.at.z, view.right.x,
                        view.right.z, marker.x, marker.z, &place))
            DrawFan(Marker(place), images.images[marker.image]);
    }
}

}  // namespace

PlaneRenderHooks gPlaneRenderHooks;

// Release comes first so a second Load drops the earlier references; the image path (null taken as
// empty) is put back at the end.
void HudImages::Load() {
    Release();
    const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
    gfx::SetImagePath(".\\Ui\\");
    for (int i = 0; i < kHudImageCount; ++i)
        images[i] = gfx::ReadTexture(kHudImageNames[i], (std::string(kHudImageNames[i]) + "m").c_str());
    // A map the landscape already loaded wins over the picture in Ui.
    if (gfx::Texture* map = gfx::FindNamedTexture(gfx::GetCurrentTexDictionary(), "map")) {
        // The Ui copy is destroyed before the slot takes the dictionary's map through
        // AddTextureRef; Release later passes it to DestroyTexture like every other slot.
        if (images[kHudMap]) gfx::DestroyTexture(images[kHudMap]);
        images[kHudMap] = gfx::AddTextureRef(map);
    }
    gfx::SetImagePath(previousPath.c_str());
}

// Nulls each slot, so a second call, or the destructor after an explicit call, destroys nothing
// twice.
void HudImages::Release() {
    for (gfx::Texture*& image : images) {
        if (image) gfx::DestroyTexture(image);
        image = nullptr;
    }
}

void SetPlaneRenderHooks(const PlaneRenderHooks& hooks) { gPlaneRenderHooks = hooks; }
const PlaneRenderHooks& PlaneRenderHooksInUse() { return gPlaneRenderHooks; }

void DrawCockpit(const CockpitView& view, const HudImages& images, ITwGame* game) {
    if (gPlaneRenderHooks.damageEffect)
        gPlaneRenderHooks.damageEffect(view.hitFlash, view.endurance != 0 ? view.damage / view.endurance : 0);
    const KeptState zTest(gfx::kStateZTestEnable, 0);
    const KeptState zWrite(gfx::kStateZWriteEnable, 0);
    const KeptState vertexAlpha(gfx::kStateVertexAlphaEnable, 1);
    const KeptState address(gfx::kStateTextureAddress, gfx::kAddressClamp);
    const KeptState sourceBlend(gfx::kStateSourceBlend, gfx::kBlendSourceAlpha);
    const KeptState destinationBlend(gfx::kStateDestinationBlend, gfx::kBlendInverseSourceAlpha);

    // Dial pieces scale about the top-left corner and the map corner about (viewWidth, 0), so each
    // stays at its corner at any HUD scale; the scale goes back to the top-left before the holes.
    gfx::SetIm2DScale(view.hudScale, 0, 0);
    DrawFan(SpeedDial(), images.images[kHudSpeedDial]);
    DrawFan(ThrottleNeedle(view.throttle), images.images[kHudSpeedo]);

    gfx::SetIm2DScale(view.hudScale, view.viewWidth, 0);
    DrawMapCorner(view, images);
    gfx::SetIm2DScale(view.hudScale, 0, 0);

    const int holes = BulletHoleCount(view.damage, view.endurance);
    for (int i = 0; i < holes; ++i) {
        float x = 0, y = 0;
        // BulletHole writes the hole's base into x and y, which centre the splat; only the newest
        // hole gets one, and only while the flash runs.
        DrawFan(BulletHole(i, &x, &y), images.images[kHudBulletHole]);
        if (i == holes - 1 && view.hitFlash > 0) DrawFan(Splat(x, y, view.hitFlash), images.images[kHudSplat]);
    }
    if (view.ordnanceType > 0) {
        // Type 1 shows the bomb, any other positive type the rocket.
        DrawFan(OrdnancePicture(), images.images[view.ordnanceType == 1 ? kHudBomb : kHudRocket]);
        char count[16];
        std::snprintf(count, sizeof(count), "%d", view.ordnanceCount);
        if (game) game->DrawText(66, 68, count);
    }
    // Unbinds the texture and resets the scale so later 2D drawing is unaffected.
    gfx::SetRenderState(gfx::kStateTextureRaster, static_cast<const void*>(nullptr));
    gfx::SetIm2DScale(1, 0, 0);
}

}  // namespace game
