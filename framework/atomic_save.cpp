/*
 * Resolves the framework path to a native one, then lets the platform's atomic writer open the
 * temporary file and wraps that FILE in a framework stream for the caller's writer. A false result
 * from the inner lambda abandons the save. When anything fails, the writer's own failure code is
 * returned if it has one, otherwise kVeFail.
 */
#include "framework/atomic_save.h"

#include <string>

#include "framework/file_stream.h"
#include "framework/ive_storage.h"
#include "platform/os/atomic_file.h"
#include "startup/log.h"

VeResult SaveFileAtomically(const char* path, const std::function<VeResult(IVeStream* stream)>& write) {
    std::string native;
    if (!write || VeFailed(ResolveStoragePath(path, &native))) {
        // Both failures share one message; the reason names whichever check failed, and a null
        // path is printed as "(null)".
        PortLog("Storage: cannot save '%s': %s", path ? path : "(null)", write ? "invalid path" : "nothing to write");
        return kVeFail;
    }
    VeResult writerResult = kVeOk;
    std::string error;
    bool saved = port::WriteFileAtomically(
        native,
        [&](std::FILE* file) {
            IVeStream* stream = nullptr;
            writerResult = CreateFileStream(file, false, &stream);
            if (VeFailed(writerResult)) return false;
            writerResult = write(stream);
            // The stream is released before the lambda reports its result, whether or not the
            // writer succeeded.
            stream->Release();
            return !VeFailed(writerResult);
        },
        &error);
    if (saved) return kVeOk;
    PortLog("Storage: cannot save '%s': %s", native.c_str(), error.c_str());
    // A failure that comes from the platform layer alone, with writerResult still kVeOk, is
    // reported as kVeFail.
    return VeFailed(writerResult) ? writerResult : kVeFail;
}
