// Page-model helpers over the framework's ObjHash and COMArray classes.

#include "ui/html/model.h"

#include <cstring>

#include "framework/factory.h"

namespace html {

namespace {

// Creates by class number and interface id; an empty Ref when creation fails.
template <class T>
Ref<T> MakeByClass(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    if (Ve_CreateInstance(classNumber, id, &out) < 0) return {};
    return Ref<T>(static_cast<T*>(out));
}

// The interface of a stored object without keeping a reference: the owner
// holds one for as long as the entry stays.
template <class T>
T* Borrow(IVeUnknown* object, std::uint32_t id) {
    // Null when the object is null or lacks the interface. The reference QueryInterface added is
    // given back at once.
    if (!object) return nullptr;
    void* out = nullptr;
    if (object->QueryInterface(id, &out) < 0 || !out) return nullptr;
    T* typed = static_cast<T*>(out);
    typed->Release();
    return typed;
}

}  // namespace

Ref<IVeObjHash> NewHash() { return MakeByClass<IVeObjHash>(kClassObjHash, kIidObjHash); }
Ref<IVeComArray> NewArray() { return MakeByClass<IVeComArray>(kClassComArray, kIidComArray); }

// An object whose "type" cannot be set is released, and null comes back.
Ref<IVeObjHash> NewObject(const char* type) {
    Ref<IVeObjHash> object = NewHash();
    if (object && object->SetString("type", type) < 0) object.Reset();
    return object;
}

IVeObjHash* AsHash(IVeUnknown* object) { return Borrow<IVeObjHash>(object, kIidObjHash); }
IVeComArray* AsArray(IVeUnknown* object) { return Borrow<IVeComArray>(object, kIidComArray); }

// A null owner or array yields null, so lookups can be chained through missing entries.
IVeObjHash* HashIn(IVeObjHash* owner, const char* key) { return owner ? AsHash(owner->Get(key)) : nullptr; }
IVeComArray* ArrayIn(IVeObjHash* owner, const char* key) { return owner ? AsArray(owner->Get(key)) : nullptr; }
IVeObjHash* HashAt(IVeComArray* array, std::int32_t index) { return array ? AsHash(array->GetAt(index)) : nullptr; }

// Falls back to an empty string, so results can go to strcmp without a null check.
const char* TypeOf(IVeObjHash* object) { return object ? object->GetString("type", "") : ""; }
bool IsType(IVeObjHash* object, const char* type) { return std::strcmp(TypeOf(object), type) == 0; }

// Adds the array's own reference first and takes it back if Add fails, so the caller's reference
// is untouched either way.
bool AppendShared(IVeComArray* array, IVeUnknown* object) {
    if (!array || !object) return false;
    object->AddRef();
    if (array->Add(object) >= 0) return true;
    object->Release();
    return false;
}

// The reference is added before Set and given back if Set fails.
bool StoreShared(IVeObjHash* owner, const char* key, IVeUnknown* object) {
    if (!owner || !object) return false;
    if (owner->Get(key) == object) return true;  // the table keeps one reference per entry
    object->AddRef();
    if (owner->Set(key, object) >= 0) return true;
    object->Release();
    return false;
}

// Removes only keys that are present.
void Drop(IVeObjHash* owner, const char* key) {
    if (owner && owner->Contains(key)) owner->Remove(key);
}

}  // namespace html
