// The setup window on SDL's offscreen driver: it opens on the start page,
// refuses a dropped path that is no source, and a dropped installed copy
// runs an install through the working page to the result page.

#include <gtest/gtest.h>

#include <SDL.h>

#include "setup/window/window.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/game_copy_support.h"

namespace fs = std::filesystem;

namespace {

void Drop(const fs::path& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.string().c_str());
    SDL_PushEvent(&event);
}

// Frames until the window shows `page`; false when it never does.
bool FramesUntil(setup::SetupWindow& window, setup::WindowPage page) {
    for (int frame = 0; frame < 20000; ++frame) {
        if (!window.Frame()) return false;
        if (window.page() == page) return true;
    }
    return false;
}

TEST(SetupWindow, DroppedInstalledCopyRunsAnInstallToTheResultPage) {
    fixtures::TempFolder work, game;
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), work.path() / "installed");
    work.Write("notes.txt", "x");

    setup::SetupWindow window;
    window.SetGameFolder(game.path());
    const setup::Status opened = window.Open();
    ASSERT_TRUE(opened.ok()) << opened.error();
    ASSERT_TRUE(window.Frame());
    fixtures::KeepLoadedLibraries();
    EXPECT_EQ(window.page(), setup::WindowPage::kStart);
    EXPECT_FALSE(window.completeness().complete());

    Drop(work.path() / "notes.txt");
    ASSERT_TRUE(window.Frame());
    EXPECT_EQ(window.page(), setup::WindowPage::kStart);
    EXPECT_EQ(window.startError(), (work.path() / "notes.txt").string() +
                                       " is not a Corvus CD, CD image (.cue or .iso) or installed copy.");

    Drop(work.path() / "installed");
    ASSERT_TRUE(FramesUntil(window, setup::WindowPage::kResult));
    EXPECT_TRUE(window.startError().empty());
    EXPECT_TRUE(window.completeness().complete());
    setup::Job::State state = window.jobState();
    EXPECT_EQ(state.error, "");
    EXPECT_EQ(state.lines, std::vector<std::string>{"12 files copied"});

    // On the result page a drop is the music source; the job starts and
    // ends on the frame that takes the drop or a later one.
    Drop(work.path() / "notes.txt");
    ASSERT_TRUE(FramesUntil(window, setup::WindowPage::kResult));
    EXPECT_EQ(window.jobState().error, "The music is on the CD. Choose the CD drive or a .cue CD image.");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.Frame());
}

}  // namespace
