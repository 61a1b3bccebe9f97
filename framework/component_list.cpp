// The component list "dlls.ini": component libraries that add classes.
//
// Each line not empty and not beginning with a space or '#' names a shared
// library, relative names lying in the executable's folder (not the data
// folder: the list belongs to the installation). A library exports DllSetCOM,
// called with the current registry, and DllRegisterServer, which registers its
// module tables. The first library that cannot be used stops the list with a
// warning box; a list read to its end ends with a request for the DebugCOM
// class, which no one registers, so it leaves only its log lines.

#include "framework/component_list.h"

#include <string>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_storage.h"
#include "framework/line_reader.h"
#include "framework/registry.h"
#include "framework/storage_path.h"
#include "platform/os/dialog.h"
#include "platform/os/library.h"
#include "platform/os/paths.h"
#include "startup/log.h"

namespace {

constexpr std::size_t kMaxPathLength = 259;
constexpr const char* kWarningTitle = "Unable to load dll";

using DllSetComFunction = VeResult (*)(IVeUnknown* registry);
using DllRegisterServerFunction = VeResult (*)();

void ShowSystemWarningBox(const char* title, const char* text) {
    port::ShowMessageBox(port::MessageBoxKind::Warning, title, text);
}

ComponentListWarningBox g_showWarning = ShowSystemWarningBox;

// The path of `name` as the list means it, or empty when it cannot be formed
// (no executable folder, or longer than a path may be).
std::string ListPath(const char* name) {
    std::string path;
    if (name[0] == '/') {
        path = name;
    } else {
        path = port::ExecutableFolder();
        if (path.empty()) return {};
        if (path.back() != '/' && path.back() != '\\') path += '/';
        path += name;
    }
    return path.size() > kMaxPathLength ? std::string() : path;
}

VeResult RefuseLibrary(const char* line, VeResult result) {
    std::string text = std::string("Unable to load '") + line + "'";
    PortLog("%s: %s", kWarningTitle, text.c_str());
    g_showWarning(kWarningTitle, text.c_str());
    return result;
}

VeResult LoadComponentLibrary(const char* line) {
    std::string native;
    std::string path = ListPath(line);
    if (!path.empty() && VeFailed(FrameworkToNativePath(path, kNativePathStyle, &native))) native.clear();
    void* library = native.empty() ? nullptr : port::OpenSharedLibrary(native.c_str());
    if (!library) return RefuseLibrary(line, kVeNotFound);
    auto setCom = reinterpret_cast<DllSetComFunction>(port::SharedLibraryFunction(library, "DllSetCOM"));
    if (!setCom) return RefuseLibrary(line, kVeFail);
    setCom(CurrentRegistry());
    auto registerServer =
        reinterpret_cast<DllRegisterServerFunction>(port::SharedLibraryFunction(library, "DllRegisterServer"));
    if (!registerServer) return RefuseLibrary(line, kVeFail);
    registerServer();
    return kVeOk;
}

}  // namespace

void SetComponentListWarningBox(ComponentListWarningBox show) {
    g_showWarning = show ? show : ShowSystemWarningBox;
}

VeResult LoadComponentList(const char* fileName) {
    const char* name = fileName && *fileName ? fileName : "dlls.ini";
    std::string path = ListPath(name);
    if (path.empty()) return kVeFail;

    // A missing list is the usual case: Storage's OpenFile fails silently.
    void* made = nullptr;
    VeResult result = Ve_CreateInstance(kClassStorage, kIidStorage, &made);
    if (VeFailed(result)) return result;
    auto* storage = static_cast<IVeStorage*>(made);
    IVeStream* stream = nullptr;
    result = storage->OpenFile(path.c_str(), kStorageRead, kStorageBinary, &stream);
    storage->Release();
    if (VeFailed(result)) return result;

    StreamByteSource source(stream);
    char line[kMaxPathLength + 1];
    while (ReadLine(source, line, sizeof line) == kVeOk) {
        if (line[0] == '\0' || line[0] == ' ' || line[0] == '#') continue;
        result = LoadComponentLibrary(line);
        if (VeFailed(result)) break;
    }
    stream->Release();
    if (VeFailed(result)) return result;

    void* debug = nullptr;
    if (Ve_CreateInstance(kClassDebugCom, kIidDebugCom, &debug) == kVeOk && debug)
        static_cast<IVeUnknown*>(debug)->Release();
    return kVeOk;
}
