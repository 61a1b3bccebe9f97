// The Input object's queues and slots: the ring's N - 1 capacity and drop
// rule, payload copies, the device-number checks, the frame marker and
// notices, and recordings of what the reader was given.

#include <array>
#include <vector>

#include "platform/input/device.h"
#include "platform/input/event_queue.h"
#include "platform/input/key_codes.h"
#include "platform/input/payloads.h"
#include "platform/input/recording.h"
#include "tests/fixtures/log_capture.h"
#include "tests/platform/input/input_fixture.h"

namespace {

using namespace port::input;
using input_test::InputFixture;
using input_test::KeyEvent;
using input_test::Push;

// A fixed source and kind with the number in data, so order can be checked record by record.
InputEvent Numbered(std::uint32_t n) { return {0x105, 7, 0, n}; }

// Make(4) leaves room for 3 records: the fourth push returns false and the first three stay.
TEST(EventQueueTest, HoldsOneLessThanItsSlotsInOrderAndDropsTheRest) {
    EventQueue queue;
    ASSERT_TRUE(queue.Make(4));
    EXPECT_TRUE(queue.Empty());
    for (std::uint32_t n = 0; n < 3; ++n) EXPECT_TRUE(queue.Push(Numbered(n)));
    EXPECT_FALSE(queue.Push(Numbered(3)));
    InputEvent event{};
    // Peek leaves the record in place, so the pops below still start at 0.
    ASSERT_TRUE(queue.Peek(&event));
    EXPECT_EQ(event, Numbered(0));
    // Around the ring's end more than once.
    for (std::uint32_t n = 0; n < 10; ++n) {
        // Each pop frees one slot that the next push fills, so ten rounds carry the indices past
        // the end of the 4-slot ring more than once.
        ASSERT_EQ(queue.Pop(&event), kVeOk);
        EXPECT_EQ(event, Numbered(n));
        EXPECT_TRUE(queue.Push(Numbered(n + 3)));
    }
    queue.Flush();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Pop(&event), kVeFail);
    EXPECT_FALSE(queue.Peek(&event));
}

TEST(EventQueueTest, TooFewSlotsStillMakeAWorkingRing) {
    // Make with 0 or 1 still succeeds and holds one record, as 2 slots would.
    for (std::uint32_t capacity : {0u, 1u}) {
        EventQueue queue;
        ASSERT_TRUE(queue.Make(capacity));
        EXPECT_TRUE(queue.Push(Numbered(1)));
        EXPECT_FALSE(queue.Push(Numbered(2)));
    }
}

