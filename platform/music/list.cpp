// The music list (class "MetaMusic"): the game's one music object.
//
// The game gives it a track number; the list looks the number up in
// "music.ini" in the data folder (one section per track, named by the
// number) and creates the player the section's "type" asks for: the
// streamed-music player for a WAV file ("streamed", music_streamed.cpp), the
// CD-audio player for a ripped CD track ("redbook", music_redbook.cpp), or
// the DirectMusic player ("dmusic"), a class this system does not have, so
// such tracks fail as an unregistered class does. The list owns the current
// player and forwards the play controls and the volume to it. The players
// play through voices of the sound mixer (mixer.h).
//
// Unlike the players it is a framework-style object: it lives in the memory
// service, answers interface ids 1 and 2 only, and holds a Storage to open
// "music.ini", the property sheet read from it and the parameters given at
// Init, which every player's parameters start from.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "platform/music/classes.h"
#include "platform/music/interfaces.h"
#include "platform/os_component/data_folder.h"
#include "startup/log.h"

namespace {

constexpr std::size_t kPathSize = 260;  // 259 characters and the zero
constexpr std::int32_t kNoTrack = -1;
constexpr int kMostTracks = 999;

template <class Interface>
VeResult Create(std::uint32_t classNumber, std::uint32_t id, Interface** out) {
    void* object = nullptr;
    VeResult result = Ve_CreateInstance(classNumber, id, &object);
    *out = static_cast<Interface*>(object);
    return result;
}

VeResult CopyEntry(const char* key, IVeUnknown* object, void* target) {
    if (object) object->AddRef();
    VeResult result = static_cast<IVeObjHash*>(target)->Set(key, object);
    if (VeFailed(result) && object) object->Release();
    return result;
}

class MetaMusic final : public FrameworkObject<IVeMusicPlayer, kIidMusicPlayer> {
public:
    explicit MetaMusic(IVeStorage* storage) : storage_(storage) {}

    ~MetaMusic() override {
        DropPlayer();
        if (properties_) properties_->Release();
        if (parameters_) parameters_->Release();
        storage_->Release();
    }

    // Init.
    VeResult Load(IVeObjHash* parameters) override {
        if (parameters) parameters->AddRef();
        if (parameters_) parameters_->Release();
        parameters_ = parameters;

        char path[kPathSize];
        VeResult result = GetOsDataFolder(path, sizeof path);
        if (VeFailed(result)) return result;
        constexpr char kFileName[] = "music.ini";
        if (std::strlen(path) + std::strlen(kFileName) >= kPathSize) return kVeFail;
        std::strcat(path, kFileName);

        IVeStream* stream = nullptr;
        result = storage_->OpenFile(path, kStorageRead, kStorageBinary, &stream);
        if (VeFailed(result)) return result;
        IVeProperty* sheet = nullptr;
        result = Create(kClassProperty, kIidProperty, &sheet);
        if (!VeFailed(result)) result = sheet->Load(stream);
        stream->Release();
        if (VeFailed(result)) {
            if (sheet) sheet->Release();
            return result;
        }
        if (properties_) properties_->Release();
        properties_ = sheet;
        return SelectTrack(0);
    }

    VeResult Play(std::int32_t loop) override { return player_ ? player_->Play(loop) : kVeFail; }
    VeResult Pause() override { return player_ ? player_->Pause() : kVeFail; }
    VeResult Stop() override { return player_ ? player_->Stop() : kVeOk; }
    VeResult StopToo() override { return player_ ? player_->StopToo() : kVeOk; }

    std::int32_t CountTracks() override {
        if (!properties_) return 0;
        int count = 0;
        while (count < kMostTracks && !VeFailed(properties_->SelectSection(SectionName(count).c_str()))) ++count;
        if (current_ != kNoTrack) properties_->SelectSection(SectionName(current_).c_str());
        return count;
    }

    VeResult SelectTrack(std::int32_t track) override {
        if (track == current_) return kVeOk;
        current_ = kNoTrack;
        DropPlayer();
        if (!properties_) return kVeFail;

        VeResult result = properties_->SelectSection(SectionName(track).c_str());
        if (VeFailed(result)) return result;
        char type[20];
        result = properties_->GetString("type", type, sizeof type);
        if (VeFailed(result)) return result;
        for (char* c = type; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));

        IVeObjHash* parameters = nullptr;
        result = Create(kClassObjHash, kIidObjHash, &parameters);
        if (VeFailed(result)) return result;
        if (parameters_) result = parameters_->ForEach(CopyEntry, parameters);

        IVeMusicPlayer* player = nullptr;
        if (!VeFailed(result)) {
            result = kVeFail;  // a type not in the table
            for (const PlayerKind& kind : kPlayerKinds) {
                if (std::strcmp(type, kind.type) == 0) result = (this->*kind.make)(track, parameters, &player);
            }
        }
        parameters->Release();
        if (VeFailed(result)) return result;
        if (!player) return kVeFail;
        player->SetVolume(volume_);
        player_ = player;
        current_ = track;
        return kVeOk;
    }

