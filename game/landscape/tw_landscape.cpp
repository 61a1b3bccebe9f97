// TwLandscape (module twopbsplandscape): one mission's map.
//
// Load reads maps\<name>\map.ini's [appearance] section (map_settings.cpp),
// the BSP world it names, the five sky-box faces, the sky's height
// adjustment and the fog colour, and adds two lights to the world: an
// ambient white light and a directional one pointing along (1, -1, 1).
// The world's box is raised by 1000 so that planes climbing above the hills
// stay inside it, and its sector drawing passes through the landscape.
//
// The landscape answers the ground queries of planes, weapons and ground
// objects (RayNearest, RayTest, RayFraction: the nearest front face a
// segment meets) and, per camera, draws the sky box and sets the fog
// (Draw), unless the modern look draws its own sky. The game creates it
// through the mission, holds it for the mission and ends it at the end;
// it owns the world, the sky textures and the lights.

#include "game/landscape/tw_landscape.h"

#include <cstdio>
#include <string>

#include "framework/framework_object.h"
#include "framework/not_ported.h"
#include "game/errors/error_log.h"
#include "game/landscape/itw_landscape.h"
#include "game/landscape/map_settings.h"
#include "game/landscape/sky_box.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/intersect.h"
#include "gfx/core/light.h"
#include "gfx/core/render_state.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/texture_scaling.h"
#include "render/modern/sky_tables.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr const char* kLandscapeModule = "twopbsplandscape";
constexpr float kWorldTopRaise = 1000.0f;
constexpr std::uint8_t kLandscapeWorldFlags = 13;

// The sector drawing that was installed before the landscape wrapped it.
gfx::SectorRenderCallback gInnerSectorRender = nullptr;

gfx::Sector* LandscapeSectorRender(gfx::Sector* sector) {
    return gInnerSectorRender ? gInnerSectorRender(sector) : sector;
}

struct NearestGround {
    bool hit = false;
    float fraction = 0;
    gfx::V3d normal = {};
};

gfx::Intersection* KeepNearest(gfx::Intersection* primitive, gfx::Sector*, gfx::CollisionTriangle* triangle,
                               float distance, void* data) {
    auto* nearest = static_cast<NearestGround*>(data);
    if (!nearest->hit || distance < nearest->fraction) *nearest = {true, distance, triangle->normal};
    return primitive;
}

// The linear fog ramp: no fog at the fog distance, all fog at the far clip.
// Entries are fog densities from the near end (255 is all fog), so the ramp
// is the identity, which the renderer draws as plain linear fog.
struct LinearFogTable {
    std::uint8_t entries[256];
    LinearFogTable() {
        for (int i = 0; i < 256; ++i) entries[i] = std::uint8_t(i);
    }
};

}  // namespace

namespace {

class TwLandscape final : public FrameworkObject<ITwLandscape, kIidTwLandscape> {
public:
    ~TwLandscape() override { End(); }

    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }

    VeResult Load(const char* name) override {
        End();
        if (!name || !*name) return kVeFail;
        const std::string folder = std::string("maps\\") + name + "\\";
        IVeProperty* sheet = LoadPropertyFile((folder + "map.ini").c_str());
        MapSettings settings;
        const VeResult read = ReadMapSettings(sheet, &settings);
        ReleaseObject(sheet);
        if (VeFailed(read)) {
            PortLog("TwLandscape_Load: %smap.ini has no [appearance] with a bsp", folder.c_str());
            return kVeFail;
        }
        const std::string previousPath = gfx::GetImagePath() ? gfx::GetImagePath() : "";
        gfx::SetImagePath(folder.c_str());
        const VeResult loaded = LoadWorld(folder + settings.bsp + ".bsp");
        if (!VeFailed(loaded)) {
            for (int face = 0; face < kSkyFaceCount; ++face)
                if (!settings.sky[face].empty()) sky_[face] = gfx::ReadTexture(settings.sky[face].c_str(), nullptr);
        }
        gfx::SetImagePath(previousPath.c_str());
        if (VeFailed(loaded)) return loaded;
        heightAdjust_ = settings.heightAdjust;
        hasFogColour_ = settings.hasFogColour;
        if (hasFogColour_) fogColour_ = settings.fogColour;
        // The map's down-scaling was for the map alone.
        gfx::SetTextureHalvings({0, 0, 0, 0});
        AddLights();
        gInnerSectorRender = gfx::GetSectorRenderCallback(world_);
        gfx::SetSectorRenderCallback(world_, &LandscapeSectorRender);
        return kVeOk;
    }

    VeResult End() override {
        for (gfx::Light*& light : lights_) {
            if (!light) continue;
            gfx::Frame* frame = light->object.frame;
            if (world_) gfx::RemoveLight(world_, light);
            gfx::DestroyLight(light);
            if (frame) gfx::DestroyFrame(frame);
            light = nullptr;
        }
        for (gfx::Texture*& face : sky_) {
            if (face) gfx::DestroyTexture(face);
            face = nullptr;
        }
        if (world_) gfx::DestroyWorld(world_);
        world_ = nullptr;
        hasFogColour_ = false;
        return kVeOk;
    }

