#pragma once
// The sound and music tests' class table: the framework classes (the music
// list uses them) and the sound and music classes, registered without the game.

#include <cstdint>
#include <iterator>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/memory.h"
#include "platform/music/classes.h"
#include "platform/sound/classes.h"
#include "tests/framework/framework_classes.h"

namespace audio_testing {

inline void RegisterAudioClasses() {
    testing_framework::RegisterFrameworkClasses();
    static const ClassRecord kRecords[] = {
        {kClassMetaMusic, "MetaMusic", "Vesta.MetaMusic.5.1", "Vesta.MetaMusic", CreateMetaMusic, nullptr, kCategoryNone},
        {kClassStreamedMusic, "Win32StreamedMusic", "Vesta.Win32StreamedMusic.5.1", "Vesta.Win32StreamedMusic", CreateStreamedMusic, nullptr, kCategoryNone},
        {kClassRedbookAudio, "Vesta - Windows Red-book CD Audio", "Vesta.WindowsCDAudioRedbook.5.1", "Vesta.WindowsCDAudioRedbook", CreateRedbookAudio, nullptr, kCategoryNone},
        {kClassSoundRwWav, "Vesta - Standard SoundRW Wav", "Vesta.SoundRWWav.1", "Vesta.SoundRWWav", CreateSoundRwWav, nullptr, kCategorySoundFileReaderWriter},
        {kClassSoundControl, "Vesta - DX Sound Control", "Vesta.DXSoundControl.5.0", "Vesta.DXSoundControl", CreateSoundControl, nullptr, kCategorySoundControl},
    };
    static const bool registered = (RegisterModuleTable(kRecords, std::size(kRecords)), true);
    (void)registered;
}

// Creates a class through the class table, as the game does; null on failure.
template <class Interface>
Interface* Create(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    return Ve_CreateInstance(classNumber, id, &out) < 0 ? nullptr : static_cast<Interface*>(out);
}

// References held on the memory service: the live framework objects and the
// pool locks of the platform components.
inline std::uint32_t MemoryServiceHolds() {
    PortMemory& memory = PortMemory::Instance();
    std::uint32_t count = memory.AddRef();
    memory.Release();
    return count;
}

}  // namespace audio_testing
