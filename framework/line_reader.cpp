/*
 * Adapts a C file or a framework stream to one read contract and builds ReadLine on it. ReadLine
 * asks for one byte per call, so it never takes bytes past the newline from the source.
 */
#include "framework/line_reader.h"

VeResult FileByteSource::Read(void* buffer, std::uint32_t count, std::uint32_t* read) {
    std::size_t got = file_ ? std::fread(buffer, 1, count, file_) : 0;
    if (read) *read = static_cast<std::uint32_t>(got);
    if (got == count) return kVeOk;
    // A short fread means end of file only when feof says so; any other short count, or a null
    // file, is an error.
    return file_ && std::feof(file_) ? kVeEndOfData : kVeFail;
}

VeResult StreamByteSource::Read(void* buffer, std::uint32_t count, std::uint32_t* read) {
    if (!stream_) {
        if (read) *read = 0;
        return kVeFail;
    }
    return stream_->Read(buffer, count, read);
}

VeResult ReadLine(ByteSource& source, char* buffer, std::size_t bufferSize) {
    if (!buffer || bufferSize < 2) return kVeOutOfRange;
    std::size_t stored = 0;
    bool first = true;
    while (stored < bufferSize - 1) {
        unsigned char byte = 0;
        std::uint32_t read = 0;
        VeResult result = source.Read(&byte, 1, &read);
        // A success code with no byte counts as the end of data. It ends the call only before the
        // first byte; after that the partial line is returned with 0.
        if (VeFailed(result) || read != 1) {
            if (first) {
                buffer[0] = '\0';
                return VeFailed(result) ? result : kVeEndOfData;
            }
            break;
        }
        first = false;
        if (byte == '\n') break;
        if (byte >= ' ' && byte <= 128) buffer[stored++] = static_cast<char>(byte);
    }
    buffer[stored] = '\0';
    return kVeOk;
}
