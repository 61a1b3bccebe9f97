#pragma once
// The running program's own symbol table (<program>.sym beside the .exe,
// see symbol_table.h) as the first source of names for its stack walks.
//
// The file is mapped once, before any report needs it (PrepareStackWalk), so
// a crash report only reads memory: no file is opened and nothing is
// allocated inside the crash handler. Each naming pass checks the mapped
// table again (header, sections, build id against the running program);
// a missing, damaged or foreign table leaves the frames to the debug-help
// library and, failing that, to their addresses.

#include <cstddef>
#include <cstdint>

#include "platform/os/symbol_table.h"

namespace port {

// Maps <program>.sym read-only, once per process; later calls (and calls
// while another thread maps it) return at once.
void MapProgramSymbolTable();

class ProgramSymbols {
public:
    // The mapped table if it belongs to the running program; otherwise one
    // that names nothing.
    static ProgramSymbols Open();

    bool usable() const { return usable_; }

    // Looks up `address` when it lies in the program's image: the name of the
    // function covering it (into `name`) with the function's start address,
    // and the source line when the table has one (into `file`, line 0 when
    // none). False when the table does not name it.
    bool Lookup(std::uintptr_t address, char* name, std::size_t nameCapacity, std::uintptr_t& functionStart,
                char* file, std::size_t fileCapacity, unsigned long& line) const;

private:
    bool usable_ = false;
    std::uintptr_t imageBase_ = 0;
    std::uintptr_t imageSize_ = 0;
    SymbolTable table_;
};

}  // namespace port
