// The value, collection, stream, storage and property classes, the renderer
// component and the text components as the game registers them: created by
// class number, answering ids 1 and their own.

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "game/registration/class_registration.h"

namespace {

TEST(ProvidedClassesTest, EachAnswersItsOwnIdAndTheBaseOnly) {
    RegisterGameClasses(nullptr);
    struct Case {
        std::uint32_t number;
        std::uint32_t id;
    };
    const Case cases[] = {
        {kClassInt, kIidInt},           {kClassReal, kIidReal},         {kClassString, kIidString},
        {kClassPointer, kIidPointer},   {kClassComHash, kIidComHash},   {kClassObjHash, kIidObjHash},
        {kClassComArray, kIidComArray}, {kClassMemoryStream, kIidStream}, {kClassStorage, kIidStorage},
        {kClassStorage2, kIidStorage},  {kClassProperty, kIidProperty}, {kClassRwRenderer, kIidRwRenderer},
        {kClassFontReader, kIidFontReader}, {kClassFontCache, kIidFontCache}, {kClassTextRenderer, kIidTextRenderer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ClassName(c.number));
        void* object = nullptr;
        ASSERT_EQ(Ve_CreateInstance(c.number, c.id, &object), kVeOk);
        auto* unknown = static_cast<IVeUnknown*>(object);
        void* asked = &asked;
        EXPECT_EQ(unknown->QueryInterface(kIidUnknown, &asked), kVeOk);
        EXPECT_EQ(asked, object);
        EXPECT_EQ(unknown->QueryInterface(c.id + 0x100, &asked), kVeOk);  // only the low byte counts
        EXPECT_EQ(unknown->QueryInterface(kIidComArray == c.id ? kIidComHash : kIidComArray, &asked), kVeNoInterface);
        EXPECT_EQ(asked, nullptr);
        EXPECT_EQ(unknown->Release(), 2u);
        EXPECT_EQ(unknown->Release(), 1u);
        EXPECT_EQ(unknown->Release(), 0u);
    }
}

}  // namespace
