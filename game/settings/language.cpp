// The language and its strings. The language folder's name comes from the
// settings ("language" in [language], at most 7 characters, else
// "english"); its strings.ini holds the texts of the menus and messages in
// the section [strings]. A missing file leaves every text at its fallback,
// which names the key, so a player sees which string is missing.

#include "game/settings/language.h"

#include <cstdio>
#include <cstring>

#include "framework/factory.h"
#include "startup/log.h"

namespace game {
namespace {

constexpr size_t kLanguageLength = 7;
// Values are read up to this many characters.
constexpr std::uint32_t kStringValueSize = 256;

char gLanguage[kLanguageLength + 1] = "english";
IVeStorage* gMenuStorage = nullptr;
IVeObjHash* gStrings = nullptr;

void ReadLanguageName(IVeProperty* settings) {
    if (!settings || VeFailed(settings->SelectSection("language"))) return;
    const std::int32_t size = settings->GetStringLength("language");
    if (size <= 0) return;
    std::string value(size_t(size), '\0');
    if (VeFailed(settings->GetString("language", value.data(), std::uint32_t(size)))) return;
    value.resize(std::strlen(value.c_str()));
    if (value.size() > kLanguageLength) {
        PortLog("TwGame_ReadSettings: language \"%s\" is longer than 7 characters; using \"%s\"", value.c_str(),
                gLanguage);
        return;
    }
    std::snprintf(gLanguage, sizeof(gLanguage), "%s", value.c_str());
}

void LoadStrings(IVeObjHash* strings) {
    char path[64];
    std::snprintf(path, sizeof(path), "language\\%s\\strings.ini", gLanguage);
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    IVeStream* stream = nullptr;
    if (storage && sheet && !VeFailed(storage->OpenFile(path, kStorageRead, kStorageText, &stream))) {
        sheet->Load(stream);
        stream->Release();
        if (!VeFailed(sheet->SelectSection("strings"))) {
            char key[kPropertyNameSize];
            std::uint32_t size = 0;
            for (VeResult moved = sheet->MoveKey(key, &size, kPropertyFirst); !VeFailed(moved);
                 moved = sheet->MoveKey(key, &size, kPropertyNext)) {
                // A value longer than the buffer is kept cut.
                char value[kStringValueSize] = "";
                sheet->GetString(nullptr, value, sizeof(value));
                std::string name = StripOneQuotePair(key);
                if (name.empty()) name.assign(1, '=');
                strings->SetString(name.c_str(), StripOneQuotePair(value).c_str());
            }
        }
    }
    ReleaseObject(sheet);
    ReleaseObject(storage);
}

}  // namespace

std::string StripOneQuotePair(std::string text) {
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
}

void TwGame_ReadSettings(IVeProperty* settings) {
    ReleaseLanguage();
    gMenuStorage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    ReadLanguageName(settings);
    gStrings = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
    if (gStrings) LoadStrings(gStrings);
}

void ReleaseLanguage() {
    ReleaseAndClear(gStrings);
    ReleaseAndClear(gMenuStorage);
    std::snprintf(gLanguage, sizeof(gLanguage), "%s", "english");
}

const char* Language() { return gLanguage; }
IVeStorage* MenuStorage() { return gMenuStorage; }
IVeObjHash* LanguageStrings() { return gStrings; }

std::string MissingStringText(const char* key) { return std::string("STRING \"") + key + "\" NOT IN FILE"; }

std::string GameString(const char* key) {
    const std::string fallback = MissingStringText(key);
    if (!gStrings) return fallback;
    return gStrings->GetString(key, fallback.c_str());
}

}  // namespace game
