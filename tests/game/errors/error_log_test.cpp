// The game's error log: report lines, the cut at 255 characters, and
// reports dropped while the log is closed.

#include <gtest/gtest.h>

#include <string>

#include "game/errors/error_reports.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using fixtures::ReadTextFile;

TEST(ErrorLog, ReportsAreLinesOfModuleLineAndMessageWrittenAtOnce) {
    fixtures::TempFolder folder;
    const std::string path = (folder.path() / "TarnwingErrorLog.txt").string();
    LogCapture log;
    ASSERT_EQ(TwError_Open(path.c_str()), 1);
    EXPECT_EQ(log.Count("TwError_Open(\"" + path + "\")"), 1);

    Report(kErrorEngineStart);
    Report(kErrorLoadRaster, "smoke");
    // Flushed line by line: readable while the log is still open.
    EXPECT_EQ(ReadTextFile(path),
              "twdivideo.cpp line 310: Couldn't Start Renderware Engine\n"
              "twmenu.cpp line 4801: Couldn't load raster smoke\n");
    TwError_Close();
    EXPECT_EQ(log.Count("TwError_Close()"), 1);

    // Closed: dropped. Opening again starts a fresh file.
    Report(kErrorGameComponent);
    ASSERT_EQ(TwError_Open(path.c_str()), 1);
    Report(kErrorMenuOs);
    TwError_Close();
    EXPECT_EQ(ReadTextFile(path), "twmenu.cpp line 5069: Couldn't open Win32 opGOS component.\n");
}

TEST(ErrorLog, LongReportsAreCutTo255Characters) {
    fixtures::TempFolder folder;
    const std::string path = (folder.path() / "TarnwingErrorLog.txt").string();
    ASSERT_EQ(TwError_Open(path.c_str()), 1);
    const std::string detail(1000, 'x');
    Report(kErrorLoadRaster, detail.c_str());
    TwError_Close();
    const std::string written = ReadTextFile(path);
    EXPECT_EQ(written.size(), 255u);
    EXPECT_EQ(written.rfind("twmenu.cpp line 4801: Couldn't load raster xxx", 0), 0u);
}

TEST(ErrorLog, AnUnopenableLogGivesZeroAndDropsReports) {
    fixtures::TempFolder folder;
    const std::string path = (folder.path() / "missing" / "TarnwingErrorLog.txt").string();
    EXPECT_EQ(TwError_Open(path.c_str()), 0);
    EXPECT_FALSE(TwErrorLogOpen());
    Report(kErrorEngineInit);
    TwError_Close();
}

}  // namespace
