// The Mods menu over random packs and command sequences: the input is cut
// at 0x01 bytes into two packs' pipeline.ini texts and a list of commands
// (one a line). After the commands every generated page is read by the
// browser's parser, which must reach the page's last link (its Back link)
// instead of stopping at a malformed attribute, and every command link on
// the page, handed back, must be one the Mods menu recognises.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_stream.h"
#include "packs/mods_menu.h"
#include "packs/shader_packs.h"
#include "tests/fixtures/framework_class_records.h"
#include "ui/html/model.h"
#include "ui/html/parser.h"

namespace {

namespace fs = std::filesystem;

struct GeneratedPage {
    const char* name;
    const char* backPage;
};
constexpr GeneratedPage kPages[] = {
    {"Menus\\mods.html", "Menus\\main.html"},
    {"Menus\\shaderpack.html", "Menus\\mods.html"},
    {"Menus\\packoptions.html", "Menus\\shaderpack.html"},
};

// A folder of its own for the packs. Thumbnails would go below the working
// folder, but an input can only name its pipeline.ini as one, which never
// decodes.
const fs::path& FuzzFolder() {
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("corvus-fuzz-mods-" + std::to_string(std::rand()));
        fs::create_directories(made);
        fixtures::RegisterFrameworkClassRecords();
        packs::SetPacksRoot((made / "shaders").string());
        return made;
    }();
    return folder;
}

void WritePack(const std::string& name, std::string_view text) {
    const fs::path folder = FuzzFolder() / "shaders" / name;
    fs::create_directories(folder);
    std::ofstream(folder / "pipeline.ini", std::ios::binary).write(text.data(), std::streamsize(text.size()));
}

std::vector<std::string_view> Pieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

void CheckParsedPage(const GeneratedPage& page, const std::string& text) {
    void* made = nullptr;
    if (VeFailed(Ve_CreateInstance(kClassMemoryStream, kIidStream, &made)) || !made) std::abort();
    auto* stream = static_cast<IVeStream*>(made);
    stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    html::Ref<IVeObjHash> root;
    if (VeFailed(html::NewPageRoot(root))) std::abort();
    html::ParsePage(stream, root.get());
    stream->Release();

    IVeComArray* links = html::ArrayIn(root.get(), "links");
    const std::int32_t count = links ? links->GetCount() : 0;
    if (count == 0) std::abort();
    IVeObjHash* last = html::HashAt(links, count - 1);
    if (!last || std::strcmp(last->GetString("href", ""), page.backPage) != 0) std::abort();
    for (std::int32_t i = 0; i < count; ++i) {
        IVeObjHash* link = html::HashAt(links, i);
        const std::string href = link ? link->GetString("href", "") : "";
        std::string next;
        if (href.rfind("command:", 0) == 0 && !packs::ModsHandleCommand(href, page.name, next)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = FuzzFolder();
    std::error_code ignored;
    fs::remove_all(folder / "shaders", ignored);
    packs::ResetShaderPacksForTests();
    packs::ResetModsMenuForTests();

    const std::vector<std::string_view> parts = Pieces({reinterpret_cast<const char*>(data), size}, '\x01');
    WritePack("a", parts[0]);
    WritePack("b", parts.size() > 1 ? parts[1] : std::string_view());
    packs::SetActivePack("a", false);
    if (parts.size() > 2) {
        std::string next;
        for (std::string_view command : Pieces(parts[2], '\n'))
            packs::ModsHandleCommand(std::string(command), "Menus\\shaderpack.html", next);
    }
    for (const GeneratedPage& page : kPages) {
        std::string text;
        if (!packs::ModsGeneratePage(page.name, text)) std::abort();
        CheckParsedPage(page, text);
    }
    return 0;
}