TEST(EventQueueTest, PayloadsAreCopiedInAndOutAndFreedWithTheQueue) {
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    const std::uint32_t original = StorePayload(bytes);
    {
        EventQueue queue;
        ASSERT_TRUE(queue.Make(8));
        // A nonzero third field marks data as a payload handle; each push copies the block under a
        // new handle, so the original can be freed before popping.
        ASSERT_TRUE(queue.Push({0x101, 9, 3, original}));
        ASSERT_TRUE(queue.Push({0x101, 9, 3, original}));
        EXPECT_FALSE(queue.Push({0x101, 9, 3, 0xDEADu}));  // no such block: nothing to copy
        FreePayload(original);
        InputEvent event{};
        ASSERT_EQ(queue.Pop(&event), kVeOk);
        // The popped record holds the copy's handle, not the original's.
        EXPECT_NE(event.data, original);
        const std::span<const std::uint8_t> copy = PayloadBytes(event.data);
        EXPECT_EQ(std::vector<std::uint8_t>(copy.begin(), copy.end()), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // The popped copy is freed here; the copy still queued is freed when the queue is
        // destroyed at the closing brace.
        EXPECT_TRUE(FreePayload(event.data));
    }  // the second copy goes with the queue (the sanitizer build sees a leak otherwise)
}

class InputSlotsTest : public InputFixture {};

// The fixture's Init(2048) gives 2048 slots, so of 2048 records the last is dropped even though
// PushRecord returns kVeOk for all of them.
TEST_F(InputSlotsTest, InitOf2048HoldsTwoThousandFortySevenRecords) {
    for (std::uint32_t n = 0; n < 2048; ++n) ASSERT_EQ(PushRecord(Numbered(n)), kVeOk);
    const std::vector<InputEvent> events = Frame();
    ASSERT_EQ(events.size(), 2047u);
    EXPECT_EQ(events.front(), Numbered(0));
    EXPECT_EQ(events.back(), Numbered(2046));
}

// Device numbers carry the driver in the high byte and the device in the low one: 0x0005 and
// 0x0001 name driver 0, while 0x0201 and 0xFF01 name drivers that are not present here.
TEST_F(InputSlotsTest, DeviceNumbersOutsideTheDriversAreOutOfRange) {
    for (std::uint32_t device : {0x0005u, 0x0001u, 0x0201u, 0xFF01u}) {
        EXPECT_EQ(input_->Acquire(device), kVeOutOfRange) << device;
        EXPECT_EQ(input_->Unacquire(device), kVeOutOfRange) << device;
    }
    // Driver 1 exists; its device 5 does not.
    EXPECT_EQ(input_->Acquire(0x0105), kVeFail);
    EXPECT_EQ(input_->Unacquire(0x0101), kVeFail);  // never acquired
}

TEST_F(InputSlotsTest, OpenDeviceNumbersTheDriversDevices) {
    struct Case {
        std::uint32_t type;
        std::uint32_t in;
        VeResult result;
        std::uint32_t device;
    };
    // The in value is what the device number holds before the call: driver byte 1 alone (0x100) is
    // filled in, a device byte already set or another driver fails and is left as is, and unknown
    // type 9 fails leaving 0; both mouse types give 0x102.
    const Case cases[] = {
        {kInputTypeKeyboard, 0, kVeOk, 0x101},    {kInputTypeMouse, 0, kVeOk, 0x102},
        {kInputTypeMouseUncaptured, 0, kVeOk, 0x102}, {kInputTypeTimer, 0x100, kVeOk, 0x103},
        {kInputTypeKeyboard, 0x105, kVeFail, 0x105}, {9, 0, kVeFail, 0},
        {kInputTypeKeyboard, 0x201, kVeFail, 0x201},
    };
    for (const Case& c : cases) {
        std::uint32_t device = c.in;
        EXPECT_EQ(input_->OpenDevice(c.type, &device), c.result) << c.type << " " << c.in;
        EXPECT_EQ(device, c.device) << c.type << " " << c.in;
    }
}

TEST_F(InputSlotsTest, EnumDevicesWalksKeyboardMouseTimerThenEnds) {
    // type starts at 99 so an untouched value would show; each call moves the iterator until it no
    // longer returns kVeOk.
    std::uint32_t iterator = 0, type = 99;
    std::vector<std::uint32_t> types;
    while (input_->EnumDevices(&iterator, &type) == kVeOk) types.push_back(type);
    // Three types, in the order the test name gives.
    EXPECT_EQ(types, (std::vector<std::uint32_t>{1, 2, 4}));
}

TEST_F(InputSlotsTest, TheAcquiredNoticeComesFirstInTheNextFrame) {
    const std::uint32_t keyboard = OpenAndAcquire(kInputTypeKeyboard);
    Push(KeyEvent(SDL_SCANCODE_A, true));
    const std::vector<InputEvent> events = Frame();
    ASSERT_EQ(events.size(), 2u);
    // The notice uses kNoticeAcquired as its source and comes before the key press that was pushed
    // into SDL before the frame.
    EXPECT_EQ(events[0], (InputEvent{kNoticeAcquired, 0, 0, 0}));
    EXPECT_EQ(events[1], (InputEvent{static_cast<std::uint16_t>(keyboard), kKeyPressed, 0, 'a'}));
    EXPECT_EQ(input_->Unacquire(keyboard), kVeOk);
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{{kNoticeReleased, 0, 0, 0}}));
    // A second unacquire of the same device fails.
    EXPECT_EQ(input_->Unacquire(keyboard), kVeFail);
}

