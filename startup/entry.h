#pragma once
// The process entry of corvus_port. See entry.cpp.

// The game's start-up and main loop: takes the four entry arguments and
// returns the exit code (0 after a normal quit, -1 after a failed start).
using GameMainRoutine = int (*)(void* instance, void* previousInstance, const char* commandLine, int showFlag);

// Runs the start-up spine and then `gameMain` (when given); returns the exit
// code of the process: 1 when the data folder is incomplete.
int PortEntry(void* instance, void* previousInstance, const char* commandLine, int showFlag, GameMainRoutine gameMain);
