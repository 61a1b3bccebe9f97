#pragma once
// The base interface of every framework object and the interface ids.
//
// An interface is an abstract struct whose virtual functions stand in the
// framework's slot order; the slot order is part of the contract with
// component libraries, so no interface declares a virtual destructor (it would
// take a slot). Objects are destroyed by their own final Release.

#include <cstdint>

#include "framework/result.h"

// Interface ids: one byte names an interface. Only the low 8 bits of an id
// argument count (see InterfaceByte).
enum VeInterfaceId : std::uint32_t {
    kIidNone = 0,  // at creation: hand back the new object without a query
    kIidUnknown = 1,
    kIidMusicPlayer = 2,  // MetaMusic, StreamedMusic, RedbookAudio, DirectMusic
    kIidClassFactory = 3,
    kIidDebugCom = 4,
    kIidComArray = 5,
    kIidComHash = 6,
    kIidRwSurfaceParams = 7,
    kIidFontReader = 9,
    kIidFontCache = 10,
    kIidObjHash = 11,
    kIidHtmlBlitBrowser = 12,
    kIidBrowserPage = 13,
    kIidImageProc = 15,
    kIidInput = 16,  // also the input-driver category's interface
    kIidInt = 17,
    kIidMousePointer = 20,
    kIidOs = 21,
    kIidPointer = 22,
    kIidProperty = 23,
    kIidRwSurface = 24,
    kIidReal = 25,
    kIidRwRenderer = 26,
    kIidRwParticles = 27,
    kIidSoundControl = 28,
    kIidSoundRwWav = 29,
    kIidStorage = 30,
    kIidStream = 31,
    kIidString = 32,
    kIidTextRenderer = 33,
    kIidWin32 = 34,
    kIidTwAiPlane = 35,
    kIidTwCamera = 36,
    kIidTwGame = 37,
    kIidTwGroundObject = 38,  // TwGroundObject and TwAiGround
    kIidTwLandscape = 39,
    kIidTwMission = 40,
    kIidTwObject = 41,
    kIidTwPlane = 42,
    kIidTwWeapons = 43,
};

constexpr std::uint8_t InterfaceByte(std::uint32_t id) { return static_cast<std::uint8_t>(id & 0xFFu); }

struct IVeUnknown {
    // On success stores the object, as the interface asked for, in `out`,
    // adds a reference and returns 0; otherwise stores null and returns
    // kVeNoInterface.
    virtual VeResult QueryInterface(std::uint32_t id, void** out) = 0;
    // Both return the new reference count; at 0 the object is gone.
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IVeUnknown() = default;
};

// Releases a reference that may be null (a slot of a collection).
inline void ReleaseObject(IVeUnknown* object) {
    if (object) object->Release();
}

// Releases a held reference (if any) and forgets it.
template <class Interface>
void ReleaseAndClear(Interface*& object) {
    ReleaseObject(object);
    object = nullptr;
}
