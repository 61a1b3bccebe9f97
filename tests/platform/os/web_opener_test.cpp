// The web opener hands the address to the system's opener as one argument,
// with no shell between, and reports a missing or failing opener.

#include <gtest/gtest.h>

#include <filesystem>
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

    // An xdg-open that writes its argument count and arguments, one a line.
    void InstallOpener(int exitCode) {
        const std::filesystem::path opener =
            folder_.Write("bin/xdg-open", "#!/bin/sh\necho \"$#\" > \"" + (folder_.path() / "args").string() +
                                              "\"\nfor a in \"$@\"; do echo \"$a\" >> \"" +
                                              (folder_.path() / "args").string() + "\"; done\nexit " +
                                              std::to_string(exitCode) + "\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        fixtures::SetVariable("PATH", (folder_.path() / "bin").string().c_str());
    }

    fixtures::TempFolder folder_;
    std::string savedPath_;
};

TEST_F(WebOpenerTest, TheAddressIsOneArgumentEvenWithShellCharacters) {
    InstallOpener(0);
    const std::string address = "http://example.invalid/a b;touch pwned&$(id)|`x`";
    std::string error;
    EXPECT_TRUE(port::OpenWithSystem(address, &error)) << error;
    EXPECT_EQ(ReadFile(folder_.path() / "args"), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST_F(WebOpenerTest, AMissingOrFailingOpenerIsReported) {
    fixtures::SetVariable("PATH", (folder_.path() / "nothing").string().c_str());
    std::string error;
    EXPECT_FALSE(port::OpenWithSystem("http://example.invalid/", &error));
    EXPECT_EQ(error, "xdg-open is not installed");
    InstallOpener(3);
    EXPECT_FALSE(port::OpenWithSystem("http://example.invalid/", &error));
    EXPECT_EQ(error, "xdg-open failed");
}

}  // namespace

#endif
