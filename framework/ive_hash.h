#pragma once
// The text-keyed dictionaries: COMHash (class 5, interface 6), a map from
// text keys to objects, and ObjHash (class 41, interface 11), a COMHash with
// typed getters and setters over the boxed values. See com_hash.cpp.
//
// Storing an object hands the caller's reference to the table; the table
// releases it when the entry is replaced or removed or the table dies. Get
// returns the object without adding a reference. A failed store leaves the
// reference with the caller.

#include <cstdint>

#include "framework/unknown.h"

// Called for every entry by ForEach; a negative result stops the walk.
using VeHashVisitor = VeResult (*)(const char* key, IVeUnknown* object, void* user);

struct IVeComHash : IVeUnknown {
    // Releases every object, frees every entry and restarts with one bucket;
    // the table grows past `loadFactor` entries per bucket (0 means 5).
    virtual VeResult Reset(std::uint32_t loadFactor) = 0;
    // Visits the entries bucket by bucket, each bucket newest first; returns
    // the first negative visitor result, else 0.
    virtual VeResult ForEach(VeHashVisitor visit, void* user) = 0;
    // Releases the key's object and drops the entry; kVeFail when absent.
    virtual VeResult Remove(const char* key) = 0;
    // Stores `object` under `key`, releasing an earlier, different object.
    virtual VeResult Set(const char* key, IVeUnknown* object) = 0;
    virtual IVeUnknown* Get(const char* key) = 0;
    // 1 when the key is present, else 0.
    virtual std::int32_t Contains(const char* key) = 0;
    virtual std::int32_t GetCount() = 0;
    // Releases every object and drops every entry; the buckets stay.
    virtual VeResult RemoveAll() = 0;
};

struct IVeObjHash : IVeUnknown {
    virtual VeResult Reset(std::uint32_t loadFactor) = 0;
    virtual VeResult ForEach(VeHashVisitor visit, void* user) = 0;
    virtual VeResult Remove(const char* key) = 0;
    // Typed setters store a new value object under the key (releasing
    // whatever was there); typed getters return the fallback when the key is
    // absent or holds an object of another class.
    virtual VeResult SetInt(const char* key, std::int32_t value) = 0;
    virtual std::int32_t GetInt(const char* key, std::int32_t fallback) = 0;
    virtual VeResult SetReal(const char* key, float value) = 0;
    virtual float GetReal(const char* key, float fallback) = 0;
    virtual VeResult SetString(const char* key, const char* text) = 0;
    // The String object's own text: valid while the entry stays unchanged.
    virtual const char* GetString(const char* key, const char* fallback) = 0;
    virtual VeResult SetPointer(const char* key, void* pointer) = 0;
    virtual void* GetPointer(const char* key, void* fallback) = 0;
    virtual VeResult Set(const char* key, IVeUnknown* object) = 0;
    virtual IVeUnknown* Get(const char* key) = 0;
    virtual std::int32_t Contains(const char* key) = 0;
    virtual std::int32_t GetCount() = 0;
    virtual VeResult RemoveAll() = 0;
};

// The hash of a key: the sum over its bytes c at positions i of
// (c << k) + (c >> (8 - k)) with k = i mod 8, in 32-bit arithmetic.
std::uint32_t ComHashKey(const char* key);

// Create functions of the class records. ObjHash needs the value classes
// (Int, Real, String, Pointer) and COMHash registered.
VeResult CreateComHash(IVeUnknown* outer, IVeUnknown** out);
VeResult CreateObjHash(IVeUnknown* outer, IVeUnknown** out);
