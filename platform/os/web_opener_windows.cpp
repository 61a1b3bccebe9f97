/*
 * Windows opener: hands the address to the shell's "open" verb, which returns at once, and reports
 * a code of 32 or below as a refusal carrying that number.
 */
#include "platform/os/web_opener.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace port {

bool OpenWithSystem(const std::string& address, std::string* error) {
    // ShellExecute reports success with a value above 32.
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    *error = "the shell refused it (" + std::to_string(int(result)) + ")";
    return false;
}

}  // namespace port
