// mission.ini from anywhere, read over an in-memory sheet with archetype
// defaults stubbed: no crash, hang or leak, and the lists stay within their
// capacities.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/missions/mission_file.h"
#include "tests/fuzz/fuzz_component.h"

namespace {

float StubEndurance(game::ArchetypeList, int, void*) { return 1.0f; }
float StubHighSpeed(int, void*) { return 50.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* stream = MakeFuzzComponent<IVeStream>(CreateMemoryStream, kIidStream);
    if (size && VeFailed(stream->Write(data, static_cast<std::uint32_t>(size), nullptr))) std::abort();
    stream->Seek(0, kSeekFromStart, nullptr);
    auto* sheet = MakeFuzzComponent<IVeProperty>(CreatePropertySheet, kIidProperty);
    sheet->Load(stream);
    stream->Release();

    game::MissionHeader header;
    if (!VeFailed(game::ReadMissionHeader(sheet, &header))) {
        if (header.groundArchetypes.size() > 64 || header.airArchetypes.size() > 32 || header.vehicleArchetypes.size() > 32)
            std::abort();
        for (int players = 1; players <= 2; ++players) {
            game::MissionPlacements placements;
            game::ReadMissionPlacements(sheet, header, players, {StubEndurance, StubHighSpeed, nullptr}, &placements);
            if (placements.ground.size() > 1200 || placements.air.size() > 100 || placements.vehicles.size() > 100) std::abort();
            for (const auto& air : placements.air)
                if (air.goalCount < 0 || air.goalCount > 64 || air.archetypeIndex >= int(header.airArchetypes.size())) std::abort();
        }
    }
    sheet->Release();
    return 0;
}
