// The generated demo game folder as the game will read it: the manifest
// matches it, the data check passes, our readers read back every model,
// world and picture, sox reads every sound, fontconfig sees the fonts'
// new families, every file a page, ini file or model names exists, and the
// pages use only the markers, links, tags and characters the menus know.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <set>

#include "gfx/core/clump.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "platform/images/texture_reader.h"
#include "startup/data_folder.h"
#include "startup/fonts.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/tools/demodata/demo_view.h"
#include "tools/demodata/sha256.h"

namespace fs = std::filesystem;
using demo_test::DemoFiles;
using demo_test::IniSections;
using demo_test::kDemoFolder;
using demo_test::Lower;
using demo_test::ReadIni;

namespace {

// True when `text` finishes with `end`; an `end` longer than `text` gives false before any
// compare, e.g. EndsWith("a.wav", ".wav") compares only the last four characters.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Fixture giving each test the demo folder's file list; Ini and ExpectFile record a failure and
// let the test go on, so one missing file does not hide the others.
class DemoData : public ::testing::Test {
protected:
    // An empty list means no manifest was read, so the assertion stops the test before any check
    // runs against nothing.
    void SetUp() override { ASSERT_FALSE(files_.empty()) << "no manifest in " << demo_test::kDemoRoot << ": build corvus_demo_data"; }
    // Parses the ini file at a game path; a missing file is recorded as a failure and empty
    // sections are returned in its place.
    IniSections Ini(const std::string& gamePath) {
        const auto found = files_.Find(gamePath);
        EXPECT_TRUE(found) << gamePath << " is missing";
        return found ? ReadIni(kDemoFolder / *found) : IniSections{};
    }
    // `namedBy` only feeds the failure message: it says which file or rule named the missing path.
    void ExpectFile(const std::string& gamePath, const std::string& namedBy) {
        EXPECT_TRUE(files_.Has(gamePath)) << namedBy << " names " << gamePath << ", which is missing";
    }
    DemoFiles files_;
};

// Checks both ways: every manifest line matches its file's size and SHA-256, and every regular
// file on disk is listed, compared by its path relative to the folder written with forward
// slashes.
TEST_F(DemoData, ManifestMatchesTheFolder) {
    std::set<std::string> listed;
    for (const auto& line : demo_test::ReadManifest(demo_test::kDemoRoot / "game.manifest")) {
        listed.insert(line.path);
        const std::string bytes = fixtures::ReadFile(kDemoFolder / line.path);
        EXPECT_EQ(bytes.size(), line.size) << line.path;
        EXPECT_EQ(demodata::Sha256Hex(bytes), line.sha256) << line.path;
    }
    for (const auto& entry : fs::recursive_directory_iterator(kDemoFolder))
        if (entry.is_regular_file()) {
            EXPECT_TRUE(listed.count(fs::relative(entry.path(), kDemoFolder).generic_string())) << entry.path() << " is not in the manifest";
        }
}

// The data check must report no missing entries, and registering the folder's fonts must return 2,
// matching the two font files FontconfigSeesTheNewFamiliesOnly scans.
TEST_F(DemoData, PassesTheDataCheckAndRegistersBothFonts) {
    EXPECT_TRUE(MissingDataEntries(kDemoFolder.string()).empty());
    EXPECT_EQ(RegisterFolderFonts(kDemoFolder.string()), 2);
}

// Texture names a model or world asks for, through the rendering layer's
// texture hook.
std::set<std::pair<std::string, std::string>> g_requestedTextures;
// Records the (name, mask) pair a read asks for, with null kept as empty, and returns a texture
// with no picture data that only carries those names, so reads of models and worlds can go on.
gfx::Texture* RecordingTextureReader(const char* name, const char* mask) {
    g_requestedTextures.insert({name ? name : "", mask ? mask : ""});
    gfx::Texture* texture = gfx::CreateTexture(nullptr);
    gfx::SetTextureName(texture, name);
    gfx::SetTextureMaskName(texture, mask);
    return texture;
}

// The folder whose textures a model of `path` uses ("" when it has none).
std::string TextureFolderOf(const std::string& path) {
    // Plane and ground models share one textures folder per kind, e.g.
    // "objects/planes/scout/x.dff" gives "objects/planes/textures/"; a map file uses its own
    // folder, e.g. "maps/vale/vale.bsp" gives "maps/vale/".
    for (const char* kind : {"objects/planes/", "objects/ground/"})
        if (path.rfind(kind, 0) == 0) return std::string(kind) + "textures/";
    if (path.rfind("maps/", 0) == 0) return path.substr(0, path.rfind('/') + 1);
    return "";
}

// Loads every .dff and .bsp with the rendering layer's readers while the recording hook collects
// the textures each asks for, then checks those textures and masks exist as pictures in the folder
// TextureFolderOf picks; every .jpg, .png and .bmp must also decode to a picture with a non-zero
// area.
TEST_F(DemoData, OurReadersReadBackEveryModelWorldAndPicture) {
    // The hook and a current texture dictionary are set before any read and both are undone after
    // the loop.
    gfx::SetTextureReader(&RecordingTextureReader);
    gfx::TexDictionary* dictionary = gfx::CreateTexDictionary();
    gfx::SetCurrentTexDictionary(dictionary);
    int models = 0, worlds = 0, pictures = 0;
    for (const std::string& path : files_.All()) {
        const std::string full = (kDemoFolder / path).string();
        const bool isModel = EndsWith(path, ".dff"), isWorld = EndsWith(path, ".bsp");
        if (isModel || isWorld) {
            // Cleared for each file, so every texture request is checked against the folder of the
            // file that made it.
            g_requestedTextures.clear();
            gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, full.c_str());
            ASSERT_NE(stream, nullptr) << path;
            uint32_t size = 0, version = 0;
            // The clump or world is read only after FindChunk has found its chunk in the stream.
            ASSERT_TRUE(gfx::FindChunk(stream, isModel ? gfx::kChunkClump : gfx::kChunkWorld, &size, &version)) << path;
            if (isModel) {
                gfx::Clump* clump = gfx::ReadClump(stream);
                EXPECT_NE(clump, nullptr) << path;
                if (clump) gfx::DestroyClump(clump), ++models;
            } else {
                gfx::World* world = gfx::ReadWorld(stream);
                EXPECT_NE(world, nullptr) << path;
                if (world) gfx::DestroyWorld(world), ++worlds;
            }
            gfx::CloseStream(stream);
            const std::string folder = TextureFolderOf(path);
            // A file whose TextureFolderOf is empty fails as soon as it asks for any texture; the
            // mask is checked only when the request names one.
            for (const auto& [name, mask] : g_requestedTextures) {
                EXPECT_FALSE(folder.empty()) << path << " asks for texture " << name << " but its folder has none";
                EXPECT_TRUE(files_.HasPicture(folder, name)) << path << ": texture " << name << " not in " << folder;
                if (!mask.empty()) {
                    EXPECT_TRUE(files_.HasPicture(folder, mask)) << path << ": mask " << mask;
                }
            }
        }
        if (EndsWith(path, ".jpg") || EndsWith(path, ".png") || EndsWith(path, ".bmp")) {
            port::images::Picture picture;
            EXPECT_TRUE(port::images::ReadPicture(full, picture)) << path;
            EXPECT_GT(picture.width * picture.height, 0) << path;
            ++pictures;
        }
    }
    gfx::SetCurrentTexDictionary(nullptr);
    gfx::DestroyTexDictionary(dictionary);
    gfx::SetTextureReader(nullptr);
    // Exactly one map world; the model and picture counts are lower bounds.
    EXPECT_EQ(worlds, 1);
    EXPECT_GE(models, 14);
    EXPECT_GE(pictures, 60);
}

