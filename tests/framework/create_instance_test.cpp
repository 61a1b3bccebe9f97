// Class registration and instance creation with small test classes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/framework.h"
#include "framework/framework_object.h"
#include "framework/memory.h"
#include "framework/not_ported.h"
#include "framework/registry.h"
#include "tests/fixtures/log_capture.h"

namespace {

// The test interface's id. The tests show QueryInterface on a TestThing accepting it, while
// kIidComArray is refused.
constexpr std::uint8_t kIidTestThing = 200;

struct IVeTestThing : IVeUnknown {
    virtual int Value() = 0;
};

// Counts TestThing destructions for the whole process, so each test compares against the value it
// read first.
int g_destroyed = 0;
int g_registeredCallbackValue = 0;

// Registration callback of the first record in ClassTableTest; it stores the value it receives so
// that test can check it.
void RememberRegistration(std::int32_t value) { g_registeredCallbackValue = value; }

class TestThing final : public FrameworkObject<IVeTestThing, kIidTestThing> {
public:
    ~TestThing() override { ++g_destroyed; }
    // The fixed 7 lets a test confirm that the object it got back is a TestThing.
    int Value() override { return 7; }
};

VeResult CreateNothing(IVeUnknown*, IVeUnknown** out) {
    *out = nullptr;
    return kVeOk;
}

// Its kVeOutOfMemory is expected to pass through Ve_CreateInstance unchanged.
VeResult CreateFailing(IVeUnknown*, IVeUnknown** out) {
    *out = nullptr;
    return kVeOutOfMemory;
}

// Each test that counts first-time log lines has a class of its own, so the
// tests stay independent when they share a process.
constexpr ClassRecord kTestClasses[] = {
    {kClassArchive, "Test - Once", "Test.Once.1", "Test.Once", &CreateFrameworkObject<TestThing>, nullptr, kCategoryNone},
    {kClassAsciiCrypt, "Test - Thing", "Test.Thing.1", "Test.Thing", &CreateFrameworkObject<TestThing>, nullptr, kCategoryNone},
    {kClassCompressedFontReader, "Test - Nothing", "Test.Nothing.1", "Test.Nothing", CreateNothing, nullptr, kCategoryNone},
    {kClassCrypt, "Test - Failing", "Test.Failing.1", "Test.Failing", CreateFailing, nullptr, kCategoryNone},
    {kClassDoublelyLinkedList, "Test - Not ported", "Test.NotPorted.1", "Test.NotPorted", nullptr, nullptr, kCategoryNone},
};

// AddRef returns the new count, and each live framework object holds one reference to the memory
// service. For example, with three objects alive, AddRef returns 3 + 1 (the service's own) + 1
// (this call) = 5, and 5 − 2 = 3.
std::uint32_t LiveFrameworkObjects() {
    PortMemory& memory = PortMemory::Instance();
    std::uint32_t count = memory.AddRef();
    memory.Release();
    return count - 2;  // less this probe's reference and the service's own
}

class CreateInstanceTest : public ::testing::Test {
protected:
    // Registered once per suite, with the count matching the table's five records.
    static void SetUpTestSuite() { RegisterModuleTable(kTestClasses, 5); }
};

// Archive is used by this test only, so its first-time creation line is not used up by another
// test in the same process. Two calls must still give one line.
TEST_F(CreateInstanceTest, LogsTheCreationLineOncePerClass) {
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        void* out = nullptr;
        ASSERT_EQ(Ve_CreateInstance(kClassArchive, kIidTestThing, &out), kVeOk);
        auto* thing = static_cast<IVeTestThing*>(out);
        EXPECT_EQ(thing->Value(), 7);
        thing->Release();
    }
    EXPECT_EQ(log.Count("Ve_CreateInstance: Archive"), 1);
}

