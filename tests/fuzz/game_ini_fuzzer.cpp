// The game's own readers of ini files from anywhere: the same bytes as a
// map's map.ini (appearance keys, fog colour), as the ordnance table (up to
// ten kinds) and as a plane.ini, whose flight values then fly a second on
// the ground and in the air. None may crash, hang or leak, and what they
// read must stay within their documented bounds; a plane with values of
// ordinary size (zeros included) stays finite.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/landscape/map_settings.h"
#include "game/planes/flight_model.h"
#include "game/planes/plane_settings.h"
#include "game/weapons/ordnance.h"
#include "tests/fuzz/fuzz_component.h"

namespace {

bool OrdinarySize(const game::FlightValues& values) {
    const float* words = &values.mass;
    for (int i = 0; i < 23; ++i) {
        const float magnitude = std::fabs(words[i]);
        if (magnitude != 0 && !(magnitude >= 1e-3f && magnitude <= 1e4f)) return false;
    }
    return true;
}

bool FiniteMatrix(const gfx::Matrix& m) {
    for (const gfx::V3d& v : {m.right, m.up, m.at, m.pos})
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    return true;
}

void FlyPlane(IVeProperty* sheet) {
    game::PlaneSettings plane;
    if (VeFailed(game::ReadPlaneSettings(sheet, &plane, nullptr))) return;
    const game::FlightValues& values = plane.flight;
    if (!(values.fireRate > 0) || !std::isfinite(values.fireInterval)) std::abort();
    for (const std::string& sound : plane.sounds)
        if (sound.size() > 31 || sound.rfind("Sound\\", 0) != 0) std::abort();
    game::FlightBody ground, air;
    ground.throttle = air.throttle = 1;
    air.state = game::kPlaneFlying;
    for (int i = 0; i < 60; ++i) {
        game::GroundStep(ground, values, nullptr, 1.0f / 60);
        game::AirStep(air, values, {}, 1.0f / 60);
    }
    if (OrdinarySize(values) && (!FiniteMatrix(ground.display) || !FiniteMatrix(air.display))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IVeProperty* sheet = FuzzPropertySheet(data, size);

    game::MapSettings map;
    if (!VeFailed(game::ReadMapSettings(sheet, &map)) && map.bsp.empty()) std::abort();

    game::OrdnanceKind kinds[game::kMaxOrdnanceKinds];
    const int count = game::ReadOrdnanceTable(sheet, kinds);
    if (count < 0 || count > game::kMaxOrdnanceKinds) std::abort();
    for (int i = 0; i < count; ++i)
        if (kinds[i].name.size() > 63) std::abort();
    FlyPlane(sheet);
    sheet->Release();
    return 0;
}