    VeResult LoadWorldDirect(const char*) override {
        PortLog("Mothball code. Should not be here.");
        return kVeFail;
    }

    gfx::World* GetWorld() override { return world_; }

    VeResult Draw(gfx::Camera* camera) override {
        if (!camera) return kVeFail;
        // The modern look's sky, when it draws one, takes the sky box's place.
        if (render::modern::ModernSkyActive()) render::modern::DrawSky();
        else DrawSkyBox(camera, sky_, heightAdjust_);
        if (hasFogColour_)
            gfx::SetRenderState(gfx::kStateFogColour, std::uint32_t(fogColour_.a) << 24 | std::uint32_t(fogColour_.r) << 16 |
                                                          std::uint32_t(fogColour_.g) << 8 | std::uint32_t(fogColour_.b));
        static const LinearFogTable table;
        gfx::SetRenderState(gfx::kStateFogTable, static_cast<const void*>(table.entries));
        return kVeOk;
    }

    VeResult Reserved10() override { return kVeOk; }

    VeResult RayNearest(const gfx::Line* segment, gfx::V3d* point) override {
        TwGroundHit hit;
        if (!point || VeFailed(RayTest(segment, &hit)) || !hit.hit) return kVeNotFound;
        *point = hit.point;
        return kVeOk;
    }

    VeResult RayTest(const gfx::Line* segment, TwGroundHit* hit) override {
        if (!segment || !hit) return kVeFail;
        *hit = TwGroundHit();
        if (!world_) return kVeFail;
        gfx::Intersection line;
        line.type = gfx::kIntersectLine;
        line.line = *segment;
        NearestGround nearest;
        gfx::ForAllWorldIntersections(world_, &line, &KeepNearest, &nearest);
        if (!nearest.hit) return kVeOk;
        hit->hit = 1;
        hit->fraction = nearest.fraction;
        hit->point = gfx::Add(segment->start, gfx::Scale(gfx::Sub(segment->end, segment->start), nearest.fraction));
        hit->normal = nearest.normal;
        return kVeOk;
    }

    float RayFraction(const gfx::Line* segment) override {
        TwGroundHit hit;
        RayTest(segment, &hit);
        return hit.hit ? hit.fraction : 0.0f;
    }

    gfx::RGBA GetFogColour() override { return fogColour_; }

private:
    VeResult LoadWorld(const std::string& path) {
        gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
        if (!stream) {
            TwErrorReportDetail(kLandscapeModule, __LINE__, "Could not open map file:", path.c_str());
            return kVeFail;
        }
        if (gfx::FindChunk(stream, gfx::kChunkWorld, nullptr, nullptr)) world_ = gfx::ReadWorld(stream);
        gfx::CloseStream(stream);
        if (!world_) {
            TwErrorReportDetail(kLandscapeModule, __LINE__, "Could not read the map file - corrupted?:", path.c_str());
            return kVeFail;
        }
        gfx::GetWorldBox(world_)->sup.y += kWorldTopRaise;
        gfx::SetWorldFlags(world_, kLandscapeWorldFlags);
        return kVeOk;
    }

    void AddLights() {
        lights_[0] = gfx::CreateLight(gfx::kLightAmbient);
        lights_[1] = gfx::CreateLight(gfx::kLightDirectional);
        for (gfx::Light* light : lights_) {
            if (!light) continue;
            gfx::SetLightColor(light, 1, 1, 1);
            gfx::Frame* frame = gfx::CreateFrame();
            if (frame) gfx::SetFrame(&light->object, frame);
            gfx::AddLight(world_, light);
        }
        if (lights_[1] && lights_[1]->object.frame) {
            gfx::Matrix* m = gfx::GetFrameMatrix(lights_[1]->object.frame);
            const gfx::V3d along = {1, -1, 1};
            gfx::NormalizeVector(&m->at, &along);
            const gfx::V3d up = {0, 1, 0};
            gfx::V3d right = gfx::Cross(up, m->at);
            gfx::NormalizeVector(&m->right, &right);
            m->up = gfx::Cross(m->at, m->right);
            gfx::MarkMatrixUpdated(m);
            gfx::UpdateFrame(lights_[1]->object.frame);
        }
    }

    gfx::World* world_ = nullptr;
    gfx::Texture* sky_[kSkyFaceCount] = {};
    gfx::Light* lights_[2] = {};
    float heightAdjust_ = 0;
    bool hasFogColour_ = false;
    gfx::RGBA fogColour_ = {0, 0, 0, 255};
};

}  // namespace
}  // namespace game

VeResult CreateTwLandscape(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<game::TwLandscape>(outer, out);
}
