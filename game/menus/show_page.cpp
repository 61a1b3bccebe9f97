// Opening a menu page: its markers filled in from the game's state, read
// from the language folder, which is the working folder while the browser
// opens the page so its pictures load from there too.

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_stream.h"
#include "framework/unknown.h"
#include "game/menus/menu_flow.h"
#include "game/menus/menu_screen.h"
#include "game/menus/mods_hooks.h"
#include "game/menus/page_markers.h"
#include "game/menus/placeholders.h"
#include "game/settings/language.h"
#include "gfx/display/display.h"
#include "platform/os/game_path.h"
#include "startup/log.h"

namespace game {
namespace {

std::string MenuString(const char* key) { return GameString(key); }

// Reads a whole page through a Storage object; false when it cannot.
bool ReadPageFile(const std::string& name, std::string& text) {
    IVeStorage* storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    if (!storage) return false;
    IVeStream* stream = nullptr;
    const bool opened = !VeFailed(storage->OpenFile(name.c_str(), kStorageRead, kStorageText, &stream)) && stream;
    storage->Release();
    if (!opened) return false;
    char buffer[4096];
    for (;;) {
        std::uint32_t read = 0;
        // The last piece comes with "end of data".
        const VeResult result = stream->Read(buffer, sizeof(buffer), &read);
        text.append(buffer, std::min<std::uint32_t>(read, sizeof(buffer)));
        if (VeFailed(result) || read == 0) break;
    }
    stream->Release();
    return true;
}

// Restores the working folder when the page is done with.
class LanguageFolder {
public:
    LanguageFolder() {
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        const std::string folder = port::ResolveGamePath(std::string(".\\Language\\") + Language());
        std::filesystem::current_path(folder, error);
        entered_ = !error;
    }
    ~LanguageFolder() {
        std::error_code error;
        if (entered_) std::filesystem::current_path(previous_, error);
    }
    LanguageFolder(const LanguageFolder&) = delete;
    LanguageFolder& operator=(const LanguageFolder&) = delete;

private:
    std::filesystem::path previous_;
    bool entered_ = false;
};

}  // namespace

VeResult ShowPage(const std::string& name) {
    MenuScreen& screen = Screen();
    MenuServices& services = Services();
    IVeObjHash* values = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
    if (!values) return kVeFail;
    const PlaceholderSources sources{GameRoster(), Flow(), services.menu, services.start, Video(),
                                     gfx::GetDisplayMode(), MenuString, services.settings,
                                     LanguageStrings()};
    FillPlaceholders(sources, *values);

    // The Mods menu works in the game folder, where the packs' paths start;
    // page files and their pictures are read in the language folder.
    std::string text;
    const bool generated = ModsPageText(name, text);
    bool read = generated;
    if (!generated) {
        LanguageFolder pageFolder;
        read = ReadPageFile(name, text);
    }
    if (!read) {
        PortLog("Menus: cannot open the page %s", name.c_str());
        values->Release();
        return kVeFail;
    }
    ModsPostProcess(name, text);
    const std::string expanded = ExpandMarkers(text, *values);
    values->Release();

    LanguageFolder folder;

    ReleaseAndClear(screen.page);
    if (!screen.browser) return kVeFail;
    IVeStream* stream = CreateInstanceAs<IVeStream>(kClassMemoryStream, kIidStream);
    if (!stream) return kVeFail;
    stream->Write(expanded.data(), std::uint32_t(expanded.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    const VeResult result = screen.browser->OpenPageFromStream(stream, &screen.page);
    stream->Release();
    if (VeFailed(result)) {
        PortLog("Menus: the page %s could not be opened (0x%08lX)", name.c_str(),
                static_cast<unsigned long>(std::uint32_t(result)));
        screen.page = nullptr;
    }
    return result;
}

}  // namespace game
