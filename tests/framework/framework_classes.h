#pragma once
// Helpers of the tests of the value, collection, stream, storage and property
// classes: their class records registered without the game, a probe object
// that counts its destructions, the count of live framework objects, and
// small creation shortcuts.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_array.h"
#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "framework/ive_stream.h"
#include "framework/ive_values.h"
#include "tests/fixtures/framework_class_records.h"

namespace testing_framework {

inline void RegisterFrameworkClasses() { fixtures::RegisterFrameworkClassRecords(); }

// Framework objects alive now (each holds a reference to the memory service).
inline std::uint32_t LiveFrameworkObjects() {
    PortMemory& memory = PortMemory::Instance();
    std::uint32_t count = memory.AddRef();
    memory.Release();
    return count - 2;  // less this probe's reference and the service's own
}

// An object that counts its destructions, to see what a collection releases.
inline constexpr std::uint8_t kIidProbe = 250;
struct IVeProbe : IVeUnknown {};
class Probe final : public FrameworkObject<IVeProbe, kIidProbe> {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

inline IVeUnknown* NewProbe(int* destroyed) {
    IVeUnknown* probe = nullptr;
    EXPECT_EQ(CreateFrameworkObject<Probe>(nullptr, &probe, destroyed), kVeOk);
    return probe;
}

// Creates a class through the class table, as the game does.
template <class Interface>
Interface* Create(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    EXPECT_EQ(Ve_CreateInstance(classNumber, id, &out), kVeOk) << ClassName(classNumber);
    return static_cast<Interface*>(out);
}

// Checks that a test leaves no framework object alive.
class FrameworkClassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterFrameworkClasses(); }
    void SetUp() override { liveAtStart_ = LiveFrameworkObjects(); }
    void TearDown() override { EXPECT_EQ(LiveFrameworkObjects(), liveAtStart_) << "framework objects leaked"; }

private:
    std::uint32_t liveAtStart_ = 0;
};

// A memory stream holding `text`, positioned at its start.
inline IVeStream* StreamWith(const std::string& text) {
    IVeStream* stream = Create<IVeStream>(kClassMemoryStream, kIidStream);
    std::uint32_t written = 0;
    EXPECT_EQ(stream->Write(text.data(), static_cast<std::uint32_t>(text.size()), &written), kVeOk);
    EXPECT_EQ(stream->Seek(0, kSeekFromStart, nullptr), kVeOk);
    return stream;
}

// Everything from the stream's current position to its end.
inline std::string RestOf(IVeStream* stream) {
    std::string text;
    char buffer[4096];
    std::uint32_t read = 0;
    VeResult result = kVeOk;
    do {
        result = stream->Read(buffer, sizeof buffer, &read);
        text.append(buffer, read);
    } while (result == kVeOk);
    return text;
}

}  // namespace testing_framework
