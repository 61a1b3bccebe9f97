// The OS component as the game and the display use it: one shared object,
// its interfaces and slots, the message handlers' order and stop rule, and
// SDL events (pushed into the queue after Init) turned into window messages.
// SDL runs on its offscreen video driver. The shutdown watchdog that a close
// starts does nothing here: this program never names a main thread.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/memory.h"
#include "platform/os_component/os_component.h"
#include "platform/os_component/interfaces.h"
#include "startup/data_folder.h"
#include "tests/fixtures/log_capture.h"

namespace {

// CreatePortOs is registered as the factory for the WinOS class. The static bool makes calls after
// the first do nothing, so each suite may call it.
void RegisterOsClass() {
    static const ClassRecord kRecords[] = {
        {kClassWinOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
    };
    static const bool registered = (RegisterModuleTable(kRecords, std::size(kRecords)), true);
    (void)registered;
}

// A negative result is a failure. Each successful open adds a reference to the one shared object.
IVeOS* OpenOs() {
    void* out = nullptr;
    return Ve_CreateInstance(kClassWinOs, kIidOs, &out) < 0 ? nullptr : static_cast<IVeOS*>(out);
}

// The Win32 face adds its own reference, which TearDown releases.
IVeWin32* Win32Face(IVeOS* os) {
    void* out = nullptr;
    return os->QueryInterface(kIidWin32, &out) < 0 ? nullptr : static_cast<IVeWin32*>(out);
}

// References held on the memory service: live framework objects and the
// platform components' pool locks.
std::uint32_t MemoryServiceHolds() {
    PortMemory& memory = PortMemory::Instance();
    const std::uint32_t count = memory.AddRef();
    memory.Release();
    return count;
}

// With no port OS alive, GetWantedWindow reports the default title "The Corvus". A live object
// reports its own title, which starts as "Vesta5 Application".
bool PortOsAlive() {
    std::string title;
    port::os::GetWantedWindow(nullptr, nullptr, &title);
    return title != "The Corvus";
}

// Message handlers are plain functions: four of them record their calls
// into one list and answer what the test sets.
struct Call {
    // The index of the handler that was called.
    int handler;
    std::uint32_t message;
    std::uint32_t first;
    std::uint32_t second;
    // The window handle the message came with, null while no window is attached.
    void* window;
    bool operator==(const Call&) const = default;
};

// Calls from all four handlers in order; SetUp clears it.
std::vector<Call> g_calls;
// The value each handler returns. SetUp sets all four to 1; a 0 keeps the message from older
// handlers.
std::array<std::int32_t, 4> g_answers;
// An optional action run inside a handler's call, used to change handlers or release the object
// mid-send. The actions clear themselves so they run only once.
std::array<std::function<void()>, 4> g_whileCalled;

// Each index gives a distinct function, so the component's list can tell the four apart and remove
// one by pointer.
template <int N>
std::int32_t Handler(void* window, std::uint32_t message, std::uint32_t first, std::uint32_t second) {
    g_calls.push_back({N, message, first, second, window});
    if (g_whileCalled[N]) g_whileCalled[N]();
    return g_answers[N];
}

constexpr VeMessageHandler kHandlers[] = {Handler<0>, Handler<1>, Handler<2>, Handler<3>};

std::vector<int> HandlersCalled() {
    std::vector<int> order;
    for (const Call& call : g_calls) order.push_back(call.handler);
    return order;
}

// The SDL event types the input hook received, in order.
std::vector<std::uint32_t> g_seenEvents;
void SeeEvent(const SDL_Event& event) { g_seenEvents.push_back(event.type); }

int g_printScreens = 0;
void CountPrintScreen() { ++g_printScreens; }

// Only the type and window event id are set; every other field is zero.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<std::uint8_t>(id);
    return event;
}

// The scancode defaults to unknown, so translation must work from the keycode alone. The state
// follows the type, as SDL sets it.
SDL_Event KeyEvent(std::uint32_t type, SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                   std::uint16_t modifiers = KMOD_NONE, std::uint8_t repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    return event;
}

class OsComponentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterOsClass();
        // Override priority wins over any SDL_VIDEODRIVER environment value. The offscreen driver
        // needs no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }

