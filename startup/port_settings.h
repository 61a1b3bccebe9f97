#pragma once
// The port's own settings overlay, "corvus_re.ini". See port_settings.cpp.

#include <cstdio>
#include <map>
#include <string>

// The value of `key` in `[section]` of corvus_re.ini (read once, from the
// working folder, on the first call), or `fallback` when the key is absent
// or its value empty. The text stays valid for the life of the process.
// Only keys with a row in startup/switch_table.h are read: any other is
// logged as the programming error it is and gets the fallback.
const char* PortSetting(const char* section, const char* key, const char* fallback);

// "section/key" -> value, as read from one settings file.
using PortSettingsMap = std::map<std::string, std::string>;

// Reads settings lines from an open file.
PortSettingsMap ReadPortSettings(std::FILE* file);

// The lookup rule of PortSetting over a given map.
const char* LookupPortSetting(const PortSettingsMap& settings, const char* section, const char* key,
                              const char* fallback);