// Update puts a frame marker after what is queued and the reader stops there, so a record pushed
// after Update waits for the next frame.
TEST_F(InputSlotsTest, EventsPushedAfterTheMarkerWaitForTheNextFrame) {
    PushRecord(Numbered(1));
    ASSERT_EQ(input_->Update(), kVeOk);
    PushRecord(Numbered(2));
    EXPECT_EQ(Drain(), (std::vector<InputEvent>{Numbered(1)}));
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{Numbered(2)}));
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{}));
}

TEST_F(InputSlotsTest, FlushDropsWhatTheReaderHasNotTaken) {
    for (std::uint32_t n = 0; n < 3; ++n) PushRecord(Numbered(n));
    ASSERT_EQ(input_->Update(), kVeOk);
    InputEvent event{};
    ASSERT_EQ(input_->PeekEvent(&event), kVeOk);
    EXPECT_EQ(event, Numbered(0));
    // Flush after Update drops the rest of the frame, the peeked record included.
    EXPECT_EQ(input_->Flush(), kVeOk);
    EXPECT_EQ(input_->ReadEvent(&event), kVeFail);
    EXPECT_EQ(input_->PeekEvent(&event), kVeFail);
}

TEST_F(InputSlotsTest, QueryInterfaceAnswersOnlyUnknownAndInput) {
    // out starts pointing at itself so the test can see a failed query set it to null.
    void* out = &out;
    EXPECT_EQ(input_->QueryInterface(kIidStream, &out), kVeNoInterface);
    EXPECT_EQ(out, nullptr);
    // A successful query adds a reference; the Release below gives it back, leaving 1 for the
    // fixture's own.
    ASSERT_EQ(input_->QueryInterface(kIidUnknown, &out), kVeOk);
    EXPECT_EQ(out, input_);
    EXPECT_EQ(input_->Release(), 1u);
    // A second creation is the same object.
    IVeInput* again = input_test::Create<IVeInput>(kClassInput, kIidInput);
    // Creation hands back the same object with one more reference, which Release brings back to 1.
    EXPECT_EQ(again, input_);
    EXPECT_EQ(again->Release(), 1u);
}

TEST_F(InputSlotsTest, FreeEventDataRefusesRecordsWithoutData) {
    InputEvent empty{0x101, 0x11, 0, 0};
    // A record whose data is 0 is refused, while one holding an inline value such as 'a' is
    // accepted.
    EXPECT_EQ(input_->FreeEventData(0, &empty), kVeFail);
    InputEvent inline_value{0x101, 0x11, 0, 'a'};
    EXPECT_EQ(input_->FreeEventData(0, &inline_value), kVeOk);
}

// The bytes of a memory stream from its start.
std::vector<std::uint8_t> StreamBytes(IVeStream* stream) {
    // Seeking 0 from the current position reports where writing stopped, which is taken as the
    // length; the stream is then rewound and that many bytes are read.
    std::uint32_t end = 0;
    stream->Seek(0, kSeekFromCurrent, &end);
    stream->Seek(0, kSeekFromStart, nullptr);
    std::vector<std::uint8_t> bytes(end);
    stream->Read(bytes.data(), end, nullptr);
    return bytes;
}

void Append(std::vector<std::uint8_t>& bytes, const InputEvent& event) {
    // Each record is encoded as 12 bytes.
    const std::array<std::uint8_t, 12> encoded = EncodeInputEvent(event);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
}

