#pragma once
// The game's own error log, "TarnwingErrorLog.txt": one line per module
// error, "<module> line <n>: <message>". See error_log.cpp.

// Opens (truncating) the log at `path` (backslashes or slashes); 1 when it
// opened, 0 otherwise. An open log is closed first.
int TwError_Open(const char* path);
void TwError_Close();

// Whether the log is open; reports made while it is not are dropped.
bool TwErrorLogOpen();

// Writes "<module> line <line>: <message>" (with detail: "... <message>
// <detail>"), cut to 255 characters, and flushes it.
void TwErrorReport(const char* module, int line, const char* message);
void TwErrorReportDetail(const char* module, int line, const char* message, const char* detail);
