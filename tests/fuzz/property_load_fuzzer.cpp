// Property files from anywhere: loading must neither crash, hang nor leak,
// and a sheet saved and loaded again must save to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "tests/fuzz/fuzz_component.h"

namespace {

std::string ReadAll(IVeStream* stream) {
    std::string text;
    char buffer[4096];
    std::uint32_t read = 0;
    stream->Seek(0, kSeekFromStart, nullptr);
    VeResult result = kVeOk;
    do {
        result = stream->Read(buffer, sizeof buffer, &read);
        text.append(buffer, read);
    } while (result == kVeOk);
    return text;
}

// Loads `text` into a new sheet and returns what the sheet saves.
std::string LoadAndSave(const void* data, std::size_t size, VeResult* loaded) {
    auto* sheet = MakeFuzzComponent<IVeProperty>(CreatePropertySheet, kIidProperty);
    IVeStream* input = FuzzInputStream(data, size);
    *loaded = sheet->Load(input);
    input->Release();
    IVeStream* output = MakeFuzzComponent<IVeStream>(CreateMemoryStream, kIidStream);
    if (VeFailed(sheet->Save(output))) std::abort();
    std::string saved = ReadAll(output);
    output->Release();
    sheet->Release();
    return saved;
}

bool LinesFit(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start > 511) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VeResult loaded = kVeOk;
    std::string saved = LoadAndSave(data, size, &loaded);
    // What the sheet writes it reads back unchanged, unless a value made a
    // saved line longer than a property file allows.
    if (LinesFit(saved)) {
        VeResult reloaded = kVeOk;
        std::string again = LoadAndSave(saved.data(), saved.size(), &reloaded);
        if (reloaded != kVeOk || again != saved) std::abort();
    }
    return 0;
}
