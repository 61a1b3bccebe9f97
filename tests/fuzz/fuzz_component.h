#pragma once
// A framework component made straight from its create function, for fuzz
// targets that run without the class table; aborts when it cannot be made.

#include <cstdint>
#include <cstdlib>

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
