// The boxed values Int, Real, Pointer and String.

#include <gtest/gtest.h>

#include "tests/framework/framework_classes.h"

namespace {

using namespace testing_framework;

class ValuesTest : public FrameworkClassTest {};

TEST_F(ValuesTest, NumbersAndPointersStartEmptyAndKeepWhatIsSet) {
    IVeInt* integer = Create<IVeInt>(kClassInt, kIidInt);
    IVeReal* real = Create<IVeReal>(kClassReal, kIidReal);
    IVePointer* pointer = Create<IVePointer>(kClassPointer, kIidPointer);
    ASSERT_TRUE(integer && real && pointer);
    EXPECT_EQ(integer->Get(), 0);
    EXPECT_EQ(real->Get(), 0.0f);
    EXPECT_EQ(pointer->Get(), nullptr);

    // An Int's Set returns the value it stored, here -42, while Real and Pointer return kVeOk from
    // Set.
    EXPECT_EQ(integer->Set(-42), -42);
    EXPECT_EQ(integer->Get(), -42);
    EXPECT_EQ(real->Set(2.5f), kVeOk);
    EXPECT_EQ(real->Get(), 2.5f);
    int target = 0;
    EXPECT_EQ(pointer->Set(&target), kVeOk);
    EXPECT_EQ(pointer->Get(), &target);
    integer->Release();
    real->Release();
    pointer->Release();
}

TEST_F(ValuesTest, StringOwnsItsCopyAndAppends) {
    IVeString* text = Create<IVeString>(kClassString, kIidString);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Get(), nullptr);
    // A string that was never set reports a length of -1, not 0.
    EXPECT_EQ(text->Length(), -1);

    char source[] = "abc";
    ASSERT_EQ(text->Set(source), kVeOk);
    // Changing the source after Set shows that the string kept its own copy, because Get still
    // gives "abc".
    source[0] = 'x';
    EXPECT_STREQ(text->Get(), "abc");
    EXPECT_EQ(text->Length(), 3);

    // Appending null or an empty text leaves the string as it was.
    EXPECT_EQ(text->Append(nullptr), kVeOk);
    EXPECT_EQ(text->Append(""), kVeOk);
    EXPECT_STREQ(text->Get(), "abc");
    EXPECT_EQ(text->Append(text->Get()), kVeOk);  // its own text, freed only after the copy
    EXPECT_STREQ(text->Get(), "abcabc");
    // The tail of its own buffer, "abcabc" + 3, becomes the whole text, so Set has to read from
    // the old buffer before it replaces it.
    EXPECT_EQ(text->Set(text->Get() + 3), kVeOk);
    EXPECT_STREQ(text->Get(), "abc");

    // Setting null clears the string back to the unset state, the same as a new one.
    EXPECT_EQ(text->Set(nullptr), kVeOk);
    EXPECT_EQ(text->Get(), nullptr);
    EXPECT_EQ(text->Append("de"), kVeOk);  // appending to null starts a text
    EXPECT_STREQ(text->Get(), "de");
    text->Release();
}

}  // namespace