    void SetUp() override {
        // Baseline taken before the object exists, for the pool-lock check in TearDown.
        holdsAtStart_ = MemoryServiceHolds();
        g_calls.clear();
        // By default every handler passes the message on.
        g_answers.fill(1);
        for (auto& action : g_whileCalled) action = nullptr;
        os_ = OpenOs();
        ASSERT_NE(os_, nullptr);
        win32_ = Win32Face(os_);
        ASSERT_NE(win32_, nullptr);
    }

    void TearDown() override {
        // Clears the module-wide hooks so one test's functions are not called in the next.
        port::os::SetInputEventHandler(nullptr);
        port::os::SetPrintScreenHandler(nullptr);
        if (win32_) win32_->Release();
        if (os_) {
            // The last release must bring the count to 0, after which no port OS is alive.
            EXPECT_EQ(os_->Release(), 0u);
        }
        EXPECT_FALSE(PortOsAlive());
        EXPECT_EQ(MemoryServiceHolds(), holdsAtStart_) << "pool lock left";
    }

    // Init starts SDL; events are only turned into messages after it.
    void Start() { ASSERT_EQ(win32_->Init(0, 0, 0), kVeOk); }

    // Pushes the events into an otherwise empty queue and pumps once.
    void Deliver(std::initializer_list<SDL_Event> events) {
        // Pumping first moves anything SDL has pending into the queue, where the flush removes it,
        // so only the pushed events remain.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // One pump turns every queued event into messages.
        EXPECT_EQ(os_->PumpMessages(0, 0), kVeOk);
    }

    void AddHandlers(std::initializer_list<int> handlers) {
        // Handlers are added in the order given; the newest is called first.
        for (int handler : handlers) ASSERT_EQ(win32_->AddMessageHandler(kHandlers[handler]), kVeOk);
    }

    std::uint32_t holdsAtStart_ = 0;
    IVeOS* os_ = nullptr;
    IVeWin32* win32_ = nullptr;
};

