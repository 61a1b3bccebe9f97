// The PNG writer threads of Print Screen pictures. Each picture is encoded
// and written on a thread of its own that owns its copy of the pixels, so
// the frame that asked for it is not held up by the encoder. The threads
// are kept in a list rather than detached: a name stays "pending" until its
// file is complete (two pictures in the same second must not get the same
// name), and FinishScreenshots, or the list's destructor at a normal exit,
// joins whatever is still writing, so no file is cut short and no thread
// runs on into the process's teardown.

#include "gfx/display/screenshots.h"
#include "gfx/display/screenshots_internal.h"

#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "startup/log.h"

// The encoder is compiled here, private to this file, from the installed
// header (other copies in test programs are private to their files too).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace gfx::screenshots {

namespace {

struct Writer {
    std::string name;
    std::thread thread;
    bool done = false;
};

class WriterList {
public:
    WriterList() = default;
    WriterList(const WriterList&) = delete;
    WriterList& operator=(const WriterList&) = delete;
    ~WriterList() { JoinAll(); }

    void Start(std::string path, std::string name, int width, int height, std::vector<uint8_t> rgba) {
        std::lock_guard lock(mutex_);
        ReapFinished();
        Writer& writer = writers_.emplace_back();
        writer.name = name;
        // The thread only touches the list (to mark itself done) under the
        // lock held here, so it cannot see the entry half made.
        writer.thread = std::thread([this, &writer, path = std::move(path), name = std::move(name), width, height,
                                     rgba = std::move(rgba)]() mutable {
            const bool written = WritePng(path, width, height, std::move(rgba));
            if (written) PortLog("%s saved", name.c_str());
            else PortLog("%s: cannot write the screenshot", name.c_str());
            std::lock_guard lock(mutex_);
            writer.done = true;
        });
    }

    bool IsPending(const std::string& name) {
        std::lock_guard lock(mutex_);
        for (const Writer& writer : writers_)
            if (!writer.done && writer.name == name) return true;
        for (const Writer& writer : joining_)
            if (!writer.done && writer.name == name) return true;
        return false;
    }

    void JoinAll() {
        {
            std::lock_guard lock(mutex_);
            joining_.splice(joining_.end(), writers_);
        }
        // Joined outside the lock: the threads take it to mark themselves
        // done. Only the main thread starts writers or joins them.
        for (Writer& writer : joining_)
            if (writer.thread.joinable()) writer.thread.join();
        std::lock_guard lock(mutex_);
        joining_.clear();
    }

private:
    // A done writer has nothing left to do but return, so joining it here
    // does not wait for it to need the lock.
    void ReapFinished() {
        for (auto it = writers_.begin(); it != writers_.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            if (it->thread.joinable()) it->thread.join();
            it = writers_.erase(it);
        }
    }

    static void Append(void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    }

    static bool WritePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
        // RGBA to RGB in place: each pixel moves down to a lower or equal
        // offset, so reading ahead of the writing is safe.
        const size_t pixels = size_t(width) * size_t(height);
        for (size_t i = 0; i < pixels; ++i) {
            rgba[i * 3 + 0] = rgba[i * 4 + 0];
            rgba[i * 3 + 1] = rgba[i * 4 + 1];
            rgba[i * 3 + 2] = rgba[i * 4 + 2];
        }
        std::string png;
        if (!stbi_write_png_to_func(&Append, &png, width, height, 3, rgba.data(), width * 3) || png.empty())
            return false;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        const bool wrote = std::fwrite(png.data(), 1, png.size(), file) == png.size();
        const bool closed = std::fclose(file) == 0;
        if (wrote && closed) return true;
        std::remove(path.c_str());
        return false;
    }

    std::mutex mutex_;
    std::list<Writer> writers_;
    std::list<Writer> joining_;
};

WriterList& Writers() {
    // Made at the first screenshot, after the log: destroyed (and so joined)
    // before it at exit.
    static WriterList writers;
    return writers;
}

}  // namespace

void WritePngInBackground(std::string path, std::string name, int width, int height, std::vector<uint8_t> rgba) {
    if (width < 1 || height < 1 || rgba.size() != size_t(width) * size_t(height) * 4) {
        PortLog("%s: cannot write the screenshot (the pixels do not make a %dx%d picture)", name.c_str(), width,
                height);
        return;
    }
    Writers().Start(std::move(path), std::move(name), width, height, std::move(rgba));
}

bool IsPending(const std::string& name) { return Writers().IsPending(name); }

}  // namespace gfx::screenshots

namespace gfx {

void FinishScreenshots() { screenshots::Writers().JoinAll(); }

}  // namespace gfx
