#pragma once
// A CD drive as the music rip sees it: the disc's table of contents and raw
// 2352-byte audio frames. Each system reaches the drive its own way
// (cd_drive_linux.cpp: the CD-ROM ioctls on the drive's device;
// cd_drive_windows.cpp: the raw CD-ROM device controls on \\.\X:); the
// tests put a drive held in memory behind the same interface.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace setup {

inline constexpr int kLeadOutTrack = 170;
inline constexpr int kAudioFrameSize = 2352;

struct TocEntry {
    int track = 0;    // kLeadOutTrack for the lead-out
    long start = 0;   // sector number (the 150-frame lead-in taken off)
    bool data = false;
};

class CdDrive {
public:
    virtual ~CdDrive() = default;
    // The entries from the first track to the lead-out inclusive; 0 or the
    // system's error number.
    virtual int ReadToc(std::vector<TocEntry>& entries) = 0;
    // `count` audio frames from `sector` into `out` (count × 2352 bytes); 0
    // or the system's error number.
    virtual int ReadAudio(long sector, int count, std::uint8_t* out) = 0;
};

// Opens the drive whose root (or device) is `root`; 0 or the system's
// error number.
int OpenCdDrive(const std::filesystem::path& root, std::unique_ptr<CdDrive>& drive);

// `path` is the root of a CD drive (its mount point or device on Linux,
// "D:\" on Windows) that holds a disc.
bool IsCdDriveRoot(const std::filesystem::path& path);

// The drives that hold a disc, by their roots: Windows's CD-ROM drive
// letters, Linux's mounted optical drives (mount point, else device).
std::vector<std::string> ListCdDrives();

}  // namespace setup