// Picture names must be unique by lower-case stem across all folders and extensions, and a picture
// whose stem is another's plus a final 'm' is its mask and must have the same width and height,
// e.g. "gunm.bmp" against "gun.bmp".
TEST_F(DemoData, MasksMatchTheirPicturesAndPictureNamesAreUnique) {
    std::map<std::string, std::string> byName;  // base name, lower case -> path
    for (const std::string& path : files_.All()) {
        const fs::path p(path);
        const std::string extension = Lower(p.extension().string());
        if (extension != ".jpg" && extension != ".png" && extension != ".bmp" && extension != ".tga") continue;
        const std::string name = Lower(p.stem().string());
        const auto [previous, inserted] = byName.emplace(name, path);
        EXPECT_TRUE(inserted) << "the picture name " << name << " is used by " << previous->second << " and " << path;
    }
    for (const auto& [name, path] : byName) {
        // The lookup runs first; a name without a trailing 'm', or whose shorter name is not a
        // picture, is then skipped.
        const auto picture = byName.find(name.substr(0, name.size() - 1));
        if (name.back() != 'm' || picture == byName.end()) continue;
        port::images::Picture image, mask;
        ASSERT_TRUE(port::images::ReadPicture((kDemoFolder / picture->second).string(), image));
        ASSERT_TRUE(port::images::ReadPicture((kDemoFolder / path).string(), mask));
        EXPECT_EQ(std::make_pair(image.width, image.height), std::make_pair(mask.width, mask.height)) << path;
    }
}

