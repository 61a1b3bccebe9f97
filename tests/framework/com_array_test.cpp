// COMArray: growth, insertion, removal and what it releases.

#include <gtest/gtest.h>

#include <vector>

#include "tests/framework/framework_classes.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace testing_framework;

// Each test gets a fresh array made through the class table. The base fixture compares the count
// of live framework objects at SetUp and TearDown, so anything the array still holds at the end
// counts as a leak.
class ComArrayTest : public FrameworkClassTest {
protected:
    void SetUp() override {
        FrameworkClassTest::SetUp();
        array_ = Create<IVeComArray>(kClassComArray, kIidComArray);
        ASSERT_NE(array_, nullptr);
    }
    void TearDown() override {
        // The array is released before the base TearDown counts live objects; otherwise the array
        // and its probes would be reported as leaked. The null check covers ReleasesWhatItDrops,
        // which releases the array itself and clears the pointer.
        if (array_) array_->Release();
        FrameworkClassTest::TearDown();
    }

    // The array keeps the probe's creation reference: the test never releases probes it adds, so
    // each later rise of destroyed_ shows that the array released one.
    IVeUnknown* Add() {
        IVeUnknown* probe = NewProbe(&destroyed_);
        EXPECT_GE(array_->Add(probe), 0);
        return probe;
    }

    IVeComArray* array_ = nullptr;
    int destroyed_ = 0;
};

TEST_F(ComArrayTest, GrowsInsertsAndRemovesInOrder) {
    std::vector<IVeUnknown*> added;
    for (int i = 0; i < 40; ++i) added.push_back(Add());  // past the first 32 positions
    EXPECT_EQ(array_->GetCount(), 40);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(array_->GetAt(i), added[i]) << i;
    EXPECT_EQ(array_->GetAt(-1), nullptr);
    EXPECT_EQ(array_->GetAt(40), nullptr);

    IVeUnknown* front = NewProbe(&destroyed_);
    IVeUnknown* back = NewProbe(&destroyed_);
    ASSERT_EQ(array_->InsertAt(0, front), kVeOk);
    // After the insert at 0 the count is 41, so index 41 is the end and the probe is appended; the
    // count becomes 42.
    ASSERT_EQ(array_->InsertAt(41, back), kVeOk);  // at the count: appends
    EXPECT_EQ(array_->GetAt(0), front);
    EXPECT_EQ(array_->GetAt(1), added[0]);
    EXPECT_EQ(array_->GetAt(41), back);

    // destroyed_ reaching 1 shows the array held the only reference to added[0]; the count drops
    // from 42 to 41.
    ASSERT_EQ(array_->RemoveAt(1), kVeOk);  // added[0] released, the gap closed
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(array_->GetAt(1), added[1]);
    EXPECT_EQ(array_->GetCount(), 41);

    // Indexes outside the array are refused and leave the caller's reference.
    IVeUnknown* stray = NewProbe(&destroyed_);
    // With a count of 41, SetAt and RemoveAt accept only 0 to 40, and InsertAt accepts only 0 to
    // 41. destroyed_ staying at 1 shows that refused calls keep none of the caller's reference, so
    // the test releases stray itself.
    EXPECT_EQ(array_->InsertAt(43, stray), kVeOutOfRange);
    EXPECT_EQ(array_->InsertAt(-1, stray), kVeOutOfRange);
    EXPECT_EQ(array_->SetAt(41, stray), kVeOutOfRange);
    EXPECT_EQ(array_->RemoveAt(41), kVeOutOfRange);
    EXPECT_EQ(destroyed_, 1);
    stray->Release();
    EXPECT_EQ(destroyed_, 2);
}

TEST_F(ComArrayTest, ReleasesWhatItDrops) {
    for (int i = 0; i < 5; ++i) Add();

    IVeUnknown* second = array_->GetAt(1);
    EXPECT_EQ(array_->SetAt(1, second), kVeOk);  // the same object: kept
    EXPECT_EQ(destroyed_, 0);
    EXPECT_EQ(array_->SetAt(1, NewProbe(&destroyed_)), kVeOk);
    EXPECT_EQ(destroyed_, 1);

    // Five probes, one already replaced: cutting to 3 releases the two at positions 3 and 4,
    // raising destroyed_ from 1 to 3.
    ASSERT_EQ(array_->SetCount(3), kVeOk);  // positions 3 and 4 released
    EXPECT_EQ(destroyed_, 3);
    ASSERT_EQ(array_->SetCount(6), kVeOk);  // new positions are empty
    EXPECT_EQ(array_->GetCount(), 6);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(array_->GetAt(i), nullptr);
    EXPECT_EQ(array_->SetCount(-1), kVeOutOfRange);

    // Of the six positions, only 0 to 2 hold probes, so cutting to two releases just the probe at
    // position 2: destroyed_ goes from 3 to 4.
    EXPECT_EQ(array_->Reserve(2), 1);  // cuts the count with the capacity
    EXPECT_EQ(array_->GetCount(), 2);
    EXPECT_EQ(destroyed_, 4);
    EXPECT_EQ(array_->Compact(), kVeOk);
    EXPECT_EQ(array_->GetCount(), 2);
    EXPECT_GE(array_->Add(NewProbe(&destroyed_)), 2);  // a full array grows again

    // The two kept probes plus the one added after Compact are released: 4 + 3 = 7.
    ASSERT_EQ(array_->RemoveAll(), kVeOk);
    EXPECT_EQ(destroyed_, 7);
    EXPECT_EQ(array_->GetCount(), 0);
    EXPECT_EQ(array_->Compact(), kVeOk);

    Add();
    Add();
    // Releasing the array releases what it still holds: the two probes added here raise destroyed_
    // from 7 to 9.
    array_->Release();
    array_ = nullptr;
    EXPECT_EQ(destroyed_, 9);
}

TEST_F(ComArrayTest, UnknownSlotLogsThatItIsNotPorted) {
    LogCapture log;
    // The slot returns kVeFail and writes exactly one log line.
    EXPECT_EQ(array_->NotProvided0C(), kVeFail);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Vesta.COMArray: method 0x0C (unknown, no known caller) is not ported"}));
}

}  // namespace
