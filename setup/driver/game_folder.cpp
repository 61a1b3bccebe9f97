/*
 * Guards archive-supplied names against leaving the game folder. Writes each file whole, handing
 * every piece to an optional observer just before that piece is written.
 */
#include "setup/driver/game_folder.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace setup {

bool StaysInsideFolder(std::string_view relative) {
    // A leading separator of either kind roots the path, so both are rejected before the names are
    // split.
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    const bool driveLetter = relative.size() >= 2 && relative[1] == ':' &&
                             ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z'));
    if (driveLetter) return false;
    std::size_t start = 0;
    // The <= also checks the last name, after the final separator. For example, "a/.." splits into
    // "a" and "..", and is rejected.
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    // Whatever the platform itself takes for a rooted path.
    const fs::path path{std::string(relative)};
    // This catches any rooted form the checks above let through, as the platform's own path rules
    // judge it.
    return !path.is_absolute() && !path.has_root_name() && !path.has_root_directory();
}

Status WriteGameFile(const fs::path& file, std::span<const std::uint8_t> bytes,
                     const std::function<void(std::span<const std::uint8_t>)>& eachPiece) {
    // Pieces small enough to stay in the cache between whoever looks at
    // them and the copy into the file.
    constexpr std::size_t kPiece = 256 << 10;
    // make_preferred only shapes the name shown in errors; the file is opened by the path as
    // given.
    const std::string name = fs::path(file).make_preferred().string();
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Error("Cannot write " + name + ". Is the folder writable?");
    // The loop ends early once the stream fails. The failure is reported after close, so a failed
    // final flush also counts. Example: 600 KiB is written as pieces of 256, 256 and 88 KiB.
    for (std::size_t at = 0; at < bytes.size() && out; at += kPiece) {
        const std::span<const std::uint8_t> piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
        if (eachPiece) eachPiece(piece);
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    }
    out.close();
    if (!out) return Status::Error("Cannot write " + name + ". Is the disk full?");
    return {};
}

}  // namespace setup