// The pointer takes its transparent colour from the picture's top left
// pixel: that pixel must be the background of every frame, or the frames
// show as coloured squares.
TEST_F(DemoData, ThePointersTopLeftPixelIsItsTransparentBackground) {
    port::images::Picture pointer;
    ASSERT_TRUE(port::images::ReadPicture((kDemoFolder / "Ui" / "pointer.bmp").string(), pointer));
    // Packs a pixel's red, green and blue from the RGBA buffer into one 24-bit value and ignores
    // alpha; e.g. (255, 0, 255) gives 0xFF00FF.
    const auto pixel = [&pointer](int x, int y) {
        const std::uint8_t* p = &pointer.rgba[(std::size_t(y) * std::size_t(pointer.width) + std::size_t(x)) * 4];
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    };
    const std::uint32_t key = pixel(0, 0);
    // The strip is read as 32-pixel-square frames side by side, e.g. width 160 gives five frames;
    // each must have more than a quarter (256 of 1024) of its pixels in the key colour, and at
    // least one pixel that is not, so no frame is blank.
    for (int frame = 0; frame * 32 < pointer.width; ++frame) {
        int keyed = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = frame * 32; x < frame * 32 + 32; ++x) keyed += pixel(x, y) == key;
        EXPECT_GT(keyed, 32 * 32 / 4) << "frame " << frame;
        EXPECT_LT(keyed, 32 * 32) << "frame " << frame;
    }
}

// Uses soxi to read each .wav's rate, channels and sample size: every sound must be 16-bit, and
// those under music/ must be 44.1 kHz stereo lasting 20 seconds within half a second. soxi prints
// each answer with a trailing newline, hence the "\n" in the expected strings.
TEST_F(DemoData, SoxReadsEverySoundAndMusicIsCdAudio) {
    if (!fixtures::HaveTool("soxi")) GTEST_SKIP() << "soxi (package sox) is not installed";
    int sounds = 0;
    for (const std::string& path : files_.All()) {
        if (!EndsWith(path, ".wav")) continue;
        const std::string full = (kDemoFolder / path).string();
        const auto rate = fixtures::RunTool("soxi", {"-r", full});
        const auto channels = fixtures::RunTool("soxi", {"-c", full});
        const auto bits = fixtures::RunTool("soxi", {"-b", full});
        ASSERT_TRUE(rate && channels && bits) << "soxi cannot read " << path;
        EXPECT_EQ(*bits, "16\n") << path;
        if (path.rfind("music/", 0) == 0) {
            EXPECT_EQ(*rate, "44100\n") << path;
            EXPECT_EQ(*channels, "2\n") << path;
            const auto seconds = fixtures::RunTool("soxi", {"-D", full});
            ASSERT_TRUE(seconds);
            EXPECT_NEAR(std::stod(*seconds), 20.0, 0.5) << path;
        }
        ++sounds;
    }
    // 21 .wav files in all; 17 is the number of sounds TheGamesOwnNamesExist lists.
    EXPECT_EQ(sounds, 17 + 4);
}