TEST_F(OsComponentTest, EveryOpenSharesTheOneObjectUntilTheLastRelease) {
    IVeOS* second = OpenOs();
    // Every open is given the same object.
    ASSERT_EQ(second, os_);
    ASSERT_EQ(win32_->SetTitle("Shared"), kVeOk);
    EXPECT_EQ(second->Release(), 2u);  // the first open and its IVeWin32 face remain
    std::string title;
    port::os::GetWantedWindow(nullptr, nullptr, &title);
    EXPECT_EQ(title, "Shared");
    EXPECT_EQ(MemoryServiceHolds(), holdsAtStart_ + 1) << "one pool lock for both opens";

    // out starts non-null so the test can see it cleared on refusal.
    IVeUnknown* refused = os_;
    // A non-null outer object asks for aggregation.
    EXPECT_EQ(CreatePortOs(os_, &refused), kVeNoAggregation);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(OsComponentTest, InterfacesByTheLowByteOfTheirNumber) {
    struct Case {
        std::uint32_t id;
        void* expected;
    };
    // Only the low byte selects the interface: 0x100 | kIidWin32 gives the Win32 face, and 0x4200
    // | kIidOs the OS face.
    const Case cases[] = {
        {kIidUnknown, static_cast<IVeOS*>(os_)},  {kIidOs, static_cast<IVeOS*>(os_)},
        {kIidWin32, win32_},                      {0x100u | kIidWin32, win32_},
        {0x4200u | kIidOs, static_cast<IVeOS*>(os_)},
    };
    for (const Case& c : cases) {
        void* out = nullptr;
        ASSERT_EQ(win32_->QueryInterface(c.id, &out), kVeOk) << c.id;
        EXPECT_EQ(out, c.expected) << c.id;
        // Each successful query adds a reference. Releasing through os_ balances it, since both
        // faces share one count.
        os_->Release();
    }

    struct Refused {
        std::uint32_t id;
        bool logged;
    };
    // Low bytes 14 and 19 are logged as unported, so 0x113, whose low byte is 19, is too. 0, 2,
    // 0x100 (low byte 0) and 255 are refused silently.
    const Refused refused[] = {{0, false}, {2, false}, {14, true}, {19, true}, {0x100u, false}, {0x113u, true}, {255, false}};
    for (const Refused& r : refused) {
        LogCapture log;
        // out starts non-null to prove a refusal clears it.
        void* out = this;
        EXPECT_EQ(os_->QueryInterface(r.id, &out), kVeNoInterface) << r.id;
        EXPECT_EQ(out, nullptr) << r.id;
        EXPECT_EQ(log.Count("PortOS: IVeMessageLog/IVeIdentity not ported"), r.logged ? 1 : 0) << r.id;
    }
    // Both faces count on one number.
    EXPECT_EQ(os_->AddRef(), 3u);
    EXPECT_EQ(win32_->Release(), 2u);
    EXPECT_EQ(win32_->AddRef(), 3u);
    EXPECT_EQ(os_->Release(), 2u);
}

TEST_F(OsComponentTest, DataFolderOnlyWhenItFitsWithItsZero) {
    const std::string folder = DataFolder();
    ASSERT_FALSE(folder.empty());

    // A buffer of exactly the folder's length has no room for the zero, so the call fails and
    // leaves the buffer untouched.
    std::vector<char> exact(folder.size(), '#');
    EXPECT_EQ(os_->GetDataFolder(exact.data(), static_cast<std::uint32_t>(exact.size())), kVeFail);
    EXPECT_EQ(std::string(exact.begin(), exact.end()), std::string(folder.size(), '#'));

    // One more byte fits the zero.
    std::vector<char> roomy(folder.size() + 1, '#');
    EXPECT_EQ(os_->GetDataFolder(roomy.data(), static_cast<std::uint32_t>(roomy.size())), kVeOk);
    EXPECT_STREQ(roomy.data(), folder.c_str());
}

TEST_F(OsComponentTest, Win32SlotsStoreAndTheUnprovidedOnesLog) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_EQ(win32_->GetSize(&width, &height), kVeOk);
    // A live port OS wants a 640x480 window titled "Vesta5 Application" until told otherwise.
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    std::string title;
    port::os::GetWantedWindow(nullptr, nullptr, &title);
    EXPECT_EQ(title, "Vesta5 Application");

    EXPECT_EQ(win32_->SetSize(800, 600), kVeOk);
    // A null title is stored as an empty one.
    EXPECT_EQ(win32_->SetTitle(nullptr), kVeOk);
    int wantedWidth = 0;
    int wantedHeight = 0;
    port::os::GetWantedWindow(&wantedWidth, &wantedHeight, &title);
    EXPECT_EQ(wantedWidth, 800);
    EXPECT_EQ(wantedHeight, 600);
    EXPECT_EQ(title, "");

    EXPECT_EQ(win32_->GetUserValue(), 0);
    EXPECT_EQ(win32_->SetUserValue(-7), kVeOk);
    EXPECT_EQ(win32_->GetUserValue(), -7);
    // No window is attached yet, so there is no window handle. The instance handle is non-null and
    // the same on each call.
    EXPECT_EQ(win32_->GetWindowHandle(), nullptr);
    EXPECT_NE(win32_->GetInstanceHandle(), nullptr);
    EXPECT_EQ(win32_->GetInstanceHandle(), win32_->GetInstanceHandle());
    EXPECT_EQ(win32_->Nothing(), kVeOk);

    struct Unprovided {
        // A pointer to a member function, so one loop can call each slot.
        VeResult (IVeWin32::*slot)();
        const char* line;
    };
    const Unprovided unprovided[] = {
        {&IVeWin32::NotProvided10, "PortOS: IVeWin32 slot 0x10 not ported"},
        {&IVeWin32::NotProvided14, "PortOS: IVeWin32 slot 0x14 not ported"},
        {&IVeWin32::NotProvided30, "PortOS: IVeWin32 slot 0x30 not ported"},
        {&IVeWin32::NotProvided34, "PortOS: IVeWin32 slot 0x34 not ported"},
    };
    for (const Unprovided& u : unprovided) {
        LogCapture log;
        // Each of these slots returns kVeOk and logs one line naming its slot.
        EXPECT_EQ((win32_->*u.slot)(), kVeOk) << u.line;
        EXPECT_EQ(log.Count(u.line), 1) << u.line;
    }
}

