#pragma once
// The page model's building blocks: owned references, new dictionaries and
// arrays made through the class table, and borrowed views of what they hold.
// Every model object is an ObjHash whose "type" names what it is.

#include <cstdint>
#include <utility>

#include "framework/ive_array.h"
#include "framework/ive_hash.h"

namespace html {

// One owned reference; released when the holder goes.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* adopted) : object_(adopted) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.object_, nullptr));
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset(T* adopted = nullptr) {
        if (object_) object_->Release();
        object_ = adopted;
    }
    // Hands the reference over (to a collection, or a caller's out pointer).
    T* Take() { return std::exchange(object_, nullptr); }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// A new reference to a borrowed object.
template <class T>
T* Share(T* object) {
    if (object) object->AddRef();
    return object;
}

// Null when the class table cannot make one.
Ref<IVeObjHash> NewHash();
Ref<IVeComArray> NewArray();
// An ObjHash with "type" set.
Ref<IVeObjHash> NewObject(const char* type);

// Borrowed views: the object as a dictionary or an array, or null.
IVeObjHash* AsHash(IVeUnknown* object);
IVeComArray* AsArray(IVeUnknown* object);
IVeObjHash* HashIn(IVeObjHash* owner, const char* key);
IVeComArray* ArrayIn(IVeObjHash* owner, const char* key);
IVeObjHash* HashAt(IVeComArray* array, std::int32_t index);

// The object's "type", "" when it has none.
const char* TypeOf(IVeObjHash* object);
bool IsType(IVeObjHash* object, const char* type);

// Stores a new reference to `object` (the caller keeps its own).
bool AppendShared(IVeComArray* array, IVeUnknown* object);
bool StoreShared(IVeObjHash* owner, const char* key, IVeUnknown* object);

// Removes a key whether or not it is there.
void Drop(IVeObjHash* owner, const char* key);

}  // namespace html
