// The file stream: the stream interface over a C library file. Reads tell the
// end of the file (kVeEndOfData) from a read error (kVeFail), since the
// property and line readers stop quietly at the first and report the second.

#include "framework/file_stream.h"

#include "framework/framework_object.h"

namespace {

class FileStream final : public FrameworkObject<IVeStream, kIidStream> {
public:
    FileStream(std::FILE* file, bool closeOnRelease) : file_(file), closeOnRelease_(closeOnRelease) {}
    ~FileStream() override {
        // Without closeOnRelease the file stays with its caller, who must keep it open while the
        // stream lives and close it afterwards.
        if (closeOnRelease_) std::fclose(file_);
    }

    VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) override {
        if (read) *read = 0;
        // A null buffer is accepted only with a zero count; a zero-byte read skips fread and
        // returns kVeOk with *read at 0.
        if (!buffer && count) return kVeFail;
        std::size_t got = count ? std::fread(buffer, 1, count, file_) : 0;
        if (read) *read = static_cast<std::uint32_t>(got);
        if (got == count) return kVeOk;
        // A short read is told apart by the file's error flag. For example, asking for 10 bytes
        // with 4 left gives *read 4 and kVeEndOfData.
        return std::ferror(file_) ? kVeFail : kVeEndOfData;
    }

    VeResult Write(const void* buffer, std::uint32_t count, std::uint32_t* written) override {
        if (written) *written = 0;
        if (!buffer && count) return kVeFail;
        std::size_t put = count ? std::fwrite(buffer, 1, count, file_) : 0;
        if (written) *written = static_cast<std::uint32_t>(put);
        // Any short write fails, while *written still reports how many bytes went out.
        return put == count ? kVeOk : kVeFail;
    }

    VeResult Seek(std::int32_t offset, std::uint32_t origin, std::uint32_t* position) override {
        int whence = 0;
        switch (origin) {
            case kSeekFromStart: whence = SEEK_SET; break;
            case kSeekFromCurrent: whence = SEEK_CUR; break;
            case kSeekFromEnd: whence = SEEK_END; break;
            // An unknown origin fails before the file position moves.
            default: return kVeFail;
        }
        if (std::fseek(file_, offset, whence) != 0) return kVeFail;
        long now = std::ftell(file_);
        if (now < 0) return kVeFail;
        // The position comes from ftell after the seek and is cut to 32 bits.
        if (position) *position = static_cast<std::uint32_t>(now);
        return kVeOk;
    }

private:
    std::FILE* file_;
    bool closeOnRelease_;
};

}  // namespace

VeResult CreateFileStream(std::FILE* file, bool closeOnRelease, IVeStream** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    // The out pointer is cleared first, so every failure leaves the caller without a stream.
    if (!file) return kVeFail;
    IVeUnknown* made = nullptr;
    VeResult result = CreateFrameworkObject<FileStream>(nullptr, &made, file, closeOnRelease);
    if (VeFailed(result)) return result;
    *out = static_cast<FileStream*>(made);
    return kVeOk;
}