TEST_F(OsComponentTest, InitStartsSdlOnceRetriesAfterAFailureAndReleaseStopsIt) {
    // With a driver that does not exist, SDL_Init fails; Init logs the error and returns kVeFail.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    {
        LogCapture log;
        EXPECT_EQ(win32_->Init(0, 0, 0), kVeFail);
        EXPECT_EQ(log.CountStartingWith("PortOS: SDL_Init failed: "), 1);
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The failed attempt leaves video uninitialised, so the next Init tries again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    EXPECT_EQ(win32_->Init(0, 0, 0), kVeOk);
    // A second Init also succeeds without starting SDL again.
    EXPECT_EQ(win32_->Init(0, 0, 0), kVeOk);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Init sets SDL's Windows DPI-awareness hint on every platform, since this test has no
    // platform guard.
    EXPECT_STREQ(SDL_GetHint("SDL_WINDOWS_DPI_AWARENESS"), "permonitorv2");

    // Both references are released by hand. Nulling the members makes TearDown skip them.
    win32_->Release();
    win32_ = nullptr;
    EXPECT_EQ(os_->Release(), 0u);
    os_ = nullptr;
    // The last release shuts down both video and events.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0u);
}

TEST_F(OsComponentTest, NewestHandlerFirstAndAZeroHidesTheMessageFromOlderOnes) {
    Start();
    AddHandlers({0, 1, 2});
    // Handler 1 answers 0. Handler 2, the newest, runs, then handler 1, and handler 0 never sees
    // the paint.
    g_answers[1] = 0;
    Deliver({WindowEvent(SDL_WINDOWEVENT_EXPOSED)});
    // EXPOSED becomes kWmPaint with zero parameters and a null window, since none is attached.
    EXPECT_EQ(g_calls, (std::vector<Call>{{2, kWmPaint, 0, 0, nullptr}, {1, kWmPaint, 0, 0, nullptr}}));
}

