#pragma once
// A framework component made straight from its create function, for fuzz
// targets that run without the class table; aborts when it cannot be made.
// Also the fuzz input as a memory stream and as a property sheet.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "framework/unknown.h"

template <class Interface>
Interface* MakeFuzzComponent(VeResult (*create)(IVeUnknown*, IVeUnknown**), std::uint32_t id) {
    IVeUnknown* object = nullptr;
    if (VeFailed(create(nullptr, &object))) std::abort();
    void* asked = nullptr;
    if (VeFailed(object->QueryInterface(id, &asked))) std::abort();
    object->Release();
    return static_cast<Interface*>(asked);
}

// A memory stream holding the bytes, read from the start.
inline IVeStream* FuzzInputStream(const void* data, std::size_t size) {
    auto* stream = MakeFuzzComponent<IVeStream>(CreateMemoryStream, kIidStream);
    if (size && VeFailed(stream->Write(data, static_cast<std::uint32_t>(size), nullptr))) std::abort();
    stream->Seek(0, kSeekFromStart, nullptr);
    return stream;
}

// A property sheet loaded from the bytes, whatever the load made of them.
inline IVeProperty* FuzzPropertySheet(const void* data, std::size_t size) {
    IVeStream* stream = FuzzInputStream(data, size);
    auto* sheet = MakeFuzzComponent<IVeProperty>(CreatePropertySheet, kIidProperty);
    sheet->Load(stream);
    stream->Release();
    return sheet;
}
