// The game's own readers of ini files from anywhere: the same bytes as a
// map's map.ini (appearance keys, fog colour) and as the ordnance table
// (up to ten kinds). Neither may crash, hang or leak, and what they read
// must stay within their documented bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/landscape/map_settings.h"
#include "game/weapons/ordnance.h"

namespace {

template <class Interface>
Interface* Make(VeResult (*create)(IVeUnknown*, IVeUnknown**), std::uint32_t id) {
    IVeUnknown* object = nullptr;
    if (VeFailed(create(nullptr, &object))) std::abort();
    void* asked = nullptr;
    if (VeFailed(object->QueryInterface(id, &asked))) std::abort();
    object->Release();
    return static_cast<Interface*>(asked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto* stream = Make<IVeStream>(CreateMemoryStream, kIidStream);
    if (size && VeFailed(stream->Write(data, static_cast<std::uint32_t>(size), nullptr))) std::abort();
    stream->Seek(0, kSeekFromStart, nullptr);
    auto* sheet = Make<IVeProperty>(CreatePropertySheet, kIidProperty);
    sheet->Load(stream);
    stream->Release();

    game::MapSettings map;
    if (!VeFailed(game::ReadMapSettings(sheet, &map)) && map.bsp.empty()) std::abort();

    game::OrdnanceKind kinds[game::kMaxOrdnanceKinds];
    const int count = game::ReadOrdnanceTable(sheet, kinds);
    if (count < 0 || count > game::kMaxOrdnanceKinds) std::abort();
    for (int i = 0; i < count; ++i)
        if (kinds[i].name.size() > 63) std::abort();
    sheet->Release();
    return 0;
}
