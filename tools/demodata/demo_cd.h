#pragma once
// The demo CD image "corvus-demo.cue" with its ".bin": track 1 a
// MODE1/2352 data track whose ISO file system holds the installer archive
// APPS/DATA1.HDR with its volumes (the demo folder less its music, large
// files split over volumes), tracks 2 to 5 the music as CD audio.

#include <filesystem>
#include <map>
#include <string>

#include "tests/fixtures/installer_archive.h"

namespace demodata {

// The installer archive of the demo folder less its music, in volumes
// small enough that the larger files are split over two.
fixtures::InstallerArchive DemoArchive(const std::map<std::string, std::string>& files);

// `files` is the demo folder by relative '/' path. Writes the two files
// into `folder` through a staging folder beside it; throws WriteError (or
// std::runtime_error when xorriso is missing or fails).
void WriteDemoCd(const std::map<std::string, std::string>& files, const std::filesystem::path& folder);

}  // namespace demodata
