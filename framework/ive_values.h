#pragma once
// The framework's boxed values: Int, Real, String and Pointer. Each is a
// framework-style object (interface id 1 and its own) whose slots follow the
// base three in the order below; collections hold them to store typed data.

#include <cstdint>

#include "framework/unknown.h"

// Int (class 33, interface 17): a signed 32-bit integer, 0 at creation.
struct IVeInt : IVeUnknown {
    // Stores the value and returns it.
    virtual std::int32_t Set(std::int32_t value) = 0;
    virtual std::int32_t Get() = 0;
};

// Real (class 52, interface 25): a 32-bit float, 0 at creation.
struct IVeReal : IVeUnknown {
    virtual VeResult Set(float value) = 0;
    virtual float Get() = 0;
};

// Pointer (class 43, interface 22): an untyped pointer it does not own, null
// at creation.
struct IVePointer : IVeUnknown {
    // Stores the pointer; returns 0.
    virtual VeResult Set(void* pointer) = 0;
    virtual void* Get() = 0;
};

// String (class 65, interface 32): an owned copy of a text, or null.
struct IVeString : IVeUnknown {
    // Stores a copy of `text`; null clears. kVeOutOfMemory leaves the old text.
    virtual VeResult Set(const char* text) = 0;
    // The stored text (valid until the next change) or null.
    virtual const char* Get() = 0;
    // Appends `text`; a null or empty text changes nothing.
    virtual VeResult Append(const char* text) = 0;
    // The character count, or -1 when the text is null.
    virtual std::int32_t Length() = 0;
};

// Create functions of the class records.
VeResult CreateIntValue(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateRealValue(IVeUnknown* outer, IVeUnknown** out);
VeResult CreatePointerValue(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateStringValue(IVeUnknown* outer, IVeUnknown** out);
