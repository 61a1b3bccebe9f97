// The sound-file conversion: the game ships some effects as MP3 data in
// files ending ".l3"; the mixer reads WAV only. Each such file is decoded
// once (sound_mp3.h) and written as a 16-bit PCM WAV file of the same name
// (sound_wav_writer.h). A WAV that exists and is not empty is never touched,
// so later runs convert nothing, and a failed write leaves no broken WAV.

#include "platform/sound/conversion.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/sound/mp3.h"
#include "platform/sound/wav_writer.h"
#include "startup/data_folder.h"
#include "startup/log.h"

namespace port::audio {

namespace {

// Game data is a few levels deep; the cap is a second guard, beside not
// following links, against walks without end.
constexpr int kMaxDepth = 32;

// Paths in log lines read as the system writes them.
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Links to folders are not followed: one pointing at a parent (or at the
// root, as a wine prefix's drive links do) would make the walk endless or
// cover the whole disk.
bool IsLink(const std::string& path) {
    std::error_code error;
    try {
        return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
    } catch (const std::exception&) {
        return false;  // a name the wide conversion refuses (Windows): no link we can tell
    }
}

bool IsL3(const std::string& name) {
    const std::size_t n = name.size();
    return n > 3 && name[n - 3] == '.' && (name[n - 2] == 'l' || name[n - 2] == 'L') && name[n - 1] == '3';
}

void ConvertOne(const std::string& source, ConversionCounts* counts) {
    const std::string target = source.substr(0, source.size() - 3) + ".wav";
    const PathStatus status = QueryPath(target);
    if (status.kind != PathKind::Missing && !(status.kind == PathKind::File && status.size == 0)) return;
    Pcm16 pcm;
    std::string error;
    if (!DecodeMp3File(source, &pcm, &error) || !WriteWav16(target, pcm, &error)) {
        PortLog("Audio: cannot convert %s", source.c_str());
        ++counts->failed;
        return;
    }
    ++counts->made;
}

void Walk(const std::string& folder, int depth, ConversionCounts* counts) {
    std::vector<FolderEntry> entries;
    if (depth > kMaxDepth || !ListFolder(folder, &entries)) return;
    const std::string prefix =
        folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + kSeparator;
    for (const FolderEntry& entry : entries) {
        const std::string path = prefix + entry.name;
        if (entry.folder) {
            if (!IsLink(path)) Walk(path, depth + 1, counts);
        } else if (IsL3(entry.name) && QueryPath(path).kind == PathKind::File) {
            ConvertOne(path, counts);
        }
    }
}

}  // namespace

ConversionCounts ConvertSoundFilesIn(const std::string& folder) {
    ConversionCounts counts;
    Walk(folder, 0, &counts);
    if (counts.made > 0 || counts.failed > 0) {
        PortLog("Audio: made %d WAV files from .l3 files (install step), %d failed", counts.made, counts.failed);
    }
    return counts;
}

void ConvertSoundFiles() {
    static std::once_flag once;
    std::call_once(once, [] { ConvertSoundFilesIn(DataFolder()); });
}

}  // namespace port::audio
