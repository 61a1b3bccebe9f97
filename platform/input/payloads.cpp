// The payload blocks of input events, by handle. Main thread only, as every
// input operation.

#include "platform/input/payloads.h"

#include <unordered_map>
#include <vector>

namespace port::input {
namespace {

struct PayloadBlocks {
    std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> blocks;
    std::uint32_t lastHandle = 0;
};

PayloadBlocks& Blocks() {
    static PayloadBlocks blocks;
    return blocks;
}

std::uint32_t NextFreeHandle(PayloadBlocks& all) {
    do {
        ++all.lastHandle;
    } while (all.lastHandle == 0 || all.blocks.count(all.lastHandle) != 0);
    return all.lastHandle;
}

}  // namespace

std::uint32_t StorePayload(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    PayloadBlocks& all = Blocks();
    const std::uint32_t handle = NextFreeHandle(all);
    all.blocks.emplace(handle, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return handle;
}

std::uint32_t CopyPayload(std::uint32_t handle) {
    const std::span<const std::uint8_t> bytes = PayloadBytes(handle);
    if (bytes.empty()) return 0;
    // The copy must not alias the map's storage while the map grows.
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    return StorePayload(copy);
}

std::span<const std::uint8_t> PayloadBytes(std::uint32_t handle) {
    PayloadBlocks& all = Blocks();
    auto found = all.blocks.find(handle);
    if (found == all.blocks.end()) return {};
    return found->second;
}

bool FreePayload(std::uint32_t handle) { return Blocks().blocks.erase(handle) != 0; }

}  // namespace port::input
