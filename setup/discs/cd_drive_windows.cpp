// CD drives on Windows: the drive letters of type CD-ROM whose volume
// information can be read (a disc is in), opened as \\.\X: and read through
// the raw CD-ROM device controls.

#include "setup/discs/cd_drive.h"

#include <windows.h>
#include <winioctl.h>
#include <ntddcdrm.h>

namespace fs = std::filesystem;

namespace setup {

namespace {

// Reaches Windows CD-ROM drives by drive letter. DriveLetterOf accepts only a bare drive root, and
// CdWithDisc checks the drive type and whether volume information can be read. OpenCdDrive opens
// the letter as a device for a WindowsCdDrive, which owns the handle and closes it on destruction.
// The table of contents arrives in minute:second:frame form and is turned into sector numbers, and
// audio is read raw through the CD-ROM device control.
class WindowsCdDrive : public CdDrive {
public:
    explicit WindowsCdDrive(HANDLE handle) : handle_(handle) {}
    ~WindowsCdDrive() override { CloseHandle(handle_); }
    WindowsCdDrive(const WindowsCdDrive&) = delete;
    WindowsCdDrive& operator=(const WindowsCdDrive&) = delete;

    int ReadToc(std::vector<TocEntry>& entries) override {
        entries.clear();
        CDROM_TOC toc{};  // room for 100 entries
        DWORD returned = 0;
        if (!DeviceIoControl(handle_, IOCTL_CDROM_READ_TOC, nullptr, 0, &toc, sizeof toc, &returned, nullptr))
            return static_cast<int>(GetLastError());
        // The lead-out is counted: FirstTrack 1 and LastTrack 12 give 13 entries. The loop also
        // stops at the array's size.
        const int count = toc.LastTrack - toc.FirstTrack + 2;  // with the lead-out
        for (int i = 0; i < count && i < MAXIMUM_NUMBER_TRACKS; ++i) {
            const TRACK_DATA& track = toc.TrackData[i];
            // Address holds minutes, seconds and frames in bytes 1 to 3, and 4500 is 60 × 75
            // frames. Taking off 150 drops the two-second lead-in, so the numbers match the Linux
            // LBA form: 00:02:00 gives 2 × 75 − 150 = 0.
            const long start = track.Address[1] * 4500L + track.Address[2] * 75L + track.Address[3] - 150L;
            // The lead-out's track number 0xAA is 170 and is stored as kLeadOutTrack; the Control
            // value 4 marks a data track.
            entries.push_back({track.TrackNumber == 0xAA ? kLeadOutTrack : track.TrackNumber, start,
                               (track.Control & 4) != 0});
        }
        return 0;
    }

    int ReadAudio(long sector, int count, std::uint8_t* out) override {
        RAW_READ_INFO request{};
        // The device control takes the offset as though sectors were 2048 bytes, even though each
        // audio frame returned is 2352 bytes; sector 100 is offset 204800.
        request.DiskOffset.QuadPart = static_cast<LONGLONG>(sector) * 2048;
        request.SectorCount = static_cast<ULONG>(count);
        request.TrackMode = CDDA;
        DWORD returned = 0;
        if (!DeviceIoControl(handle_, IOCTL_CDROM_RAW_READ, &request, sizeof request, out,
                             static_cast<DWORD>(count) * kAudioFrameSize, &returned, nullptr))
            return static_cast<int>(GetLastError());
        return 0;
    }

private:
    HANDLE handle_;
};

// "D:\", "D:" or "D:/" -> 'D'; 0 for anything else.
char DriveLetterOf(const fs::path& root) {
    const std::string text = root.string();
    // Example: "D:\" and "d:" give 'D', while "D:\Games" and "CD" give 0.
    if (text.size() < 2 || text.size() > 3 || text[1] != ':') return 0;
    if (text.size() == 3 && text[2] != '\\' && text[2] != '/') return 0;
    const char letter = text[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

bool CdWithDisc(char letter) {
    const char root[] = {letter, ':', '\\', 0};
    if (GetDriveTypeA(root) != DRIVE_CDROM) return false;
    // No "insert a disc" box for an empty drive. The thread's own mode: the
    // window lists drives while the worker may be asking about one.
    DWORD previous = 0;
    // The previous mode is restored only when the set succeeded, so a failed set leaves nothing to
    // undo.
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous) != FALSE;
    const BOOL ok = GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (quiet) SetThreadErrorMode(previous, nullptr);
    return ok != FALSE;
}

}  // namespace

int OpenCdDrive(const fs::path& root, std::unique_ptr<CdDrive>& drive) {
    drive.reset();
    const char letter = DriveLetterOf(root);
    // A root that is not a bare drive letter fails before any device is opened.
    if (!letter) return ERROR_INVALID_DRIVE;
    const char device[] = {'\\', '\\', '.', '\\', letter, ':', 0};
    // Read and write sharing are both allowed, so this open does not conflict with other programs
    // that hold the drive open.
    HANDLE handle = CreateFileA(device, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    drive = std::make_unique<WindowsCdDrive>(handle);
    return 0;
}

bool IsCdDriveRoot(const fs::path& path) {
    const char letter = DriveLetterOf(path);
    return letter && CdWithDisc(letter);
}

std::vector<std::string> ListCdDrives() {
    std::vector<std::string> roots;
    const DWORD letters = GetLogicalDrives();
    // Bit i of GetLogicalDrives stands for letter 'A' + i, so bit 3 set means D: exists; each root
    // comes back as "D:\".
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        if ((letters & (1u << i)) && CdWithDisc(letter)) roots.push_back(std::string{letter, ':', '\\'});
    }
    return roots;
}

}  // namespace setup
