#pragma once
// The input components as the game opens them: the OS component started on
// SDL's offscreen driver (its pump feeds the input device), the Input object
// with its DX5Input driver, devices opened and acquired through Input, and
// events pushed into SDL's queue. The timer and the script read the
// fixture's clock, which the tests move by hand.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/ive_stream.h"
#include "platform/input/clock.h"
#include "platform/input/interfaces.h"
#include "platform/os_component/interfaces.h"
#include "platform/os_component/os_component.h"

namespace input_test {

inline std::uint64_t g_nowMicroseconds = 0;
inline std::uint64_t FixtureClock() { return g_nowMicroseconds; }

inline void RegisterInputClasses() {
    static const ClassRecord kRecords[] = {
        {kClassInput, "Platform Inspecific Input - Vesta", "Vesta.Input.5.1", "Vesta.Input", CreateInput, nullptr,
         kCategoryNone},
        {kClassDx5Input, "DX5 Input Driver - Vesta", "Vesta.DX5 Input.5.1", "Vesta.DX5 Input", CreateInputDevice,
         nullptr, kCategoryInputDriver},
        {kClassWinOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
        {kClassMemoryStream, "MemoryStream - Vesta", "Vesta.MemoryStream.5.1", "Vesta.MemoryStream",
         CreateMemoryStream, nullptr, kCategoryNone},
    };
    static const bool registered = (RegisterModuleTable(kRecords, std::size(kRecords)), true);
    (void)registered;
}

template <class Interface>
Interface* Create(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    return VeFailed(Ve_CreateInstance(classNumber, id, &out)) ? nullptr : static_cast<Interface*>(out);
}

inline SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    return event;
}

inline void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

class InputFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterInputClasses();
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }

    void SetUp() override {
        g_nowMicroseconds = 1000000;
        port::input::SetInputClockForTests(&FixtureClock);
        os_ = Create<IVeOS>(kClassWinOs, kIidOs);
        ASSERT_NE(os_, nullptr);
        void* win32 = nullptr;
        ASSERT_EQ(os_->QueryInterface(kIidWin32, &win32), kVeOk);
        win32_ = static_cast<IVeWin32*>(win32);
        ASSERT_EQ(win32_->Init(0, 0, 0), kVeOk);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input_ = Create<IVeInput>(kClassInput, kIidInput);
        ASSERT_NE(input_, nullptr);
        ASSERT_EQ(input_->Init(2048), kVeOk);
    }

    void TearDown() override {
        if (input_) {
            EXPECT_EQ(input_->Release(), 0u);
        }
        if (win32_) win32_->Release();
        if (os_) os_->Release();
        port::input::SetInputClockForTests(nullptr);
    }

    // Opens a device type and acquires it; the device number.
    std::uint32_t OpenAndAcquire(std::uint32_t type) {
        std::uint32_t device = 0;
        EXPECT_EQ(input_->OpenDevice(type, &device), kVeOk) << "type " << type;
        EXPECT_EQ(input_->Acquire(device), kVeOk) << "device " << device;
        return device;
    }

    VeResult PushRecord(InputEvent event) { return input_->PushEvent(&event); }

    // One frame: Update, then every record the reader gets.
    std::vector<InputEvent> Frame() {
        EXPECT_EQ(input_->Update(), kVeOk);
        return Drain();
    }

    std::vector<InputEvent> Drain() {
        std::vector<InputEvent> events;
        InputEvent event{};
        while (input_->ReadEvent(&event) == kVeOk) events.push_back(event);
        return events;
    }

    IVeOS* os_ = nullptr;
    IVeWin32* win32_ = nullptr;
    IVeInput* input_ = nullptr;
};

}  // namespace input_test
