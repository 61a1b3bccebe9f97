// CD drives on Linux: the optical drives (/dev/sr*, /dev/cdrom*, ...) as
// /proc/mounts lists them, read through the kernel's CD-ROM ioctls on the
// device: the table of contents in LBA form and raw audio reads.

#include "setup/discs/cd_drive.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace setup {

namespace {

// Finds Linux optical drives and reads them through the kernel's CD-ROM ioctls. A root may be a
// block device or a mount folder, and DeviceOf turns either one into the device: it checks the
// path itself first, then the optical entries that OpticalMounts reads from /proc/mounts.
// OpenCdDrive opens that device for a LinuxCdDrive, which owns the descriptor and closes it when
// destroyed. ListCdDrives reports only mounted drives whose device answers the table-of-contents
// header, and it gives them by mount folder, so an unmounted drive is reached only by naming its
// device.
struct Mount {
    std::string device;
    std::string folder;
};

// /proc/mounts writes blanks in names as \040 and the like.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by three octal digits becomes one character, so "My\040Game" reads
        // "My Game"; anything else is copied as written.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool IsOpticalDevice(const std::string& device) {
    std::error_code error;
    // Links are resolved first, so a name such as /dev/cdrom that points at /dev/sr0 is judged by
    // "sr0".
    const std::string real = fs::weakly_canonical(device, error).filename().string();
    return real.rfind("sr", 0) == 0 || real.rfind("scd", 0) == 0 || real.rfind("cdrom", 0) == 0;
}

std::vector<Mount> OpticalMounts() {
    std::vector<Mount> mounts;
    std::ifstream in("/proc/mounts");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Mount mount;
        // Lines without two fields are skipped; only the device and mount folder are read, and the
        // rest of the line is ignored.
        if (!(fields >> mount.device >> mount.folder)) continue;
        mount.device = Unescape(mount.device);
        mount.folder = Unescape(mount.folder);
        // Only /dev/ devices that resolve to an optical name are kept, which leaves out network
        // and pseudo file systems.
        if (mount.device.rfind("/dev/", 0) == 0 && IsOpticalDevice(mount.device)) mounts.push_back(mount);
    }
    return mounts;
}

bool SamePath(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // fs::equivalent compares the files themselves, so "/media/cd", "/media/cd/" and a link to it
    // all match; a path that cannot be checked counts as different.
    return fs::equivalent(a, b, error);
}

// The device of a root: the device itself, or the device mounted there.
std::string DeviceOf(const fs::path& root) {
    std::error_code error;
    // A root that is the optical block device itself is used directly; otherwise the mount table
    // is searched for a folder that is the same directory.
    if (fs::is_block_file(root, error) && IsOpticalDevice(root.string())) return root.string();
    for (const Mount& mount : OpticalMounts())
        if (SamePath(mount.folder, root)) return mount.device;
    return {};
}

class LinuxCdDrive : public CdDrive {
public:
    explicit LinuxCdDrive(int descriptor) : descriptor_(descriptor) {}
    ~LinuxCdDrive() override { close(descriptor_); }
    LinuxCdDrive(const LinuxCdDrive&) = delete;
    LinuxCdDrive& operator=(const LinuxCdDrive&) = delete;

    int ReadToc(std::vector<TocEntry>& entries) override {
        entries.clear();
        cdrom_tochdr header{};
        if (ioctl(descriptor_, CDROMREADTOCHDR, &header) != 0) return errno;
        // The tracks run from the header's first to its last, and one step beyond asks for the
        // lead-out, requested as CDROM_LEADOUT and recorded as kLeadOutTrack. Example: tracks 1 to
        // 3 give four entries, the last being the lead-out.
        for (int track = header.cdth_trk0; track <= header.cdth_trk1 + 1; ++track) {
            const bool leadOut = track > header.cdth_trk1;
            cdrom_tocentry entry{};
            entry.cdte_track = static_cast<__u8>(leadOut ? CDROM_LEADOUT : track);
            // The LBA form gives sector numbers directly, with the lead-in already taken off,
            // unlike the minute:second:frame form.
            entry.cdte_format = CDROM_LBA;
            if (ioctl(descriptor_, CDROMREADTOCENTRY, &entry) != 0) return errno;
            // The data bit of the control field marks a data track; if any entry fails, errno is
            // returned and the entries read so far stay in place.
            entries.push_back({leadOut ? kLeadOutTrack : track, static_cast<long>(entry.cdte_addr.lba),
                               (entry.cdte_ctrl & CDROM_DATA_TRACK) != 0});
        }
        return 0;
    }

    int ReadAudio(long sector, int count, std::uint8_t* out) override {
        cdrom_read_audio request{};
        request.addr.lba = static_cast<int>(sector);
        request.addr_format = CDROM_LBA;
        request.nframes = count;
        // The kernel writes straight into the caller's buffer, which must hold count × 2352 bytes.
        request.buf = out;
        return ioctl(descriptor_, CDROMREADAUDIO, &request) == 0 ? 0 : errno;
    }

private:
    int descriptor_;
};

// A drive with a disc answers the table-of-contents header.
bool HoldsDisc(const std::string& device) {
    // O_NONBLOCK lets the device open even with no disc in the drive, so the header query alone
    // decides; the descriptor is closed before returning.
    const int descriptor = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    cdrom_tochdr header{};
    const bool ok = ioctl(descriptor, CDROMREADTOCHDR, &header) == 0;
    close(descriptor);
    return ok;
}

}  // namespace

int OpenCdDrive(const fs::path& root, std::unique_ptr<CdDrive>& drive) {
    drive.reset();
    const std::string device = DeviceOf(root);
    // ENODEV when the root is neither an optical device nor the mount folder of one.
    if (device.empty()) return ENODEV;
    const int descriptor = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return errno;
    drive = std::make_unique<LinuxCdDrive>(descriptor);
    return 0;
}

bool IsCdDriveRoot(const fs::path& path) {
    const std::string device = DeviceOf(path);
    return !device.empty() && HoldsDisc(device);
}

std::vector<std::string> ListCdDrives() {
    std::vector<std::string> roots;
    for (const Mount& mount : OpticalMounts())
        if (HoldsDisc(mount.device)) roots.push_back(mount.folder);
    return roots;
}

}  // namespace setup
