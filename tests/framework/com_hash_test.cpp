// COMHash: hashing, buckets and growth, enumeration order, ownership.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/framework/framework_classes.h"

namespace {

using namespace testing_framework;

class ComHashTest : public FrameworkClassTest {
protected:
    void SetUp() override {
        FrameworkClassTest::SetUp();
        hash_ = Create<IVeComHash>(kClassComHash, kIidComHash);
        ASSERT_NE(hash_, nullptr);
    }
    void TearDown() override {
        if (hash_) hash_->Release();
        FrameworkClassTest::TearDown();
    }

    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        EXPECT_EQ(hash_->ForEach(
                      [](const char* key, IVeUnknown*, void* user) {
                          static_cast<std::vector<std::string>*>(user)->push_back(key);
                          return kVeOk;
                      },
                      &keys),
                  kVeOk);
        return keys;
    }

    IVeComHash* hash_ = nullptr;
    int destroyed_ = 0;
};

TEST(ComHashKeyTest, SumsShiftedAndRotatedBytes) {
    EXPECT_EQ(ComHashKey(""), 0u);
    EXPECT_EQ(ComHashKey("ab"), 293u);  // 97 + (98 << 1) + (98 >> 7)
    EXPECT_EQ(ComHashKey("\xff"), 255u);  // bytes count unsigned
    // Position 8 starts the shifts again: 'a' there counts 97 as at 0.
    EXPECT_EQ(ComHashKey("aaaaaaaaa") - ComHashKey("aaaaaaaa"), 97u);
}

TEST_F(ComHashTest, GrowsAtTheSeventhKeyAndKeepsEveryKeyReachable) {
    // One-letter keys hash to their letter. With one bucket every key shares
    // it and enumeration shows the newest first.
    for (const char* key : {"a", "b", "c", "d", "e", "f"}) ASSERT_EQ(hash_->Set(key, NewProbe(&destroyed_)), kVeOk);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"f", "e", "d", "c", "b", "a"}));

    // 6 > 1 x 5: "g" first doubles the buckets. The re-hash walks the old
    // bucket from its head and links each entry at the head of its new
    // bucket (even letters to 0, odd to 1); then "g" (103) joins bucket 1.
    ASSERT_EQ(hash_->Set("g", NewProbe(&destroyed_)), kVeOk);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"b", "d", "f", "g", "a", "c", "e"}));
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(hash_->Contains(key), 1);
        EXPECT_NE(hash_->Get(key), nullptr);
    }
    EXPECT_EQ(hash_->GetCount(), 7);
    EXPECT_EQ(destroyed_, 0);

    // RemoveAll keeps the two buckets: the same keys come back in the same order.
    ASSERT_EQ(hash_->RemoveAll(), kVeOk);
    EXPECT_EQ(destroyed_, 7);
    for (const char* key : {"a", "b", "c"}) ASSERT_EQ(hash_->Set(key, nullptr), kVeOk);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ComHashTest, ResetWithAnotherLoadFactorGrowsSooner) {
    ASSERT_EQ(hash_->Reset(1), kVeOk);
    for (const char* key : {"a", "b", "c"}) ASSERT_EQ(hash_->Set(key, nullptr), kVeOk);
    // Load factor 1: the 3rd key (2 > 1 x 1) splits the table already.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ComHashTest, OwnsItsObjects) {
    IVeUnknown* first = NewProbe(&destroyed_);
    ASSERT_EQ(hash_->Set("key", first), kVeOk);
    EXPECT_EQ(hash_->Set("key", first), kVeOk);  // the same object: nothing changes
    EXPECT_EQ(destroyed_, 0);
    ASSERT_EQ(hash_->Set("key", NewProbe(&destroyed_)), kVeOk);  // replaced: the old one released
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(hash_->GetCount(), 1);

    EXPECT_EQ(hash_->Remove("absent"), kVeFail);
    EXPECT_EQ(hash_->Remove("key"), kVeOk);
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(hash_->Contains("key"), 0);
    EXPECT_EQ(hash_->Get("key"), nullptr);

    const std::string longKey(40, 'L');  // stored outside the entry
    for (const std::string& key : {std::string("Case"), std::string("case"), longKey, longKey + "x"})
        ASSERT_EQ(hash_->Set(key.c_str(), NewProbe(&destroyed_)), kVeOk);
    EXPECT_EQ(hash_->GetCount(), 4);
    EXPECT_NE(hash_->Get(longKey.c_str()), hash_->Get((longKey + "x").c_str()));
    ASSERT_EQ(hash_->RemoveAll(), kVeOk);
    EXPECT_EQ(destroyed_, 6);
    EXPECT_EQ(hash_->GetCount(), 0);

    ASSERT_EQ(hash_->Set("kept", NewProbe(&destroyed_)), kVeOk);
    ASSERT_EQ(hash_->Reset(0), kVeOk);
    EXPECT_EQ(destroyed_, 7);
    ASSERT_EQ(hash_->Set("at death", NewProbe(&destroyed_)), kVeOk);
    hash_->Release();
    hash_ = nullptr;
    EXPECT_EQ(destroyed_, 8);
}

TEST_F(ComHashTest, ForEachStopsAtANegativeResult) {
    for (const char* key : {"a", "b", "c"}) ASSERT_EQ(hash_->Set(key, nullptr), kVeOk);
    int visits = 0;
    VeResult stop = static_cast<VeResult>(0x80001234u);
    EXPECT_EQ(hash_->ForEach(
                  [](const char*, IVeUnknown*, void* user) {
                      return ++*static_cast<int*>(user) == 2 ? static_cast<VeResult>(0x80001234u) : 1;
                  },
                  &visits),
              stop);
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(hash_->Set(nullptr, nullptr), kVeFail);
}

}  // namespace