// A looping sound's last sample runs into its first like any two
// neighbours inside it: the step across the seam is no larger than a few
// times the typical (root mean square) step.
TEST_F(DemoData, LoopingSoundsAreSeamless) {
    for (const char* loop : {"Engine2", "EngineDamaged2", "MachineGunLoop1", "boost", "Spiral_to_ground"}) {
        const std::string wav = fixtures::ReadFile(kDemoFolder / "sound" / (std::string(loop) + ".wav"));
        ASSERT_GT(wav.size(), 1000u) << loop;
        // Treats everything after the first 44 bytes, the size of a plain PCM WAV header, as
        // 16-bit little-endian samples, e.g. bytes 0x34 0x12 give 0x1234, which is 4660.
        std::vector<double> samples((wav.size() - 44) / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(uint16_t(uint8_t(wav[44 + 2 * i]) | uint8_t(wav[45 + 2 * i]) << 8));
        double squares = 0;
        // Root mean square of the steps between neighbours; with a typical step of 100, the seam
        // from the last sample back to the first may be at most 400.
        for (size_t i = 1; i < samples.size(); ++i) squares += (samples[i] - samples[i - 1]) * (samples[i] - samples[i - 1]);
        const double typicalStep = std::sqrt(squares / double(samples.size() - 1));
        EXPECT_LE(std::abs(samples.front() - samples.back()), 4 * typicalStep) << loop;
    }
}

// Scans each font file with fc-scan: the first field of the printed family|fullname|postscriptname
// line must be the new family, and no part of the line may still say DejaVu.
TEST_F(DemoData, FontconfigSeesTheNewFamiliesOnly) {
    if (!fixtures::HaveTool("fc-scan")) GTEST_SKIP() << "fc-scan (package fontconfig) is not installed";
    for (const auto& [file, family] : {std::pair{"morpheus.ttf", "Morpheus"}, std::pair{"annifont.ttf", "Annifont"}}) {
        const auto names = fixtures::RunTool("fc-scan", {"--format", "%{family}|%{fullname}|%{postscriptname}\n",
                                                          (kDemoFolder / file).string()});
        ASSERT_TRUE(names) << file;
        EXPECT_EQ(names->substr(0, names->find('|')), family) << *names;
        EXPECT_EQ(names->find("DejaVu"), std::string::npos) << file << " still names DejaVu: " << *names;
    }
}

// --- pages ---

const std::set<std::string> kPageMarkers = {
    "fullname", "forenames", "sirname", "rank", "mission", "score", "loadbar", "version1", "version2", "playpage",
    "rosterback", "victoryurl", "defeaturl", "quiturl", "homepage", "continue", "channelvol0", "channelvol1",
    "channelvol2", "pitchbar", "pitchsign", "rollbar", "rollsign", "throttlesign", "rank1", "rank2", "rank3", "rank4",
    "rank5", "rank6", "name1", "name2", "name3", "name4", "name5", "name6", "charopt1", "charopt2", "charopt3",
    "charopt4", "charopt5", "charopt6", "rosterinstructions", "videomodes", "vsync", "boost", "infinite",
    "invulnerable", "hardwaresound", "renderers", "clipplane", "effectsdetail", "gamespeed", "enemyendurance",
    "levelselector", "cheat", "left", "right", "up", "down", "throttledown", "throttleup", "fire1", "fire2",
    "camdown", "cambehind", "camleft", "camright", "special"};

// Results of a page that the menu loop acts on (its command table).
const std::vector<std::regex> kMenuCommands = [] {
    // Compiled once at start-up; a link counts as a command only when one pattern matches all of
    // it, e.g. "command:volume:80:1" matches but "command:volume:80:3" does not.
    std::vector<std::regex> patterns;
    for (const char* pattern :
         {"command:(quit|continue|replay|redo|credits)", "play:[0-9]+", "command:clipplane:[0-9]+",
          "command:effectsdetail:[0-9]+", "command:volume:[0-9]+:[0-2]", "command:mousesensitivity:-?[0-9]+:[0-2]",
          "command:videomode:[0-9]+", "command:renderer:[0-9]+", "command:display:[0-2]", "command:vsync:[01]",
          "command:cheat:(boost|infinite|invulnerable):[01]", "command:gamespeed:[0-9.]+",
          "command:enemyendurance:[0-9.]+", "command:hardwaresound:[01]", "characteroption:[1-6]",
          "characterplay:[1-6]",
          "control:Player1(Roll|Pitch|Slide|Throttle|Fire|Secondary|Special|Camera|CamAbove|CamLeft|CamRight|CamBehind):[01]:[0-2]",
          "controldefault:.+"})
        patterns.emplace_back(pattern);
    return patterns;
}();

// Results that one page's own loop reads instead of the menu loop.
const std::map<std::string, std::set<std::string>> kPageResults = {
    {"Menus/deleteconfirm.html", {"command:ok"}},
    // Any link other than restart and abort resumes the mission.
    {"Menus/pause.html", {"command:restart", "command:abort", "command:resume"}},
};

// The values "victoryurl" and "defeaturl" can take.
const std::vector<std::string> kResultPages = {"Menus\\victorybrief.html", "Menus\\faileddeath.html",
                                               "Menus\\faileddefence.html", "Menus\\failedtime.html",
                                               "Menus\\levelselect.html"};

// Pictures the markers' texts show.
const std::vector<std::string> kMarkerPictures = {
    "loadbar", "slidearrow", "slidebar", "slidedefault", "smslidearrow", "smslidebar", "smslidedefault", "checkon",
    "checkonroll", "checkoff", "checkoffroll", "smcheckon", "smcheckonroll", "smcheckoff", "smcheckoffroll"};

// Pictures the Mods menu's generated pages show.
const std::vector<std::string> kModsPictures = {"options", "mainmenu", "checkon", "checkonroll", "checkoff",
                                                "checkoffroll", "barleft", "barright", "slidebar", "slidearrow",
                                                "slidedefault"};

// Lower-case tag names the parser knows, closing forms included; the page test lowers each tag's
// name before looking it up.
const std::set<std::string> kParserTags = {"html", "/html", "head", "/head", "title", "/title", "body", "/body",
                                           "table", "/table", "tr", "/tr", "td", "/td", "th", "/th", "b", "/b",
                                           "i", "/i", "u", "/u", "nopad", "/nopad", "br", "p", "center",
                                           "/center", "font", "/font", "a", "/a", "img"};

// Every page path the tests build lies under this folder, and links inside pages are taken
// relative to it.
const std::string kLanguage = "language/english/";

TEST_F(DemoData, EveryPageTheGameOpensExists) {
    std::vector<std::string> pages = {"main", "titlescreen", "Intro", "play", "options", "Roster", "deleteconfirm",
                                      "screentest", "loading", "pause", "victory", "promotion", "congrats", "defeat",
                                      "victorybrief", "faileddeath", "faileddefence", "failedtime", "levelselect",
                                      "cheatoptions", "tim"};
    for (int n = 1; n <= 7; ++n) pages.push_back("credits" + std::to_string(n));
    for (const std::string& page : pages) ExpectFile(kLanguage + "Menus\\" + page + ".html", "the menu flow");
    // Briefings of the missions a pilot reaches, and the one after them.
    for (int n = 1; n <= 3; ++n) ExpectFile(kLanguage + "Missions\\" + std::to_string(n) + "\\mission.html", "\"command:continue\"");
    ExpectFile(kLanguage + "Menus\\studiologo.dff", "the title sequence");
    for (const std::string& picture : kMarkerPictures) ExpectFile(kLanguage + "Menus\\" + picture + ".jpg", "a marker's text");
    for (const std::string& picture : kModsPictures) ExpectFile(kLanguage + "Menus\\" + picture + ".jpg", "the Mods menu");
    const std::string main = fixtures::ReadFile(kDemoFolder / (kLanguage + "Menus/main.html"));
    EXPECT_NE(main.find("href=\"^homepage^\""), std::string::npos) << "the link the Mods menu turns into its own";
    for (const std::string& page : kResultPages) ExpectFile(kLanguage + page, "\"victoryurl\" or \"defeaturl\"");
}

// Checks each .html under the language folder: only newlines and printable ASCII, markers listed
// in kPageMarkers, tags listed in kParserTags, none of the characters the parser changes, and
// links that reach an existing file or a result the menus handle.
TEST_F(DemoData, PagesUseOnlyWhatTheMenusAndTheParserKnow) {
    const std::regex tagPattern("<\\s*(/?[A-Za-z]+)([^>]*)>");
    const std::regex attributePattern("(href|src|rolloversrc|background)\\s*=\\s*\"([^\"]*)\"");
    const std::regex entityPattern("&(nbsp|quot|lt|gt);", std::regex::icase);
    int pages = 0;
    for (const std::string& path : files_.All()) {
        if (path.rfind(kLanguage, 0) != 0 || !EndsWith(path, ".html")) continue;
        ++pages;
        const std::string page = path.substr(kLanguage.size());
        const std::string text = fixtures::ReadFile(kDemoFolder / path);
        // A byte above 126 fails whichever way char is signed: as signed it is negative, as
        // unsigned it is 127 or more.
        for (char c : text)
            ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << page << ": character " << int(c) << " is not read unchanged";
        // Markers.
        for (size_t at = text.find('^'); at != std::string::npos; at = text.find('^', text.find('^', at + 1) + 1)) {
            // Carets come in pairs: `at` is an opening caret, `end` its partner, and the next
            // search starts after `end`, so in "^rank^ ^score^" both names are checked and the
            // space between them is not.
            const size_t end = text.find('^', at + 1);
            ASSERT_NE(end, std::string::npos) << page << ": an unclosed marker";
            EXPECT_TRUE(kPageMarkers.count(text.substr(at + 1, end - at - 1))) << page << ": marker ^" << text.substr(at + 1, end - at - 1) << "^ is not one the menus fill";
        }
        // Tags, attributes and the text between tags.
        std::string between = std::regex_replace(text, tagPattern, " ");
        between = std::regex_replace(between, entityPattern, " ");
        for (const char c : std::string("!#=[]{}&"))
            EXPECT_EQ(between.find(c), std::string::npos) << page << ": text holds '" << c << "', which the parser changes";
        // Each tag's name, with its slash, is lowercased for the lookup; its attributes may not
        // hold "![]{}", and href, src, rolloversrc and background values are checked one by one.
        for (auto tag = std::sregex_iterator(text.begin(), text.end(), tagPattern); tag != std::sregex_iterator(); ++tag) {
            const std::string name = Lower((*tag)[1].str()), attributes = (*tag)[2].str();
            EXPECT_TRUE(kParserTags.count(name)) << page << ": tag <" << name << "> is not one the parser knows";
            for (const char c : std::string("![]{}")) EXPECT_EQ(attributes.find(c), std::string::npos) << page << ": <" << name << attributes << ">";
            for (auto attribute = std::sregex_iterator(attributes.begin(), attributes.end(), attributePattern);
                 attribute != std::sregex_iterator(); ++attribute) {
                const std::string kind = (*attribute)[1].str(), value = (*attribute)[2].str();
                // src, rolloversrc and background values are file paths under the language folder.
                if (kind != "href") {
                    ExpectFile(kLanguage + value, page + " (" + kind + ")");
                    continue;
                }
                if (value == "^victoryurl^" || value == "^defeaturl^") continue;  // see EveryPageTheGameOpensExists
                if (value == "^homepage^") continue;  // becomes the Mods page's link
                if (EndsWith(Lower(value), ".html")) {
                    ExpectFile(kLanguage + value, page);
                    continue;
                }
                // Any other href is a result: either one this page's own loop reads (kPageResults)
                // or a full match of a menu command; "play:2" also needs missions\2\mission.ini,
                // and "controldefault:ctrlkeys.ini" needs that file at the top of the game folder.
                const auto own = kPageResults.find(page);
                const bool pageResult = own != kPageResults.end() && own->second.count(value);
                const bool command = std::any_of(kMenuCommands.begin(), kMenuCommands.end(),
                                                 [&](const std::regex& pattern) { return std::regex_match(value, pattern); });
                EXPECT_TRUE(pageResult || command) << page << ": link " << value << " is neither a page nor a menu command";
                if (value.rfind("play:", 0) == 0) ExpectFile("missions\\" + value.substr(5) + "\\mission.ini", page);
                if (value.rfind("controldefault:", 0) == 0) ExpectFile(value.substr(15), page);
            }
        }
    }
    // A lower bound, so a layout that matched no pages fails here instead of passing with nothing
    // checked.
    EXPECT_GE(pages, 33);
}

// The menu-opening half of the page walk is demo_pages_test.cpp: it opens
// every page inside the game's own start-up.

// --- data files and what they name ---

TEST_F(DemoData, MissionsNameTheirMapArchetypesAndTracks) {
    // Each music.ini section names a file by its track plus one, written with two digits: a
    // section "1" with no track key gives music\track02.wav, and its type must be redbook. The
    // section with an empty name is skipped.
    const IniSections music = Ini("music.ini");
    for (const auto& [section, keys] : music) {
        if (section.empty()) continue;
        const int track = keys.count("track") ? std::stoi(keys.at("track")) : std::stoi(section);
        char file[32];
        std::snprintf(file, sizeof file, "music\\track%02d.wav", track + 1);
        ExpectFile(file, "music.ini [" + section + "]");
        EXPECT_EQ(Lower(keys.at("type")), "redbook");
    }
    // For missions 1 and 2, the map named in [map] needs a map.ini and a texden.ini section, a
    // music track needs a music.ini section named by the track plus one, and each archetype list
    // must be non-empty and name existing ini files.
    for (const char* mission : {"missions\\1\\mission.ini", "missions\\2\\mission.ini"}) {
        const IniSections ini = Ini(mission);
        ASSERT_TRUE(ini.count("map")) << mission;
        const std::string map = ini.at("map").at("map");
        ExpectFile("maps\\" + map + "\\map.ini", mission);
        EXPECT_TRUE(Ini("texden.ini").count(map)) << "texden.ini has no section for the map " << map;
        if (ini.count("music")) {
            EXPECT_TRUE(music.count(std::to_string(std::stoi(ini.at("music").at("track")) + 1))) << mission;
        }
        // Vehicles use ground object folders; %s is replaced by each archetype name, e.g. "scout"
        // under air gives objects\planes\scout\plane.ini.
        const std::map<std::string, std::string> kinds = {{"ground", "objects\\ground\\%s\\ground.ini"},
                                                          {"air", "objects\\planes\\%s\\plane.ini"},
                                                          {"vehicle", "objects\\ground\\%s\\ground.ini"}};
        for (const auto& [kind, format] : kinds) {
            const auto names = demo_test::Words(ini.at("archetypes").at(kind));
            EXPECT_FALSE(names.empty()) << mission << ": no " << kind << " archetypes";
            for (const std::string& name : names) ExpectFile(std::regex_replace(format, std::regex("%s"), name), mission);
            // Placed objects are sections named by kind and digits, e.g. [air0] or [ground3]; each
            // must name one of that kind's archetypes and give a position of three words.
            for (const auto& [section, keys] : ini) {
                if (!std::regex_match(section, std::regex(kind + "[0-9]+"))) continue;
                EXPECT_TRUE(std::count(names.begin(), names.end(), keys.at("name"))) << mission << " [" << section << "]";
                EXPECT_EQ(demo_test::Words(keys.at("pos")).size(), 3u) << mission << " [" << section << "]";
            }
        }
        EXPECT_TRUE(ini.count("air0") && ini.at("air0").count("player")) << mission << ": the first plane is the player's";
    }
}

// Walks the vale map and the named planes and ground objects: the world file, five sky pictures,
// plane sections, models, shadows and sounds, ground models from any appearance key holding "dff",
// and each ordnance kind's picture, mask and model.
TEST_F(DemoData, MapPlanesGroundObjectsAndOrdnanceNameExistingFiles) {
    const IniSections map = Ini("maps\\vale\\map.ini");
    ExpectFile("maps\\vale\\" + map.at("appearance").at("bsp") + ".bsp", "map.ini");
    for (const char* face : {"front", "left", "back", "right", "up"})
        EXPECT_TRUE(files_.HasPicture("maps/vale/", map.at("appearance").at(face))) << "sky face " << face;
    for (const char* plane : {"scout", "raider"}) {
        const std::string folder = std::string("objects\\planes\\") + plane + "\\";
        const IniSections ini = Ini(folder + "plane.ini");
        for (const char* section : {"physics", "collision", "armaments"}) EXPECT_TRUE(ini.count(section)) << plane;
        ExpectFile(folder + ini.at("appearance").at("dff"), folder + "plane.ini");
        ExpectFile(folder + ini.at("appearance").at("shadow"), folder + "plane.ini");
        for (const auto& [key, sound] : ini.at("sound")) ExpectFile("Sound\\" + sound, folder + "plane.ini " + key);
    }
    for (const char* object : {"hangar", "tent", "tree", "aagun"}) {
        const std::string folder = std::string("objects\\ground\\") + object + "\\";
        const IniSections ini = Ini(folder + "ground.ini");
        for (const auto& [key, model] : ini.at("appearance"))
            if (key.find("dff") != std::string::npos) ExpectFile(folder + model, folder + "ground.ini " + key);
        if (ini.count("sound"))
            for (const auto& [key, sound] : ini.at("sound")) ExpectFile("Sound\\" + sound, folder + "ground.ini " + key);
    }
    const IniSections ordnance = Ini("objects\\ordinance\\ordinance.ini");
    // Exactly four ordnance kinds, ordinance1 to ordinance4; a raster needs both name.bmp and its
    // mask namem.bmp.
    for (int kind = 1; kind <= 4; ++kind) {
        const std::string section = "ordinance" + std::to_string(kind);
        ASSERT_TRUE(ordnance.count(section)) << section;
        const auto& keys = ordnance.at(section);
        if (keys.count("raster")) {
            ExpectFile("objects\\ordinance\\" + keys.at("raster") + ".bmp", section);
            ExpectFile("objects\\ordinance\\" + keys.at("raster") + "m.bmp", section);
        }
        if (keys.count("clump")) ExpectFile("objects\\ordinance\\" + keys.at("clump") + ".dff", section);
    }
    EXPECT_FALSE(ordnance.count("ordinance5"));
}

// Sound names the game uses, each with a .wav.ini beside it; HUD and particle pictures, each with
// an "m" mask; texden.ini sections for objects and planes; the mouse.ini image and its sections 0
// and 4; and the strings.ini keys the game looks up.
TEST_F(DemoData, TheGamesOwnNamesExist) {
    for (const char* sound : {"MenuClick", "Engine2", "EngineDamaged2", "MachineGunLoop1", "BulletWood1", "BulletWood2",
                              "ExplosionLarge1", "Rocket", "Bombhatch", "Spiral_to_ground", "boost", "BulletGround1",
                              "ExplosionMedium2", "ExplosionSmall", "BulletBuilding1", "MachineGunShot2",
                              "MachineGunShot1"}) {
        ExpectFile(std::string("Sound\\") + sound + ".wav", "the game");
        ExpectFile(std::string("Sound\\") + sound + ".wav.ini", "the game");
    }
    for (const char* hud : {"speeddial", "speedo", "smalltarget", "gun", "smallally", "smallenemy", "planeicon", "compass",
                            "bullethole", "bomb", "rocket", "splat"}) {
        EXPECT_TRUE(files_.HasPicture("Ui/", hud)) << hud;
        EXPECT_TRUE(files_.HasPicture("Ui/", std::string(hud) + "m")) << hud << "m";
    }
    EXPECT_TRUE(files_.HasPicture("Ui/", "map"));
    for (const char* particle : {"maroon", "hit", "smoke", "clod", "cloth"}) {
        EXPECT_TRUE(files_.HasPicture("objects/particles/", particle)) << particle;
        EXPECT_TRUE(files_.HasPicture("objects/particles/", std::string(particle) + "m")) << particle << "m";
    }
    for (const char* part : {"objects", "planes"}) EXPECT_TRUE(Ini("texden.ini").count(part)) << part;
    const IniSections mouse = Ini("mouse.ini");
    ExpectFile(mouse.at("Raster").at("Image"), "mouse.ini");
    EXPECT_TRUE(mouse.count("0") && mouse.count("4"));
    const IniSections strings = Ini("language\\english\\strings.ini");
    for (const char* key : {"couldnotstartvideo", "huntforironkiteerror", "play", "back", "quit", "startcampaign",
                            "continuecampaign", "deletepilot", "create", "typeinyourname", "pilotinstructions", "mission",
                            "replaying", "cheatoptions", "missionaccomplished", "missionfailed", "planedestroyed",
                            "missioncritical", "outoftime", "missionaborted", "returntobattle", "nearadgeofbattle",
                            "keyboard", "mouse", "joystick", "axis", "button", "left", "right", "up", "down",
                            "leftmousebutton", "rightmousebutton", "middlemousebutton"})
        EXPECT_TRUE(strings.count("strings") && strings.at("strings").count(key)) << "strings.ini lacks " << key;
}

// The settings file must have a section for every Player1 control; bindings there and in the three
// control default files must avoid the keys in `taken`; the roster must hold Character1 but no
// Character2, on mission 2 and marked current.
TEST_F(DemoData, SettingsRosterAndControlDefaults) {
    const IniSections settings = Ini("corvus.ini");
    EXPECT_TRUE(settings.count("Player1"));
    // Bindings stay clear of the camera's arrow keys and Home/End, and of
    // the game's function keys.
    const std::regex taken("(left|right|up|down)arrow|home|end|f[0-9]+");
    const std::vector<std::string> controls = {"Roll", "Pitch", "Slide", "Throttle", "Fire", "Secondary", "Special",
                                               "Camera", "CamAbove", "CamLeft", "CamRight", "CamBehind"};
    // Only key, upkey and downkey entries are checked; sections without them pass.
    auto checkBindings = [&](const IniSections& ini, const std::string& file) {
        for (const auto& [section, keys] : ini)
            for (const char* key : {"key", "upkey", "downkey"})
                if (keys.count(key)) {
                    EXPECT_FALSE(std::regex_match(Lower(keys.at(key)), taken)) << file << " [" << section << "] " << key;
                }
    };
    for (const std::string& control : controls) EXPECT_TRUE(settings.count("Player1" + control)) << control;
    checkBindings(settings, "corvus.ini");
    for (const char* file : {"ctrlkeys.ini", "ctrlmouse.ini", "ctrljoy.ini"}) {
        const IniSections defaults = Ini(file);
        for (const char* section : {"Player1Roll", "Player1Pitch", "Player1Throttle", "Player1Special", "Player1Fire",
                                    "Player1Secondary", "Player1CamAbove", "Player1CamLeft", "Player1CamRight",
                                    "Player1CamBehind"})
            EXPECT_TRUE(defaults.count(section) && defaults.at(section).count("type")) << file << " [" << section << "]";
        checkBindings(defaults, file);
    }
    const IniSections roster = Ini("characters.ini");
    ASSERT_TRUE(roster.count("Character1"));
    for (const char* key : {"forenames", "sirname", "score", "rank", "campaign", "mission", "kills", "deaths", "games"})
        EXPECT_TRUE(roster.at("Character1").count(key)) << key;
    EXPECT_EQ(roster.at("Character1").at("mission"), "2");
    EXPECT_FALSE(roster.count("Character2"));
    EXPECT_EQ(roster.at("meta").at("current"), "1");
}

}  // namespace
