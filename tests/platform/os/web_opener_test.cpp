// The web opener hands the address to the system's opener as one argument,
// with no shell between, without waiting for it, and reports a missing one.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

#include "platform/os/web_opener.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/temp_folder.h"

#ifndef _WIN32

namespace {

using fixtures::ReadFile;

class WebOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
    }
    void TearDown() override { fixtures::SetVariable("PATH", savedPath_.c_str()); }

    // An xdg-open that writes its argument count and arguments, one a line,
    // then stays a while as some desktops' does.
    void InstallOpener() {
        const std::filesystem::path opener =
            folder_.Write("bin/xdg-open", "#!/bin/sh\necho \"$#\" > \"" + (folder_.path() / "args").string() +
                                              "\"\nfor a in \"$@\"; do echo \"$a\" >> \"" +
                                              (folder_.path() / "args").string() + "\"; done\n"
                                              "touch \"" + (folder_.path() / "done").string() + "\"\nsleep 2\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        fixtures::SetVariable("PATH", (folder_.path() / "bin").string().c_str());
    }

    fixtures::TempFolder folder_;
    std::string savedPath_;
};

TEST_F(WebOpenerTest, TheAddressIsOneArgumentEvenWithShellCharacters) {
    InstallOpener();
    const std::string address = "http://example.invalid/a b;touch pwned&$(id)|`x`";
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(port::OpenWithSystem(address, &error)) << error;
    // The game does not wait for the opener.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    for (int wait = 0; wait < 100 && !std::filesystem::exists(folder_.path() / "done"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFile(folder_.path() / "args"), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST_F(WebOpenerTest, AMissingOpenerIsReported) {
    fixtures::SetVariable("PATH", (folder_.path() / "nothing").string().c_str());
    std::string error;
    EXPECT_FALSE(port::OpenWithSystem("http://example.invalid/", &error));
    EXPECT_EQ(error, "xdg-open is not installed");
}

}  // namespace

#endif
