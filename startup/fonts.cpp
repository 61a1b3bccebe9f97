/*
 * Collects the folder's files whose extension is ".ttf" in any case, sorts them by path, and hands
 * each to the platform's private-font call, logging and counting only those it accepts. A folder
 * that cannot be listed yields 0, and a listing error stops collection but keeps the files already
 * found.
 */
#include "startup/fonts.h"

#include "platform/os/fonts.h"
#include "startup/log.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool HasTrueTypeExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    // Only ASCII A-Z is lowered, so ".TTF" and ".Ttf" both match.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
    return extension == ".ttf";
}

}  // namespace

int RegisterFolderFonts(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (HasTrueTypeExtension(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the same order on every system

    int added = 0;
    for (const fs::path& file : files) {
        if (!port::AddPrivateFont(file.string())) continue;
        PortLog("Fonts: %s", file.filename().string().c_str());
        ++added;
    }
    return added;
}
