// ObjHash: typed values over the inner COMHash.

#include <gtest/gtest.h>

#include "tests/framework/framework_classes.h"

namespace {

using namespace testing_framework;

// Creates a fresh ObjHash through the framework class factory for each test and releases it in
// TearDown. A test that releases it itself must null hash_ so it is not released twice.
class ObjHashTest : public FrameworkClassTest {
protected:
    void SetUp() override {
        FrameworkClassTest::SetUp();
        hash_ = Create<IVeObjHash>(kClassObjHash, kIidObjHash);
        ASSERT_NE(hash_, nullptr);
    }
    void TearDown() override {
        if (hash_) hash_->Release();
        FrameworkClassTest::TearDown();
    }

    IVeObjHash* hash_ = nullptr;
};

TEST_F(ObjHashTest, TypedValuesReadBackAndFallBack) {
    int target = 0;
    ASSERT_EQ(hash_->SetInt("int", 7), kVeOk);
    ASSERT_EQ(hash_->SetReal("real", 1.5f), kVeOk);
    ASSERT_EQ(hash_->SetString("text", "hello"), kVeOk);
    ASSERT_EQ(hash_->SetString("null text", nullptr), kVeOk);
    ASSERT_EQ(hash_->SetPointer("pointer", &target), kVeOk);
    // Five keys, counted including the one whose string is null.
    EXPECT_EQ(hash_->GetCount(), 5);

    EXPECT_EQ(hash_->GetInt("int", -1), 7);
    EXPECT_EQ(hash_->GetReal("real", -1.0f), 1.5f);
    EXPECT_STREQ(hash_->GetString("text", "fallback"), "hello");
    // A stored null string is returned as null, not as the fallback, because the key exists and
    // holds a string.
    EXPECT_EQ(hash_->GetString("null text", "fallback"), nullptr);
    EXPECT_EQ(hash_->GetPointer("pointer", nullptr), &target);

    // Absent keys and keys of another class give the fallback.
    EXPECT_EQ(hash_->GetInt("absent", -1), -1);
    // The typed getters check the stored object's kind. A key of another kind gives the fallback
    // instead of a converted value.
    EXPECT_EQ(hash_->GetInt("real", -1), -1);
    EXPECT_EQ(hash_->GetReal("int", -1.0f), -1.0f);
    EXPECT_STREQ(hash_->GetString("int", "fallback"), "fallback");
    EXPECT_EQ(hash_->GetPointer("text", &target), &target);

    // The getters leave the stored objects as they were.
    EXPECT_EQ(hash_->GetInt("int", -1), 7);
    // A null key is refused.
    EXPECT_EQ(hash_->SetInt(nullptr, 1), kVeFail);
}

TEST_F(ObjHashTest, SetStringOnAnIntKeyReleasesTheInt) {
    ASSERT_EQ(hash_->SetInt("key", 5), kVeOk);
    // Get hands back a borrowed pointer. After the extra AddRef the count is 2, replacing the
    // value drops it to 1, and the final Release reaching 0 proves the hash dropped its own
    // reference.
    IVeUnknown* storedInt = hash_->Get("key");
    ASSERT_NE(storedInt, nullptr);
    storedInt->AddRef();  // watch it: only this reference may remain
    ASSERT_EQ(hash_->SetString("key", "text"), kVeOk);
    EXPECT_EQ(storedInt->Release(), 0u);
    EXPECT_EQ(hash_->GetInt("key", -3), -3);
    EXPECT_STREQ(hash_->GetString("key", nullptr), "text");
    EXPECT_EQ(hash_->GetCount(), 1);
}

TEST_F(ObjHashTest, PassesCollectionSlotsToTheInnerTable) {
    int destroyed = 0;
    // The probe adds one to destroyed when it is destroyed, and Set takes over the probe's
    // reference.
    ASSERT_EQ(hash_->Set("probe", NewProbe(&destroyed)), kVeOk);
    ASSERT_EQ(hash_->SetInt("int", 1), kVeOk);
    EXPECT_EQ(hash_->Contains("probe"), 1);
    int visits = 0;
    // ForEach calls the callback once per entry, so both the probe and the int are counted. The
    // comma expression counts and then returns kVeOk.
    EXPECT_EQ(hash_->ForEach([](const char*, IVeUnknown*, void* user) { return ++*static_cast<int*>(user), kVeOk; },
                             &visits),
              kVeOk);
    EXPECT_EQ(visits, 2);
    // Remove releases the probe at once rather than at teardown.
    EXPECT_EQ(hash_->Remove("probe"), kVeOk);
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(hash_->Set("probe", NewProbe(&destroyed)), kVeOk);
    hash_->Release();  // releases the inner table and what it holds
    // Nulled so TearDown does not release the hash a second time.
    hash_ = nullptr;
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