TEST_F(CreateInstanceTest, NotPortedClassFailsAndSaysSoOnce) {
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        // The output starts non-null so the test can see that a failure writes null into it.
        void* out = &log;
        EXPECT_EQ(Ve_CreateInstance(kClassDoublelyLinkedList, kIidUnknown, &out), kVeClassNotRegistered);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(log.Count("Ve_CreateInstance: DoublelyLinkedList"), 1);
    // Both the creation line and the not-ported line are first-time lines: two calls give one of
    // each.
    EXPECT_EQ(log.Count("class not ported: Test - Not ported (Test.NotPorted.1)"), 1);
}

TEST_F(CreateInstanceTest, UnregisteredClassesFailEveryTime) {
    struct Case {
        std::uint32_t number;
        const char* name;
        long creationLines;  // numbers outside the table never get one
    };
    // DebugCOM has a name, so it gets one creation line, while 86 and 255 do not. The
    // not-registered line is written on every call: two per case.
    const Case cases[] = {{kClassDebugCom, "DebugCOM", 1}, {86, "?", 0}, {255, "?", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            void* out = &log;
            EXPECT_EQ(Ve_CreateInstance(c.number, kIidUnknown, &out), kVeClassNotRegistered);
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(log.Count(std::string("class not registered: ") + c.name), 2);
        EXPECT_EQ(log.CountStartingWith("Ve_CreateInstance:"), c.creationLines);
    }
}

// 200 + 0x100 = 456 still matches the test interface, since only the low byte 200 is compared.
// Each case destroys exactly one object. On success, the caller's Release drops the last
// reference. On kVeNoInterface, the object is gone before the call returns, with out set to null.
// The unchanged live count confirms that nothing is left behind.
TEST_F(CreateInstanceTest, AnswersItsOwnIdsAndDestroysTheObjectOnARefusal) {
    struct Case {
        std::uint32_t id;
        VeResult result;
    };
    const Case cases[] = {
        {kIidUnknown, kVeOk},
        {kIidTestThing, kVeOk},
        {kIidTestThing + 0x100, kVeOk},  // only the low byte counts
        {kIidComArray, kVeNoInterface},
    };
    std::uint32_t liveBefore = LiveFrameworkObjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int destroyedBefore = g_destroyed;
        void* out = &destroyedBefore;
        ASSERT_EQ(Ve_CreateInstance(kClassAsciiCrypt, c.id, &out), c.result);
        if (c.result == kVeOk) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(static_cast<IVeUnknown*>(out)->Release(), 0u);  // the caller held the only reference
        } else {
            EXPECT_EQ(out, nullptr);
        }
        EXPECT_EQ(g_destroyed, destroyedBefore + 1);
    }
    EXPECT_EQ(LiveFrameworkObjects(), liveBefore);
}

// With kIidNone the object comes back carrying only its creation reference, count 1. So AddRef
// gives 2, and two Releases reach 0 and destroy it.
TEST_F(CreateInstanceTest, InterfaceIdZeroHandsOutTheCreationReference) {
    int destroyedBefore = g_destroyed;
    void* out = nullptr;
    ASSERT_EQ(Ve_CreateInstance(kClassAsciiCrypt, kIidNone, &out), kVeOk);
    auto* object = static_cast<IVeUnknown*>(out);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(g_destroyed, destroyedBefore + 1);
}

