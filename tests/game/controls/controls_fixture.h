#pragma once
// Settings sheets written as corvus.ini text, dictionaries, a fake keyboard
// layout, and input records as the keyboard, mouse and joystick devices of
// driver 1 send them.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/factory.h"
#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "game/controls/key_names.h"
#include "game/registration/class_registration.h"
#include "platform/input/input_event.h"

namespace controls_test {

template <class Interface>
Interface* Make(std::uint32_t classNumber, std::uint32_t id) {
    static const bool registered = (RegisterGameClasses(nullptr), true);
    (void)registered;
    void* out = nullptr;
    return VeFailed(Ve_CreateInstance(classNumber, id, &out)) ? nullptr : static_cast<Interface*>(out);
}

// A sheet holding `text` in property-file syntax.
inline IVeProperty* SheetFrom(std::string_view text) {
    auto* stream = Make<IVeStream>(kClassMemoryStream, kIidStream);
    auto* sheet = Make<IVeProperty>(kClassProperty, kIidProperty);
    stream->Write(text.data(), static_cast<std::uint32_t>(text.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    EXPECT_EQ(sheet->Load(stream), kVeOk) << text;
    stream->Release();
    return sheet;
}

// The key's value in the section, or "(none)".
inline std::string Value(IVeProperty& sheet, const char* section, const char* key) {
    if (VeFailed(sheet.SelectSection(section))) return "(no section)";
    char buffer[256] = {};
    return VeFailed(sheet.GetString(key, buffer, sizeof buffer)) ? "(none)" : buffer;
}

// Releases a framework object when the test ends.
template <class Interface>
struct Held {
    Interface* object;
    explicit Held(Interface* made) : object(made) {}
    ~Held() {
        if (object) object->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface& operator*() const { return *object; }
    Interface* operator->() const { return object; }
};

inline InputEvent KeyPress(std::uint32_t code) { return {0x101, port::input::kKeyPressed, 0, code}; }
inline InputEvent KeyRelease(std::uint32_t code) { return {0x101, port::input::kKeyReleased, 0, code}; }
inline InputEvent MouseEvent(std::uint16_t kind, std::uint32_t data) { return {0x102, kind, 0, data}; }
inline InputEvent JoystickEvent(std::uint16_t kind, std::uint32_t data) { return {0x104, kind, 0, data}; }
inline InputEvent JoystickAxis(std::uint16_t kind, float value) {
    return JoystickEvent(kind, std::bit_cast<std::uint32_t>(value));
}

// A German layout's letters: the keys of y and z swap, and the keys of
// ";" "'" "[" type "ö" "ä" "ü" (Latin-1).
inline std::uint32_t GermanCharacterOfKey(std::uint32_t key) {
    switch (key) {
    case 'y': return 'z';
    case 'z': return 'y';
    case ';': return 0xF6;
    case '\'': return 0xE4;
    case '[': return 0xFC;
    default: return key < 0x80 ? key : 0;
    }
}
inline std::uint32_t GermanKeyOfCharacter(std::uint32_t character) {
    switch (character) {
    case 'z': return 'y';
    case 'y': return 'z';
    case 0xF6: return ';';
    case 0xE4: return '\'';
    case 0xFC: return '[';
    default: return character < 0x80 ? character : 0;
    }
}
inline const controls::KeyboardLayout kGermanLayout = {GermanCharacterOfKey, GermanKeyOfCharacter};

// A layout that knows nothing (SDL without video): names and codes follow
// the characters themselves.
inline std::uint32_t NoCharacter(std::uint32_t) { return 0; }
inline const controls::KeyboardLayout kNoLayout = {NoCharacter, NoCharacter};

}  // namespace controls_test