TEST_F(InputSlotsTest, ARecordingHoldsWhatTheReaderGotAndTheFrameMarkers) {
    OpenAndAcquire(kInputTypeKeyboard);
    OpenAndAcquire(kInputTypeMouse);
    OpenAndAcquire(kInputTypeTimer);
    Frame();  // the notices
    IVeStream* stream = input_test::Create<IVeStream>(kClassMemoryStream, kIidStream);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(input_->StartRecording(stream), kVeOk);
    std::vector<std::uint8_t> expected;
    for (int frame = 0; frame < 5; ++frame) {
        // Q is pressed on even frames and released on odd ones; frame 0's motion has y 0 and so
        // gives X only.
        Push(KeyEvent(SDL_SCANCODE_Q, frame % 2 == 0));
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = frame + 1;
        motion.motion.yrel = -frame;
        Push(motion);
        input_test::g_nowMicroseconds += 16667;
        const std::vector<InputEvent> events = Frame();
        // At least the key record, an X motion and a timer tick each frame.
        ASSERT_GE(events.size(), 3u);
        for (const InputEvent& event : events) Append(expected, event);
        // After each frame's records the recording holds a frame marker with source 0 and data 0.
        Append(expected, {0, kFrameMarker, 0, 0});
    }
    ASSERT_EQ(input_->StopRecording(), kVeOk);
    EXPECT_EQ(StreamBytes(stream), expected);

    // Played back, the recording gives the same frames.
    stream->Seek(0, kSeekFromStart, nullptr);
    // During playback no SDL events are pushed and the clock stays still, so every record comes
    // from the stream.
    ASSERT_EQ(input_->StartPlayback(stream), kVeOk);
    std::vector<std::uint8_t> replayed;
    // Five frames come from the recording; a sixth, past its end, must give nothing for the bytes
    // to match.
    for (int frame = 0; frame < 6; ++frame) {
        const std::vector<InputEvent> events = Frame();
        for (const InputEvent& event : events) Append(replayed, event);
        if (frame < 5) Append(replayed, {0, kFrameMarker, 0, 0});
    }
    EXPECT_EQ(replayed, expected);
    stream->Release();
}

// The keyboard is opened before recording starts, so only EnumDevices, the successful Acquire and
// Unacquire are written; the failing Acquire of 0x0105 adds nothing.
TEST_F(InputSlotsTest, RecordedDriverCallsAreWrittenOnlyWhenTheyWork) {
    IVeStream* stream = input_test::Create<IVeStream>(kClassMemoryStream, kIidStream);
    ASSERT_NE(stream, nullptr);
    std::uint32_t keyboard = 0;
    ASSERT_EQ(input_->OpenDevice(kInputTypeKeyboard, &keyboard), kVeOk);
    ASSERT_EQ(input_->StartRecording(stream), kVeOk);
    std::uint32_t iterator = 0, type = 0;
    ASSERT_EQ(input_->EnumDevices(&iterator, &type), kVeOk);
    ASSERT_EQ(input_->Acquire(keyboard), kVeOk);
    ASSERT_EQ(input_->Acquire(0x0105), kVeFail);
    ASSERT_EQ(input_->Unacquire(keyboard), kVeOk);
    input_->StopRecording();
    std::vector<std::uint8_t> expected;
    // 0x101 in the high 16 bits and 1 in the low 16.
    Append(expected, {0, kRecordedEnumDevices, 0, 0x101u * 65536u + 1});
    Append(expected, {0, kRecordedAcquire, 0, keyboard});
    Append(expected, {0, kRecordedUnacquire, 0, keyboard});
    EXPECT_EQ(StreamBytes(stream), expected);
    stream->Release();
}

TEST_F(InputSlotsTest, ADamagedPlaybackEndsWithALogLine) {
    IVeStream* stream = input_test::Create<IVeStream>(kClassMemoryStream, kIidStream);
    ASSERT_NE(stream, nullptr);
    // Seven bytes, fewer than one 12-byte record, so playback meets a cut record.
    const std::uint8_t cut[7] = {1, 1, 0x11, 0, 0, 0, 0};
    stream->Write(cut, sizeof cut, nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    LogCapture log;
    ASSERT_EQ(input_->StartPlayback(stream), kVeOk);
    // The damaged stream gives an empty frame and exactly one log line.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(log.Count("Input: playback stream damaged"), 1);
    stream->Release();
    // Back to normal: pushed events flow again.
    PushRecord(Numbered(4));
    // A record pushed after that comes out in the next frame as normal.
    EXPECT_EQ(Frame(), (std::vector<InputEvent>{Numbered(4)}));
}

}  // namespace
