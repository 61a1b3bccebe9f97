#pragma once
// The test face: DejaVu Sans from Debian's fonts-dejavu-core, registered as a
// private font from a test folder, as start-up registers the data folder's.
// Its metrics (units per em 2048, Windows ascent 1901 and descent 483, so a
// cell of 2384 units; cap height 1493; advances W 2025, i 569, H 1540) give
// the sizes the tests expect.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/fonts.h"
#include "tests/fixtures/temp_folder.h"

namespace text_testing {

inline constexpr char kTestFace[] = "DejaVu Sans";

inline std::filesystem::path InstalledTestFont() {
#ifdef _WIN32
    return "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";  // the host's files, through wine's drive Z
#else
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

// Registers the test face once per test program; false when the font
// package is missing.
inline bool RegisterTestFace() {
    static fixtures::TempFolder* folder = new fixtures::TempFolder;
    static bool registered = [] {
        std::error_code error;
        const std::filesystem::path copy = folder->path() / "TestFace.ttf";
        std::filesystem::copy_file(InstalledTestFont(), copy, std::filesystem::copy_options::overwrite_existing, error);
        return !error && port::AddPrivateFont(copy.string());
    }();
    return registered;
}

#define REQUIRE_TEST_FACE() \
    ASSERT_TRUE(text_testing::RegisterTestFace()) << "DejaVu Sans (fonts-dejavu-core) could not be registered"

}  // namespace text_testing
