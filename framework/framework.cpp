// The component framework ("Vesta 5"): the object model under every service.
//
// Every service of the game (OS and window, input, sound, music, images,
// fonts, the browser, property sheets, storage) and every game object is a
// class with a number from 0 to 85, created by Ve_CreateInstance (factory.cpp)
// and used through reference-counted interfaces that begin with IVeUnknown's
// QueryInterface, AddRef and Release (unknown.h), their other operations in a
// fixed slot order. Every operation returns a result code (result.h).
//
// The class table (class_table.cpp) holds one slot per class number, filled
// at start-up from module tables of class records: the Memory class first,
// during static initialisation, then the game's registration of its 23 class
// groups and, through "dlls.ini" (component_list.cpp), any component library.
// Classes named in the table whose code is not here are "not ported": they
// register without a create function and their creation fails with a log line.
//
// Two kinds of objects live on this base: framework-style classes
// (framework_object.h), placed in blocks of the memory service (memory.cpp)
// and answering only interface 1 and their own id, and the platform's Port
// classes (ref_counted.h), on the ordinary heap and answering every id.
//
// The memory service and the registry identity (registry.cpp) are static and
// live for the whole process. Everything here runs on the main thread.

#include "framework/framework.h"

#include "framework/memory.h"
#include "framework/registry.h"
#include "platform/os/com.h"

namespace {

bool g_comInitialised = false;

}  // namespace

VeResult OpenFramework() {
    VeResult result = port::InitializeComLibrary();
    if (VeFailed(result)) return result;
    g_comInitialised = true;
    SetCurrentRegistry(&PortRegistry::Instance());
    PortMemory::Instance();
    return kVeOk;
}

void CloseFramework() {
    if (IVeUnknown* registry = CurrentRegistry()) registry->Release();
    SetCurrentRegistry(nullptr);
    if (g_comInitialised) {
        g_comInitialised = false;
        port::UninitializeComLibrary();
    }
}
