/*
 * Names each error-log report as a constant site (module name, line number and message), so that a
 * caller passes one value. The two Report overloads hand a site to TwErrorReport or
 * TwErrorReportDetail, which write "<module> line <n>: <message>" only while the log is open. The
 * numbers and texts are written exactly as given here.
 */
#pragma once
// Every report the game writes to its error log: the reporting module (the
// game's source units tarnwing, twdivideo and twmenu), the line number and
// the text, as players' error logs have always shown them.

#include "game/errors/error_log.h"

// Both strings are literals with static storage, so a site owns nothing and can be constexpr.
struct TwErrorSite {
    const char* module;
    int line;
    const char* message;
};

// These strings start each log line, and every site of one module shares the same pointer.
inline constexpr const char* kModuleTarnwing = "tarnwing.cpp";
inline constexpr const char* kModuleTwDiVideo = "twdivideo.cpp";
inline constexpr const char* kModuleTwMenu = "twmenu.cpp";

// Video start-up.
inline constexpr TwErrorSite kErrorEngineInit{kModuleTwDiVideo, 82, "Couldn't initialize Renderware."};
inline constexpr TwErrorSite kErrorRandomPlugin{kModuleTwDiVideo, 89, "Couldn't attatch Random plugin."};
inline constexpr TwErrorSite kErrorWorldPlugin{kModuleTwDiVideo, 95, "Couldn't attatch world plugin"};
inline constexpr TwErrorSite kErrorVideoWindow{kModuleTwDiVideo, 128, "Couldn't open Win32 Win32 component."};
inline constexpr TwErrorSite kErrorEngineOpen{kModuleTwDiVideo, 140, "Couldn't open Renderware engine"};
inline constexpr TwErrorSite kErrorEngineStart{kModuleTwDiVideo, 310, "Couldn't Start Renderware Engine"};

// The roster file.
inline constexpr TwErrorSite kErrorRosterForenames{kModuleTwMenu, 466, "Name corrupt/missing in character file."};
// Forenames and surname reports share one text, so only the line number tells them apart in the
// log.
inline constexpr TwErrorSite kErrorRosterSurname{kModuleTwMenu, 472, "Name corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterScore{kModuleTwMenu, 482, "Score corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterRank{kModuleTwMenu, 492, "Rank corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterCampaign{kModuleTwMenu, 502, "Campaign corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterMission{kModuleTwMenu, 512, "Mission corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterKills{kModuleTwMenu, 522, "Kills corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterDeaths{kModuleTwMenu, 532, "Deaths corrupt/missing in character file."};
inline constexpr TwErrorSite kErrorRosterGames{kModuleTwMenu, 542, "Games corrupt/missing in character file."};

// Menu services and menus.
inline constexpr TwErrorSite kErrorInputComponent{kModuleTwMenu, 830, "Couldn't create input component."};
inline constexpr TwErrorSite kErrorBrowserSetup{kModuleTwMenu, 964, "Couldn't setup HTML browser."};
inline constexpr TwErrorSite kErrorLoadRaster{kModuleTwMenu, 4801, "Couldn't load raster"};
// This text also appears in kErrorVideoWindow; the module and line are what tell the two apart.
inline constexpr TwErrorSite kErrorMenuWindow{kModuleTwMenu, 5058, "Couldn't open Win32 Win32 component."};
inline constexpr TwErrorSite kErrorMenuOs{kModuleTwMenu, 5069, "Couldn't open Win32 opGOS component."};
inline constexpr TwErrorSite kErrorGameComponent{kModuleTwMenu, 5083, "Couldn't create a game component."};

// Dropped silently while the log is closed.
inline void Report(const TwErrorSite& site) { TwErrorReport(site.module, site.line, site.message); }
// The detail follows the message after one space, and the whole line is cut to 255 characters.
inline void Report(const TwErrorSite& site, const char* detail) {
    TwErrorReportDetail(site.module, site.line, site.message, detail);
}
