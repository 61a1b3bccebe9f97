#pragma once
// The setup tool's window: SDL2 with an OpenGL 3.3 context and Dear ImGui.
// Three pages: the start page (the game folder, whether it is complete, and
// the sources to copy from), the working page (a job's phase, progress bar
// and lines, and Stop) and the result page (what the job left: errors,
// missing files, the music, Play). Each install or music job runs on the
// worker thread of a `Job`; the window reads its state once a frame. While
// no job runs the loop waits up to 250 ms for an event, so an idle window
// costs no processor time.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/driver/completeness.h"
#include "setup/driver/job.h"
#include "setup/driver/status.h"

struct SDL_Window;
union SDL_Event;

namespace setup {

enum class WindowPage { kStart, kWorking, kResult };

class SetupWindow {
public:
    SetupWindow();
    ~SetupWindow();
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;

    // Sets up SDL, the window, its context and ImGui; the error text is what
    // the message box shows.
    Status Open();
    // Handles the waiting events and draws one frame; false once the window
    // is to close.
    bool Frame();

    WindowPage page() const { return page_; }
    const std::string& startError() const { return startError_; }
    Job::State jobState() const { return job_.Read(); }
    const Completeness& completeness() const { return completeness_; }
    void SetGameFolder(const std::filesystem::path& folder);

private:
    void HandleEvent(const SDL_Event& event);
    void Dropped(const std::string& path);
    void StartInstall(const std::filesystem::path& source);
    void StartMusic(const std::filesystem::path& source);
    void Play(bool closeOnSuccess);
    void RefreshDrives(bool now);
    void DrawStartPage();
    void DrawWorkingPage();
    void DrawResultPage();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool imgui_ = false;
    float scale_ = 1;
    bool quit_ = false;

    WindowPage page_ = WindowPage::kStart;
    std::filesystem::path gameFolder_;
    Completeness completeness_;
    std::vector<std::string> drives_;
    unsigned drivesCheckedAt_ = 0;
    bool drivesChecked_ = false;
    std::string startError_;
    std::string playError_;
    bool showDetails_ = false;
    bool stickToBottom_ = true;
    Job job_;
};

// The whole window mode; returns the process exit code.
int RunWindow();

}  // namespace setup
