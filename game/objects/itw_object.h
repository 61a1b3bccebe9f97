#pragma once
// ITwObject (interface 41): the common operations of every game object in
// their slot order, the common property numbers and typed helpers for them,
// and the instance record an object is made from.

#include <cstdint>

#include "framework/unknown.h"
#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"
#include "platform/input/input_event.h"

namespace gfx {
struct Camera;
struct World;
}  // namespace gfx

struct ITwLandscape;

// Type flags used across the game.
enum TwTypeFlag : std::int32_t {
    kTypeFlagSoft = 1,  // planes set it; collisions treat it as soft
    kTypeFlagGround = 64,
    kTypeFlagAirArchetype = 256,
    kTypeFlagPlayer = 512,
    kTypeFlagPlane = 1024,
};

// Common property numbers. Get stores into `*out` a pointer to the value
// (matrix, vectors, endurance), the object itself (model, world, owner
// value, landscape, instance record, draw function) or, for the integers,
// the value in the pointer's bits. Set takes the same: a pointer to the
// matrix, a vector or the endurance; the object itself; or the integer in
// the pointer's bits. Owners (planes) answer some numbers with their own
// values; unknown numbers fail with kVeOutOfRange.
enum TwProperty : std::int32_t {
    kPropMatrix = 0,
    kPropPosition = 1,
    kPropAt = 2,
    kPropRight = 3,  // get: the matrix
    kPropUp = 4,
    kPropModel = 5,
    kPropWorld = 6,
    kPropOwnerValue = 7,
    kPropLandscape = 8,
    kPropTypeFlags = 9,
    kPropIdentifier = 10,
    kPropEndurance = 11,
    kPropGroups = 12,
    kPropInstance = 13,
    kPropDrawFunction = 14,
    // Planes (Part of the flight model): flight values, speed, camera.
    kPropFlightValues = 26,
    kPropSpeed = 27,
};

// Indices into a plane's flight values (property 26) used outside planes.
enum TwFlightValue : int { kFlightBackLength = 14, kFlightStarboardLength = 16 };

// What a placed object is made from (the mission's instance lists). Owners
// with more fields (vehicles, planes) extend it.
struct TwInstanceRecord {
    std::int32_t identifier = 0;
    gfx::Matrix matrix = gfx::IdentityMatrix();
    struct ITwObject* archetype = nullptr;
    float endurance = 1.0f;
    std::int32_t typeFlags = 0;
    std::int32_t archetypeIndex = 0;
    std::int32_t groups = 0;
};

struct ITwObject : IVeUnknown {
    virtual VeResult ClearLandscapeLink() = 0;
    virtual VeResult ReleaseLandscape() = 0;
    // Null: an empty object (endurance 1).
    virtual VeResult Init(const TwInstanceRecord* record) = 0;
    virtual VeResult End() = 0;
    virtual VeResult SetProperty(std::int32_t number, const void* value) = 0;
    virtual VeResult GetProperty(std::int32_t number, void** out) = 0;
    virtual VeResult Draw(gfx::Camera* camera) = 0;
    virtual VeResult Update() = 0;
    virtual VeResult HandleEvent(const InputEvent* event) = 0;
    // Adds damage; `attacker` is the identifier of who caused it (0 none).
    virtual VeResult Damage(float amount, std::int32_t attacker) = 0;
    virtual std::int32_t IsDead() = 0;
};

// Typed property access.
inline void* ObjectPointer(ITwObject* object, std::int32_t number) {
    void* value = nullptr;
    if (!object || VeFailed(object->GetProperty(number, &value))) return nullptr;
    return value;
}
inline std::int32_t ObjectInt(ITwObject* object, std::int32_t number) {
    return std::int32_t(reinterpret_cast<std::intptr_t>(ObjectPointer(object, number)));
}
inline VeResult SetObjectInt(ITwObject* object, std::int32_t number, std::int32_t value) {
    return object->SetProperty(number, reinterpret_cast<const void*>(std::intptr_t(value)));
}
inline const gfx::Matrix* ObjectMatrix(ITwObject* object) {
    return static_cast<const gfx::Matrix*>(ObjectPointer(object, kPropRight));
}
inline gfx::Clump* ObjectModel(ITwObject* object) { return static_cast<gfx::Clump*>(ObjectPointer(object, kPropModel)); }
inline std::int32_t ObjectIdentifier(ITwObject* object) { return ObjectInt(object, kPropIdentifier); }
inline std::int32_t ObjectTypeFlags(ITwObject* object) { return ObjectInt(object, kPropTypeFlags); }
inline float ObjectEndurance(ITwObject* object) {
    const float* endurance = static_cast<const float*>(ObjectPointer(object, kPropEndurance));
    return endurance ? *endurance : 0.0f;
}
// A plane's speed; 0 for objects without one.
inline float ObjectSpeed(ITwObject* object) {
    const float* speed = static_cast<const float*>(ObjectPointer(object, kPropSpeed));
    return speed ? *speed : 0.0f;
}