TEST_F(CreateInstanceTest, FactoryPassesFailuresOn) {
    struct Case {
        std::uint32_t number;
        VeResult result;
    };
    const Case cases[] = {
        {kClassCompressedFontReader, kVeFail},  // success without an object
        {kClassCrypt, kVeOutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Pointing out at itself makes it non-null, so the null after each failure shows that the
        // call wrote it.
        void* out = &out;
        EXPECT_EQ(Ve_CreateInstance(c.number, kIidUnknown, &out), c.result);
        EXPECT_EQ(out, nullptr);
    }

    IVeClassFactory* factory = nullptr;
    ASSERT_EQ(GetClassFactory(kClassAsciiCrypt, &factory), kVeOk);
    std::uint32_t liveBefore = LiveFrameworkObjects();
    void* out = &out;
    // A non-null outer object (here the factory itself) is refused with kVeNoAggregation before
    // any object exists; the unchanged live count shows this.
    EXPECT_EQ(factory->CreateInstance(factory, kIidUnknown, &out), kVeNoAggregation);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(LiveFrameworkObjects(), liveBefore);
    // The factory reference from GetClassFactory is the only one, so this Release returns 0.
    EXPECT_EQ(factory->Release(), 0u);
}

// No module table in this document lists kClassMemory, yet it is found. The call with interface id
// 123 returns the PortMemory singleton; the Release drops the reference the call returned.
TEST_F(CreateInstanceTest, MemoryClassIsRegisteredBeforeAnyModuleTable) {
    const RegisteredClass* memory = FindRegisteredClass(kClassMemory);
    ASSERT_NE(memory, nullptr);
    EXPECT_STREQ(memory->description, "Memory - Port");
    EXPECT_STREQ(memory->progId, "Vesta.Memory.1");

    void* out = nullptr;
    ASSERT_EQ(Ve_CreateInstance(kClassMemory, 123, &out), kVeOk);
    EXPECT_EQ(out, static_cast<IVeMemory*>(&PortMemory::Instance()));
    static_cast<IVeUnknown*>(out)->Release();
}

TEST(ClassTableTest, TableCountMismatchIsLoggedAndTheRecordsStillRegister) {
    const ClassRecord table[] = {
        {kClassTerminal, "Test - A", "Test.A.1", "Test.A", nullptr, RememberRegistration, kCategoryNone},
        {kClassWin32AppManager, "Test - B", "Test.B.1", "Test.B", nullptr, nullptr, kCategoryNone},
        {90, "Test - C", "Test.C.1", "Test.C", nullptr, nullptr, kCategoryNone},
    };
    LogCapture log;
    // The count 2 is passed although the table has three records. The mismatch line names the
    // first record's progId, every record is still read, and number 90 is logged as outside the
    // table and left unregistered.
    RegisterModuleTable(table, 2);
    EXPECT_EQ(log.Count("class table of Test.A.1: 2 classes registered, the table has 3"), 1);
    EXPECT_EQ(log.Count("class table of Test.A.1: class number 90 is outside the table"), 1);
    EXPECT_NE(FindRegisteredClass(kClassTerminal), nullptr);
    EXPECT_NE(FindRegisteredClass(kClassWin32AppManager), nullptr);
    EXPECT_EQ(FindRegisteredClass(90), nullptr);
    EXPECT_EQ(g_registeredCallbackValue, 1);
}

// The cursor starts at kClassNone, and each kVeOk call writes the next class number of the
// category into it, newest first, until kVeNotFound. Standard input is skipped because its
// category differs. Re-registering StreamedSoundPlayer replaces its record but keeps its oldest
// place, so it comes last. A cursor naming a class that was never registered gives kVeFail.
TEST(ClassTableTest, FindClassInCategoryWalksFromTheNewest) {
    constexpr std::uint8_t kCategory = 9;  // a category no real class uses
    const ClassRecord first[] = {
        {kClassStreamedSoundPlayer, "Test - Oldest", "Test.Oldest.1", "Test.Oldest", nullptr, nullptr, kCategory},
        {kClassStorage2, "Test - Middle", "Test.Middle.1", "Test.Middle", nullptr, nullptr, kCategory},
        {kClassStandardInput, "Test - Other", "Test.Other.1", "Test.Other", nullptr, nullptr, kCategoryNone},
        {kClassWin32OsExt, "Test - Newest", "Test.Newest.1", "Test.Newest", nullptr, nullptr, kCategory},
    };
    RegisterModuleTable(first, 4);
    // Registered again: the new record counts, the first place stays.
    const ClassRecord again[] = {
        {kClassStreamedSoundPlayer, "Test - Again", "Test.Again.1", "Test.Again", nullptr, nullptr, kCategory},
    };
    RegisterModuleTable(again, 1);
    EXPECT_STREQ(FindRegisteredClass(kClassStreamedSoundPlayer)->description, "Test - Again");

    std::vector<std::uint32_t> found;
    std::uint32_t cursor = kClassNone;
    VeResult result;
    while ((result = FindClassInCategory(kCategory, &cursor)) == kVeOk) found.push_back(cursor);
    EXPECT_EQ(result, kVeNotFound);
    EXPECT_EQ(found, (std::vector<std::uint32_t>{kClassWin32OsExt, kClassStorage2, kClassStreamedSoundPlayer}));

    std::uint32_t unknown = kClassWin32Registry;  // never registered here
    EXPECT_EQ(FindClassInCategory(kCategory, &unknown), kVeFail);
}

TEST(ClassTableTest, ClassNames) {
    struct Case {
        std::uint32_t number;
        const char* name;
    };
    // 3 falls inside the numbered range but has no name; 86 and 1000 lie beyond it. All three give
    // "?".
    const Case cases[] = {{0, "None"}, {4, "COMArray"}, {85, "TwWeapons"}, {3, "?"}, {86, "?"}, {1000, "?"}};
    for (const Case& c : cases) EXPECT_STREQ(ClassName(c.number), c.name) << c.number;
}

TEST(FrameworkTest, OpenAndCloseSetTheCurrentRegistry) {
    ASSERT_EQ(OpenFramework(), kVeOk);
    IVeUnknown* registry = CurrentRegistry();
    ASSERT_EQ(registry, &PortRegistry::Instance());
    void* out = &out;
    // The registry answers no interface, not even kIidUnknown, and nulls the output. AddRef and
    // Release both return 1, so its count never moves.
    EXPECT_EQ(registry->QueryInterface(kIidUnknown, &out), kVeNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(registry->AddRef(), 1u);
    EXPECT_EQ(registry->Release(), 1u);
    CloseFramework();
    EXPECT_EQ(CurrentRegistry(), nullptr);
}

// The logged offset is four times the position, in hex: 3 gives 0x0C, 16 gives 0x40, 64 gives
// 0x100. A null prefix prints "?". kMethod lines use `what`, or "unknown, no known caller" when it
// is null; kSlot lines leave it out. The call returns whatever result it was given.
TEST(NotPortedTest, SlotLogsFourTimesItsPositionAndReturnsTheOwnersCode) {
    struct Case {
        const char* prefix;
        unsigned position;
        VeResult result;
        NotPortedLine line;
        const char* what;
        const char* logged;
    } cases[] = {
        {"Audio: IVeSound", 3, kVeOk, NotPortedLine::kSlot, nullptr, "Audio: IVeSound slot 0x0C not ported"},
        {"Image: factory", 16, kVeFail, NotPortedLine::kSlot, nullptr, "Image: factory slot 0x40 not ported"},
        {"PortOS: IVeWin32", 13, kVeOk, NotPortedLine::kSlot, "read by kMethod only",
         "PortOS: IVeWin32 slot 0x34 not ported"},
        {"Test: first", 0, kVeFail, NotPortedLine::kSlot, nullptr, "Test: first slot 0x00 not ported"},
        {"Test: far", 64, kVeFail, NotPortedLine::kSlot, nullptr, "Test: far slot 0x100 not ported"},
        {nullptr, 5, kVeOutOfMemory, NotPortedLine::kSlot, nullptr, "? slot 0x14 not ported"},
        {"Vesta.COMArray", 3, kVeFail, NotPortedLine::kMethod, nullptr,
         "Vesta.COMArray: method 0x0C (unknown, no known caller) is not ported"},
        {"Vesta.Memory", 6, kVeFail, NotPortedLine::kMethod, "pool statistics",
         "Vesta.Memory: method 0x18 (pool statistics) is not ported"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(SlotNotPorted(c.prefix, c.position, c.result, c.line, c.what), c.result) << c.logged;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logged});
    }
}

TEST(NotPortedDeathTest, PureVirtualCallStopsTheProcess) {
    // The threadsafe style runs the death statement in a fresh run of the test executable, so the
    // stopped process is not this one; its output must contain the given message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(StopOnPureVirtualCall(), "pure virtual function called");
}

}  // namespace
