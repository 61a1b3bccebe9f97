#pragma once
// COMArray (class 4, interface 5): an array of object pointers. See
// com_array.cpp.
//
// Storing an object (Add, InsertAt, SetAt) hands the caller's reference to
// the array, which releases it when the position is overwritten or removed or
// the array dies. GetAt returns the object without adding a reference. A
// store that is refused (an index outside the array, a failed allocation)
// leaves the reference with the caller.

#include <cstdint>

#include "framework/unknown.h"

struct IVeComArray : IVeUnknown {
    // Unknown slot of the original interface; logs that it is not ported.
    virtual VeResult NotProvided0C() = 0;
    // Sets the capacity to n, releasing the objects past it; 1, or 0 when the
    // allocation fails.
    virtual std::int32_t Reserve(std::int32_t n) = 0;
    // Releases the objects at n and above, or grows to n with null positions.
    virtual VeResult SetCount(std::int32_t n) = 0;
    // Shrinks the capacity to the count (no storage at all for 0).
    virtual VeResult Compact() = 0;
    virtual std::int32_t GetCount() = 0;
    // Releases every object and frees the storage.
    virtual VeResult RemoveAll() = 0;
    // Releases the object and closes the gap; kVeOutOfRange outside the array.
    virtual VeResult RemoveAt(std::int32_t index) = 0;
    // Appends; returns the new index, or -1 when the array cannot grow.
    virtual std::int32_t Add(IVeUnknown* object) = 0;
    // Inserts at 0 ... count; kVeOutOfRange for other indexes.
    virtual VeResult InsertAt(std::int32_t index, IVeUnknown* object) = 0;
    // The object, or null outside 0 ... count - 1.
    virtual IVeUnknown* GetAt(std::int32_t index) = 0;
    // Replaces the object (releasing the old one unless it is the same);
    // kVeOutOfRange outside the array.
    virtual VeResult SetAt(std::int32_t index, IVeUnknown* object) = 0;
};

// Create function of the class record.
VeResult CreateComArray(IVeUnknown* outer, IVeUnknown** out);
