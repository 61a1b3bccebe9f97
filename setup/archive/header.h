#pragma once
// The installer archive's header file DATA1.HDR (the InstallShield 6
// cabinet layout): the directory names and the file descriptors. Every
// field is read against the file's bounds; whatever lies outside makes the
// whole header "The installer archive is damaged.", before the unpacker
// writes anything.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "setup/driver/status.h"

namespace setup {

// Descriptor flags.
enum ArchiveFileFlag : std::uint16_t {
    kFileSplit = 1,       // the stored data runs on into the next volume
    kFileObfuscated = 2,
    kFileCompressed = 4,  // blocks of raw DEFLATE
    kFileInvalid = 8,
};

struct ArchiveFile {
    std::uint16_t flags = 0;
    std::uint64_t expandedSize = 0;  // bytes of the finished file
    std::uint64_t storedSize = 0;    // bytes in the volumes
    std::uint64_t dataOffset = 0;    // in the start volume
    std::array<std::uint8_t, 16> md5{};
    bool hasName = false;            // a name offset of 0 means no file
    std::string name;                // read only for valid named entries
    std::uint16_t directory = 0;
    std::uint16_t volume = 0;        // the data starts in DATA<volume>.CAB

    bool Has(ArchiveFileFlag flag) const { return (flags & flag) != 0; }
    // Entries the unpacker skips without a word.
    bool Skipped() const { return Has(kFileInvalid) || !hasName; }
};

struct ArchiveHeader {
    std::vector<std::string> directories;
    std::vector<ArchiveFile> files;
};

Status ParseArchiveHeader(std::span<const std::uint8_t> header, ArchiveHeader& parsed);

}  // namespace setup
