// MP3 decoding with libmpg123. The file is read into memory and fed to the
// decoder, so file names never pass through the library (on Windows it would
// take them as UTF-8, while ours are in the system code page).

#include <mpg123.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/sound/mp3.h"

namespace port::audio {

namespace {

struct HandleDelete {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDelete>;

bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>* bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    unsigned char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) bytes->insert(bytes->end(), block, block + got);
    return !std::ferror(file.get());
}

// Every rate and channel count the decoder knows, always as signed 16-bit,
// so it never resamples or converts.
bool AskForSigned16(mpg123_handle* handle) {
    if (mpg123_format_none(handle) != MPG123_OK) return false;
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool DecodeMp3File(const std::string& path, Pcm16* out, std::string* error) {
    if (!out) return Fail(error, "no output");
    *out = Pcm16{};
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) return Fail(error, "cannot read the file");
    if (bytes.empty()) return Fail(error, "empty file");

    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int status = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &status));
    if (!handle) return Fail(error, mpg123_plain_strerror(status));
    // Damaged data is reported by the result, not on standard error.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (!AskForSigned16(handle.get())) return Fail(error, mpg123_strerror(handle.get()));
    if (mpg123_open_feed(handle.get()) != MPG123_OK || mpg123_feed(handle.get(), bytes.data(), bytes.size()) != MPG123_OK) {
        return Fail(error, mpg123_strerror(handle.get()));
    }

    bool haveFormat = false;
    alignas(std::int16_t) unsigned char buffer[32768];
    for (;;) {
        std::size_t done = 0;
        status = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (encoding != MPG123_ENC_SIGNED_16) return Fail(error, "unexpected sample encoding");
            if (haveFormat && (rate != out->rate || channels != out->channels)) {
                return Fail(error, "the format changes inside the file");
            }
            out->rate = static_cast<int>(rate);
            out->channels = channels;
            haveFormat = true;
        }
        if (done > 0) {
            const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
            out->samples.insert(out->samples.end(), samples, samples + done / sizeof(std::int16_t));
        }
        // All data was fed at once: needing more means the end.
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) return Fail(error, mpg123_strerror(handle.get()));
    }
    if (!haveFormat || out->samples.empty()) return Fail(error, "no MP3 frames");
    const std::size_t frameSamples = static_cast<std::size_t>(out->channels);
    out->samples.resize(out->samples.size() - out->samples.size() % frameSamples);
    return true;
}

}  // namespace port::audio
