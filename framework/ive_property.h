#pragma once
// Property (class 44, interface 23): the property sheet behind the game's
// INI-like files. See property_sheet.cpp for the model and
// property_parser.cpp for the file syntax.

#include <cstddef>
#include <cstdint>

#include "framework/ive_stream.h"

// Section and key names keep at most 39 characters; name buffers handed to
// GetSectionName and MoveKey must hold kPropertyNameSize bytes.
inline constexpr std::size_t kPropertyNameLength = 39;
inline constexpr std::size_t kPropertyNameSize = kPropertyNameLength + 1;

// How MoveSection and MoveKey move their cursor.
enum VePropertyMove : std::uint32_t {
    kPropertyNext = 0,
    kPropertyPrevious = 1,
    kPropertyFirst = 2,
    kPropertyLast = 3,
};

struct IVeProperty : IVeUnknown {
    // Removes everything, leaving the unnamed first section alone and current.
    virtual VeResult Clear() = 0;
    // Reads a property file from the stream into the sheet, on top of what is
    // there; stops with kVeFail at the first malformed line, keeping the
    // lines before it.
    virtual VeResult Load(IVeStream* stream) = 0;
    virtual VeResult Save(IVeStream* stream) = 0;
    // Appends a section and makes it current; kVeFail for null or a name in use.
    virtual VeResult AddSection(const char* name) = 0;
    // Deletes the current section; the cursor moves to the next section (the
    // previous one when it was the last). The unnamed section stays (kVeFail).
    virtual VeResult DeleteSection() = 0;
    virtual VeResult SelectSection(const char* name) = 0;
    // kVeFail when there is no such section.
    virtual VeResult MoveSection(std::uint32_t how) = 0;
    // Copies the current section's name (kPropertyNameSize bytes at most).
    virtual VeResult GetSectionName(char* buffer) = 0;
    // Refused for the unnamed section and for a name another section has.
    virtual VeResult RenameSection(const char* name) = 0;
    // Sets or appends a key of the current section and makes it current.
    virtual VeResult SetString(const char* key, const char* value) = 0;
    // Copies at most length - 1 characters of the value and a zero; kVeFail
    // when the value was cut, or (buffer untouched) when the key is absent.
    // A null key means the current key.
    virtual VeResult GetString(const char* key, char* buffer, std::uint32_t length) = 0;
    // Value length + 1, or 0 when the key is absent (null: the current key).
    virtual std::int32_t GetStringLength(const char* key) = 0;
    // Deletes the key (null: the current one); the key cursor moves as
    // DeleteSection moves the section cursor. Keys with empty names stay.
    virtual VeResult DeleteKey(const char* key) = 0;
    // Moves the key cursor, copies the key's name (kPropertyNameSize bytes at
    // most) and stores its value length + 1; kVeFail when there is no such key.
    virtual VeResult MoveKey(char* name, std::uint32_t* valueSize, std::uint32_t how) = 0;
};

// Create function of the class record.
VeResult CreatePropertySheet(IVeUnknown* outer, IVeUnknown** out);
