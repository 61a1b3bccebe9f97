// The component list "dlls.ini", with two small component libraries built
// for it (TEST_COMPONENT and TEST_COMPONENT_WITHOUT_EXPORTS).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/class_table.h"
#include "framework/component_list.h"
#include "framework/framework.h"
#include "framework/ive_storage.h"
#include "framework/registry.h"
#include "platform/os/library.h"
#include "tests/fixtures/log_capture.h"

namespace {

std::vector<std::string> g_boxes;

void RecordBox(const char* title, const char* text) { g_boxes.push_back(std::string(title) + "|" + text); }

struct ComponentCalls {
    void* registry = nullptr;
    int setCom = 0;
    int registerServer = 0;
};

ComponentCalls CallsOf(const char* libraryPath) {
    using Report = void (*)(void**, int*, int*);
    ComponentCalls calls;
    void* library = port::OpenSharedLibrary(libraryPath);
    auto report = reinterpret_cast<Report>(port::SharedLibraryFunction(library, "TestComponentCalls"));
    if (report) report(&calls.registry, &calls.setCom, &calls.registerServer);
    return calls;
}

// The list is read through the Storage class.
constexpr ClassRecord kStorageRecord[] = {
    {kClassStorage, "Vesta - File Storage", "Vesta.Storage.1", "Vesta.Storage", CreateStorage, nullptr, kCategoryNone}};

// The log lines other than the one-time creation line of Storage.
std::vector<std::string> LinesBesidesStorageCreation(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line != "Ve_CreateInstance: Storage") lines.push_back(line);
    return lines;
}

class ComponentListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModuleTable(kStorageRecord, 1); }
    void SetUp() override {
        g_boxes.clear();
        SetComponentListWarningBox(RecordBox);
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvus_component_list_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        SetComponentListWarningBox(nullptr);
        std::filesystem::remove_all(folder_);
    }

    std::string WriteList(const std::string& text) {
        std::filesystem::path path = folder_ / "dlls.ini";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(ComponentListTest, MissingListFailsSilently) {
    const std::string names[] = {
        (folder_ / "dlls.ini").string(),
        "no_such_component_list.ini",  // next to the executable
        std::string(300, 'a'),         // longer than a path may be
    };
    LogCapture log;
    for (const std::string& name : names) {
        EXPECT_EQ(LoadComponentList(name.c_str()), kVeFail) << name;
        EXPECT_TRUE(LinesBesidesStorageCreation(log).empty()) << name;
    }
    EXPECT_LE(log.Count("Ve_CreateInstance: Storage"), 1);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ComponentListTest, MissingLibraryStopsTheListWithOneBox) {
#ifdef _WIN32
    // These lists name libraries by native absolute paths, which only begin
    // with '/' here; Windows lists name them by framework paths.
    GTEST_SKIP() << "native absolute paths are not framework paths on Windows";
#endif
    ComponentCalls before = CallsOf(TEST_COMPONENT);
    std::string missing = (folder_ / "missing.so").string();
    std::string list = WriteList("# components\n\n   indented line\n" + missing + "\n" + TEST_COMPONENT + "\n");

    EXPECT_EQ(LoadComponentList(list.c_str()), kVeNotFound);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"Unable to load dll|Unable to load '" + missing + "'"}));
    ComponentCalls after = CallsOf(TEST_COMPONENT);
    EXPECT_EQ(after.setCom, before.setCom);
    EXPECT_EQ(after.registerServer, before.registerServer);
}

TEST_F(ComponentListTest, LibraryWithoutExportsIsRefused) {
#ifdef _WIN32
    // These lists name libraries by native absolute paths, which only begin
    // with '/' here; Windows lists name them by framework paths.
    GTEST_SKIP() << "native absolute paths are not framework paths on Windows";
#endif
    std::string list = WriteList(std::string(TEST_COMPONENT_WITHOUT_EXPORTS) + "\n");
    EXPECT_EQ(LoadComponentList(list.c_str()), kVeFail);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{std::string("Unable to load dll|Unable to load '") +
                                                 TEST_COMPONENT_WITHOUT_EXPORTS + "'"}));
}

TEST_F(ComponentListTest, LibraryGetsTheRegistryAndRegisters) {
#ifdef _WIN32
    // These lists name libraries by native absolute paths, which only begin
    // with '/' here; Windows lists name them by framework paths.
    GTEST_SKIP() << "native absolute paths are not framework paths on Windows";
#endif
    ASSERT_EQ(OpenFramework(), kVeOk);
    ComponentCalls before = CallsOf(TEST_COMPONENT);
    std::string list = WriteList(std::string(TEST_COMPONENT) + "\r\n");

    LogCapture log;
    EXPECT_EQ(LoadComponentList(list.c_str()), kVeOk);
    ComponentCalls after = CallsOf(TEST_COMPONENT);
    EXPECT_EQ(after.registry, static_cast<void*>(CurrentRegistry()));
    EXPECT_EQ(after.setCom, before.setCom + 1);
    EXPECT_EQ(after.registerServer, before.registerServer + 1);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(log.Count("class not registered: DebugCOM"), 1);
    CloseFramework();
}

}  // namespace
