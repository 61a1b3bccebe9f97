/*
 * Copies the startup data folder into the caller's buffer; a 10-character path needs a size of 11,
 * its zero included.
 */
#include "platform/os_component/data_folder.h"

#include <cstring>
#include <string>

#include "startup/data_folder.h"

VeResult GetOsDataFolder(char* buffer, std::size_t size) {
    const std::string folder = DataFolder();
    if (!buffer || folder.size() >= size) return kVeFail;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return kVeOk;
}