TEST_F(OsComponentTest, RemovingTakesTheFirstEqualEntryAndKeepsTheOrder) {
    Start();
    // Oldest to newest the list is 0, 1, 0, 2. Removing handler 0 takes the older copy, leaving 1,
    // 0, 2, which are called as 2, 0, 1.
    AddHandlers({0, 1, 0, 2});
    EXPECT_EQ(win32_->RemoveMessageHandler(kHandlers[0]), kVeOk);
    // Removing a handler that is not in the list fails, and so does adding null.
    EXPECT_EQ(win32_->RemoveMessageHandler(kHandlers[3]), kVeFail);
    EXPECT_EQ(win32_->AddMessageHandler(nullptr), kVeFail);
    Deliver({WindowEvent(SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_EQ(HandlersCalled(), (std::vector<int>{2, 0, 1}));
}

TEST_F(OsComponentTest, HandlersChangedDuringASendCountFromTheNextMessage) {
    Start();
    AddHandlers({0, 1, 2});
    // Runs once, inside handler 2's call for the first message.
    g_whileCalled[2] = [this] {
        g_whileCalled[2] = nullptr;
        EXPECT_EQ(win32_->AddMessageHandler(kHandlers[3]), kVeOk);
        EXPECT_EQ(win32_->RemoveMessageHandler(kHandlers[0]), kVeOk);
    };
    Deliver({WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_EXPOSED)});
    // The first message still reaches 2, 1 and 0, although 0 was removed and 3 added during it.
    // The second message uses the new list, 3, 2, 1.
    EXPECT_EQ(HandlersCalled(), (std::vector<int>{2, 1, 0, 3, 2, 1}));
}

TEST_F(OsComponentTest, AHandlerMayReleaseTheLastReferenceWhileCalled) {
    Start();
    AddHandlers({0, 1});
    // Handler 1 drops both references during the first message.
    g_whileCalled[1] = [this] {
        g_whileCalled[1] = nullptr;
        win32_->Release();
        win32_ = nullptr;
        os_->Release();
        os_ = nullptr;
    };
    Deliver({WindowEvent(SDL_WINDOWEVENT_EXPOSED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    // Both messages still reach handlers 1 and 0 after that last release. TearDown then finds the
    // members null and no port OS alive.
    EXPECT_EQ(HandlersCalled(), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(OsComponentTest, KeysBecomeVirtualKeyMessages) {
    struct Case {
        SDL_Keycode key;
        std::uint16_t modifiers;
        std::uint32_t virtualKey;  // 0: no message
    };
    // Letters give their uppercase code with or without Shift or Caps, for example SDLK_a to 65.
    // Digits give 48 to 57, punctuation gives the Windows virtual-key codes, Backspace 8, both
    // Enters 13 and Delete 46. F1, Shift itself, keypad digits and arrows give no message.
    const Case cases[] = {
        {SDLK_a, KMOD_NONE, 65},        {SDLK_a, KMOD_LSHIFT, 65},     {SDLK_z, KMOD_CAPS, 90},
        {SDLK_0, KMOD_NONE, 48},        {SDLK_9, KMOD_RSHIFT, 57},     {SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDLK_RETURN, KMOD_NONE, 13},   {SDLK_KP_ENTER, KMOD_NONE, 13}, {SDLK_ESCAPE, KMOD_NONE, 27},
        {SDLK_SPACE, KMOD_NONE, 32},    {SDLK_QUOTE, KMOD_NONE, 222},  {SDLK_COMMA, KMOD_NONE, 188},
        {SDLK_MINUS, KMOD_NONE, 189},   {SDLK_PERIOD, KMOD_NONE, 190}, {SDLK_SLASH, KMOD_NONE, 191},
        {SDLK_SEMICOLON, KMOD_NONE, 186}, {SDLK_EQUALS, KMOD_NONE, 187}, {SDLK_LEFTBRACKET, KMOD_NONE, 219},
        {SDLK_BACKSLASH, KMOD_NONE, 220}, {SDLK_RIGHTBRACKET, KMOD_NONE, 221}, {SDLK_BACKQUOTE, KMOD_NONE, 192},
        {SDLK_DELETE, KMOD_NONE, 46},   {SDLK_F1, KMOD_NONE, 0},       {SDLK_LSHIFT, KMOD_LSHIFT, 0},
        {SDLK_KP_0, KMOD_NONE, 0},      {SDLK_UP, KMOD_NONE, 0},
    };
    Start();
    AddHandlers({0});
    for (const Case& c : cases) {
        g_calls.clear();
        // The scancode is left unknown, so only the keycode decides.
        Deliver({KeyEvent(SDL_KEYDOWN, c.key, SDL_SCANCODE_UNKNOWN, c.modifiers),
                 KeyEvent(SDL_KEYUP, c.key, SDL_SCANCODE_UNKNOWN, c.modifiers)});
        const std::vector<Call> expected =
            c.virtualKey == 0 ? std::vector<Call>{}
                              : std::vector<Call>{{0, kWmKeyDown, c.virtualKey, 0, nullptr},
                                                  {0, kWmKeyUp, c.virtualKey, 0, nullptr}};
        EXPECT_EQ(g_calls, expected) << "key " << c.key;
    }
}

TEST_F(OsComponentTest, KeyRepeatsArePresses) {
    Start();
    AddHandlers({0});
    // The second key-down has repeat set to 1 and still becomes a key-down; 81 is the code for Q.
    Deliver({KeyEvent(SDL_KEYDOWN, SDLK_q), KeyEvent(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, 1),
             KeyEvent(SDL_KEYUP, SDLK_q)});
    EXPECT_EQ(g_calls, (std::vector<Call>{{0, kWmKeyDown, 81, 0, nullptr},
                                          {0, kWmKeyDown, 81, 0, nullptr},
                                          {0, kWmKeyUp, 81, 0, nullptr}}));
}

// Key messages carry no characters: typed text comes as character messages,
// one per text event that is exactly one Latin-1 character.
TEST_F(OsComponentTest, TypedTextOfOneLatin1CharacterIsACharacterMessage) {
    struct Case {
        const char* text;
        std::uint32_t character;  // 0: no message
    };
    const Case cases[] = {
        {"a", 'a'},          {"A", 'A'},      {"7", '7'},          {" ", ' '},
        {"\xC3\xBC", 0xFC},  // ü
        {"\xC3\x9F", 0xDF},  // ß
        {"\xC3\x84", 0xC4},  // Ä
        {"\xC2\xA0", 0xA0},  {"\xC3\xBF", 0xFF},
        {"\xE2\x82\xAC", 0},  // the euro sign is not Latin-1
        {"\xC4\x80", 0},      // U+0100
        {"ab", 0},           {"\xC3\xBCx", 0}, {"", 0},
        {"\xC3", 0},          {"\xC3(", 0},     {"\xC1\xBF", 0},  // cut, broken, overlong
        {"\xBC", 0},
    };
    Start();
    AddHandlers({0});
    for (const Case& c : cases) {
        g_calls.clear();
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        // Copying at most size - 1 bytes keeps the last byte zero from the {} initialiser.
        std::strncpy(text.text.text, c.text, sizeof(text.text.text) - 1);
        Deliver({text});
        const std::vector<Call> expected =
            c.character == 0 ? std::vector<Call>{} : std::vector<Call>{{0, kWmChar, c.character, 0, nullptr}};
        EXPECT_EQ(g_calls, expected) << "text \"" << c.text << "\"";
    }
}

TEST_F(OsComponentTest, PrintScreenReleaseRequestsAScreenshotAndSendsNoKey) {
    Start();
    AddHandlers({0});
    g_printScreens = 0;
    port::os::SetPrintScreenHandler(CountPrintScreen);
    // Pressing Print Screen does nothing; the screenshot handler runs on release.
    Deliver({KeyEvent(SDL_KEYDOWN, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)});
    EXPECT_EQ(g_printScreens, 0);
    Deliver({KeyEvent(SDL_KEYUP, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)});
    EXPECT_EQ(g_printScreens, 1);
    // Neither the press nor the release reaches the message handlers.
    EXPECT_TRUE(g_calls.empty());

    port::os::SetPrintScreenHandler(nullptr);
    // With no handler set, the release is dropped without effect.
    Deliver({KeyEvent(SDL_KEYUP, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN)});
    EXPECT_EQ(g_printScreens, 1);
}

TEST_F(OsComponentTest, WindowEventsAndQuitBecomeMessagesAfterTheInputDeviceSawThem) {
    Start();
    AddHandlers({0});
    g_seenEvents.clear();
    port::os::SetInputEventHandler(SeeEvent);
    // The input device sees every event before any handler is called.
    g_whileCalled[0] = [] { EXPECT_FALSE(g_seenEvents.empty()); };

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    Deliver({WindowEvent(SDL_WINDOWEVENT_CLOSE), quit, WindowEvent(SDL_WINDOWEVENT_EXPOSED),
             WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
             WindowEvent(SDL_WINDOWEVENT_MOVED), motion});
    // Both the window close and SDL_QUIT become kWmClose. MOVED and mouse motion give no message,
    // but the input hook still sees them.
    const std::vector<std::uint32_t> messages = {kWmClose, kWmClose, kWmPaint, kWmSetFocus, kWmKillFocus};
    ASSERT_EQ(g_calls.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(g_calls[i], (Call{0, messages[i], 0, 0, nullptr})) << i;
    }
    // The hook receives all seven events in queue order.
    EXPECT_EQ(g_seenEvents, (std::vector<std::uint32_t>{SDL_WINDOWEVENT, SDL_QUIT, SDL_WINDOWEVENT, SDL_WINDOWEVENT,
                                                        SDL_WINDOWEVENT, SDL_WINDOWEVENT, SDL_MOUSEMOTION}));
}

TEST_F(OsComponentTest, PumpingWithATimeoutTakesWhatIsQueued) {
    Start();
    AddHandlers({0});
    EXPECT_EQ(os_->PumpMessages(1, 0), kVeOk);  // nothing queued
    SDL_Event exposed = WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    // The queued event is handled within this call.
    EXPECT_EQ(os_->PumpMessages(1000, 0), kVeOk);
    EXPECT_EQ(HandlersCalled(), (std::vector<int>{0}));
    port::os::PumpAllMessages();
}

TEST_F(OsComponentTest, AnAttachedWindowTakesTheWantedTitleSizeAndTitleChanges) {
    Start();
    // A title set before any window exists is kept as the wanted title.
    ASSERT_EQ(win32_->SetTitle("Wanted"), kVeOk);
    SDL_Window* window = SDL_CreateWindow("created", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        LogCapture log;
        // Attaching applies the wanted title to the window and logs the window's size and title.
        port::os::AttachWindow(window);
        EXPECT_EQ(log.Count("PortOS: window 320x200 \"Wanted\""), 1);
    }
    EXPECT_EQ(port::os::GetWindow(), window);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Wanted");
    // The offscreen driver has no native window (nor has Linux a Win32
    // one), so the SDL window stands in for it.
    void* native = win32_->GetWindowHandle();
    EXPECT_EQ(native, static_cast<void*>(window));

    // Handlers are given the native handle.
    AddHandlers({0});
    Deliver({WindowEvent(SDL_WINDOWEVENT_EXPOSED)});
    EXPECT_EQ(g_calls, (std::vector<Call>{{0, kWmPaint, 0, 0, native}}));

    // SetSize and SetTitle act on the attached window directly.
    EXPECT_EQ(win32_->SetSize(400, 300), kVeOk);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_EQ(win32_->SetTitle("Retitled"), kVeOk);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Retitled");

    // After detaching, new titles no longer reach the window, which keeps "Retitled". The test
    // owns the window and destroys it.
    port::os::AttachWindow(nullptr);
    EXPECT_EQ(port::os::GetWindow(), nullptr);
    EXPECT_EQ(win32_->GetWindowHandle(), nullptr);
    EXPECT_EQ(win32_->SetTitle("Detached"), kVeOk);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Retitled");
    SDL_DestroyWindow(window);
}

TEST(OsModuleFunctions, WithoutAPortOsTheDisplayGetsTheDefaultsAndNothingBreaks) {
    // This runs outside the fixture, so no port OS exists.
    ASSERT_FALSE(PortOsAlive());
    int width = 0;
    int height = 0;
    std::string title;
    // The module functions fall back to 640x480 and "The Corvus".
    port::os::GetWantedWindow(&width, &height, &title);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(title, "The Corvus");
    // Null outputs are accepted, and attaching null or pumping with no window does nothing
    // harmful.
    port::os::GetWantedWindow(nullptr, nullptr, nullptr);
    port::os::AttachWindow(nullptr);
    EXPECT_EQ(port::os::GetWindow(), nullptr);
    port::os::PumpAllMessages();
}

}  // namespace