    std::int32_t GetTrack() override { return current_; }

    VeResult Unknown2C() override { return player_ ? player_->Unknown2C() : kVeFail; }
    VeResult Unknown30() override { return player_ ? player_->Unknown30() : kVeOk; }
    VeResult Unknown34() override { return player_ ? player_->Unknown34() : kVeFail; }
    VeResult Unknown38() override { return player_ ? player_->Unknown38() : kVeOk; }

    VeResult SetVolume(float volume) override {
        volume_ = volume;
        if (player_) player_->SetVolume(volume);
        return kVeOk;
    }

    float GetVolume() override { return volume_; }

private:
    using MakePlayer = VeResult (MetaMusic::*)(std::int32_t track, IVeObjHash* parameters, IVeMusicPlayer** out);
    struct PlayerKind {
        const char* type;
        MakePlayer make;
    };
    static const PlayerKind kPlayerKinds[3];

    static std::string SectionName(std::int32_t track) { return std::to_string(track); }

    void DropPlayer() {
        if (!player_) return;
        player_->Stop();
        player_->Release();
        player_ = nullptr;
    }

    // Creates a player of the class and loads it from the parameters; a
    // player that fails to load is released.
    static VeResult LoadPlayer(std::uint32_t classNumber, IVeObjHash* parameters, IVeMusicPlayer** out) {
        IVeMusicPlayer* player = nullptr;
        VeResult result = Create(classNumber, kIidMusicPlayer, &player);
        if (VeFailed(result)) return result;
        result = player->Load(parameters);
        if (VeFailed(result)) {
            player->Release();
            return result;
        }
        *out = player;
        return kVeOk;
    }

    // Copies the section's "filename" into the parameters as "cpFilename".
    VeResult TakeFileName(IVeObjHash* parameters) {
        char name[kPathSize];
        VeResult result = properties_->GetString("filename", name, sizeof name);
        if (VeFailed(result)) return result;
        return parameters->SetString("cpFilename", name);
    }

    VeResult MakeDirectMusic(std::int32_t, IVeObjHash* parameters, IVeMusicPlayer** out) {
        VeResult result = TakeFileName(parameters);
        if (VeFailed(result)) return result;
        char value[64];
        if (!VeFailed(properties_->GetString("nReverb", value, sizeof value))) {
            parameters->SetInt("nReverb", std::atoi(value));
        }
        for (const char* key : {"rInGain", "rHighFreqRTRatio", "rReverbMix", "rReverbTime"}) {
            if (!VeFailed(properties_->GetString(key, value, sizeof value))) {
                parameters->SetReal(key, static_cast<float>(std::atof(value)));
            }
        }
        return LoadPlayer(kClassDirectMusic, parameters, out);
    }

    VeResult MakeStreamed(std::int32_t, IVeObjHash* parameters, IVeMusicPlayer** out) {
        VeResult result = TakeFileName(parameters);
        if (VeFailed(result)) return result;
        return LoadPlayer(kClassStreamedMusic, parameters, out);
    }

    VeResult MakeRedbook(std::int32_t track, IVeObjHash*, IVeMusicPlayer** out) {
        char value[16];
        std::int32_t cdTrack = track;
        if (!VeFailed(properties_->GetString("track", value, sizeof value))) cdTrack = std::atoi(value);
        IVeMusicPlayer* player = nullptr;
        VeResult result = Create(kClassRedbookAudio, kIidMusicPlayer, &player);
        if (VeFailed(result)) return result;
        player->SelectTrack(cdTrack);
        *out = player;
        return kVeOk;
    }

    IVeStorage* storage_;
    IVeProperty* properties_ = nullptr;
    IVeObjHash* parameters_ = nullptr;
    IVeMusicPlayer* player_ = nullptr;
    std::int32_t current_ = kNoTrack;
    float volume_ = 1.0f;
};

const MetaMusic::PlayerKind MetaMusic::kPlayerKinds[3] = {
    {"dmusic", &MetaMusic::MakeDirectMusic},
    {"streamed", &MetaMusic::MakeStreamed},
    {"redbook", &MetaMusic::MakeRedbook},
};

}  // namespace

VeResult CreateMetaMusic(IVeUnknown* outer, IVeUnknown** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    // The OS component's part, the data folder, is asked for at Init
    // (os_data_folder.h).
    IVeStorage* storage = nullptr;
    VeResult result = Create(kClassStorage, kIidStorage, &storage);
    if (VeFailed(result)) return result;
    result = CreateFrameworkObject<MetaMusic>(nullptr, out, storage);
    if (VeFailed(result)) {
        storage->Release();
        return result;
    }
    PortLog("VeMetaMusic_Create: %p", static_cast<void*>(*out));
    return kVeOk;
}
