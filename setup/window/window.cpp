/*
 * Runs the setup window frame by frame: each Frame drains SDL events, moves a finished job to the
 * result page, relists the CD drives at most every two seconds, then draws the current page with
 * ImGui and swaps buffers. Buttons, pickers and dropped paths start install or music jobs on
 * `job_`; the pages only read its state. `gameFolder_` and `completeness_` change together, and
 * the folder is checked again whenever a job ends. Teardown runs in the reverse order of Open,
 * after the job has been stopped and joined.
 */
#include "setup/window/window.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "setup/discs/cd_drive.h"
#include "setup/driver/install.h"
#include "setup/music/music.h"
#include "setup/window/picker.h"
#include "setup/driver/process.h"
#include "setup/discs/source_kind.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

constexpr const char* kTitle = "Corvus setup";

// The three calls of our own on OpenGL; ImGui's back end loads the rest.
struct ClearCalls {
    // Looked up through SDL_GL_GetProcAddress; a name that is not found leaves its pointer null,
    // and Frame then skips the clear.
    void (*viewport)(int, int, int, int) = nullptr;
    void (*clearColor)(float, float, float, float) = nullptr;
    void (*clear)(unsigned) = nullptr;
};
// The value of GL_COLOR_BUFFER_BIT.
constexpr unsigned kColorBufferBit = 0x4000;

// Needs a current context, so Frame calls it only after Open has made one current.
ClearCalls LoadClearCalls() {
    ClearCalls calls;
    calls.viewport = reinterpret_cast<decltype(calls.viewport)>(SDL_GL_GetProcAddress("glViewport"));
    calls.clearColor = reinterpret_cast<decltype(calls.clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
    calls.clear = reinterpret_cast<decltype(calls.clear)>(SDL_GL_GetProcAddress("glClear"));
    return calls;
}
// Tried in order; the first that exists and loads is used, and if none does, ImGui keeps its
// built-in font.
constexpr const char* kFonts[] = {
    "C:\\Windows\\Fonts\\segoeui.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
const ImVec4 kGreen{0.4f, 0.85f, 0.4f, 1};
const ImVec4 kOrange{1.0f, 0.6f, 0.4f, 1};
const ImVec4 kRed{1.0f, 0.5f, 0.4f, 1};
const ImVec4 kAmber{1.0f, 0.75f, 0.3f, 1};
constexpr unsigned kDriveListPeriodMs = 2000;
constexpr int kIdleWaitMs = 250;

const std::vector<FileFilter> kImageFilters = {{"CD image (*.cue, *.iso, *.bin)", "*.cue;*.iso;*.bin"},
                                               {"All files", "*.*"}};

// A disabled button is drawn greyed and never reports a press.
bool Button(const std::string& label, bool enabled = true) {
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::Button(label.c_str());
    if (!enabled) ImGui::EndDisabled();
    return pressed && enabled;
}

// The "%s" keeps a '%' in a path from being read as a format directive.
void Text(const std::string& text) { ImGui::TextWrapped("%s", text.c_str()); }
void Coloured(const ImVec4& colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    Text(text);
    ImGui::PopStyleColor();
}

// SDL and ImGui speak UTF-8 on every system; paths are wide on Windows.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
// Going through u8string makes the bytes count as UTF-8; a plain std::string would be read in the
// system's narrow encoding on Windows.
fs::path PathFromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Comma-separated with no leading separator; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

// Checking here means the first frame already knows whether the game files are present.
SetupWindow::SetupWindow() : gameFolder_(ProgramFolder()) { completeness_ = CheckGameFolder(gameFolder_); }

SetupWindow::~SetupWindow() {
    // Stop first, so a running job can end early instead of the join waiting for the whole job to
    // finish.
    job_.RequestStop();
    job_.Join();
    // ImGui's back ends are shut down while the GL context still exists.
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Status SetupWindow::Open() {
    // Set before SDL_Init, which is when SDL reads it.
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Status::Error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    float dpi = 0;
    // 96 dpi is scale 1; 144 dpi gives 1.5 and a 960×750 window. A failed query or a value under
    // 48 keeps 1.
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi >= 48) scale_ = dpi / 96;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(640 * scale_),
                               static_cast<int>(500 * scale_),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return Status::Error(SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return Status::Error("This program needs OpenGL 3.3, like the game.");
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync paces the loop while a job runs, since Frame then polls without waiting.
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing to remember between runs
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(scale_);
    for (const char* font : kFonts) {
        std::error_code error;
        // AddFontFromFileTTF returns null when the file does not load, so the next font is tried.
        if (fs::is_regular_file(font, error) && io.Fonts->AddFontFromFileTTF(font, 18 * scale_)) break;
    }
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330");
    // Marks that the destructor must shut ImGui down; an Open that fails earlier leaves it false.
    imgui_ = true;
    return {};
}

void SetupWindow::SetGameFolder(const fs::path& folder) {
    gameFolder_ = folder;
    completeness_ = CheckGameFolder(gameFolder_);
}

bool SetupWindow::Frame() {
    SDL_Event event;
    // A running job needs a redraw every frame for its progress, so events are only polled; when
    // idle the loop blocks for up to kIdleWaitMs.
    bool got = job_.Running() ? SDL_PollEvent(&event) != 0 : SDL_WaitEventTimeout(&event, kIdleWaitMs) != 0;
    while (got) {
        HandleEvent(event);
        got = SDL_PollEvent(&event) != 0;
    }
    // The window closes without drawing another frame.
    if (quit_) return false;
    // The job may have written files, so the folder is checked again before the result page shows
    // it.
    if (page_ == WindowPage::kWorking && job_.JoinIfFinished()) {
        completeness_ = CheckGameFolder(gameFolder_);
        page_ = WindowPage::kResult;
    }
    RefreshDrives(false);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The page fills the main viewport's work area as one undecorated, immovable window.
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::Begin("page", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    switch (page_) {
    case WindowPage::kStart: DrawStartPage(); break;
    case WindowPage::kWorking: DrawWorkingPage(); break;
    case WindowPage::kResult: DrawResultPage(); break;
    }
    ImGui::End();
    ImGui::Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Loaded once, on the first frame, when the context is already current.
    static const ClearCalls gl = LoadClearCalls();
    if (gl.viewport && gl.clearColor && gl.clear) {
        gl.viewport(0, 0, width, height);
        gl.clearColor(0.1f, 0.1f, 0.12f, 1);
        gl.clear(kColorBufferBit);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window_);
    return !quit_;
}

void SetupWindow::HandleEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
    // SDL hands over the dropped path string, so it is copied before being freed.
    if (event.type == SDL_DROPFILE && event.drop.file) {
        const std::string path = event.drop.file;
        SDL_free(event.drop.file);
        Dropped(path);
    }
}

// `text` is UTF-8, as SDL hands dropped paths over.
void SetupWindow::Dropped(const std::string& text) {
    const fs::path path = PathFromUtf8(text);
    // Drops are ignored while a job runs; on the result page a drop is taken as a music source,
    // and on the start page only a recognised source starts an install.
    if (job_.Running()) return;
    if (page_ == WindowPage::kResult) return StartMusic(path);
    if (page_ != WindowPage::kStart) return;
    if (RecognizeSource(path) == SourceKind::kNone) {
        startError_ = NotASourceText(path);
        return;
    }
    StartInstall(path);
}

void SetupWindow::StartInstall(const fs::path& source) {
    startError_.clear();
    const fs::path game = gameFolder_;
    // Source and folder are captured by value, so a later SetGameFolder cannot change what a
    // running job uses.
    job_.Start([source, game](Progress& progress) { return Install(source, game, progress); });
    page_ = WindowPage::kWorking;
    // Makes the new job's log follow from its first line.
    stickToBottom_ = true;
}

void SetupWindow::StartMusic(const fs::path& source) {
    const fs::path game = gameFolder_;
    job_.Start([source, game](Progress& progress) { return AddMusic(source, game, progress); });
    page_ = WindowPage::kWorking;
    stickToBottom_ = true;
}

void SetupWindow::Play(bool closeOnSuccess) {
    // closeOnSuccess is true only from the result page; a failed start keeps the window open and
    // shows the error.
    Status status = StartGame(ProgramFolder(), gameFolder_);
    playError_ = status.ok() ? std::string() : status.error();
    if (status.ok() && closeOnSuccess) quit_ = true;
}

void SetupWindow::RefreshDrives(bool now) {
    const unsigned ticks = SDL_GetTicks();
    // Unsigned subtraction stays right across SDL_GetTicks wrapping; drivesChecked_ forces the
    // first listing even when fewer than kDriveListPeriodMs have passed since start.
    if (!now && drivesChecked_ && ticks - drivesCheckedAt_ < kDriveListPeriodMs) return;
    drives_ = ListCdDrives();
    drivesCheckedAt_ = ticks;
    drivesChecked_ = true;
}

void SetupWindow::DrawStartPage() {
    ImGui::TextUnformatted(kTitle);
    ImGui::Separator();
    Text("This copies the game files from your copy of Cloudwarden: The Corvus into the game folder. It only reads "
         "your copy.");
    ImGui::Spacing();
    Text("Game folder (where the game files go):");
    Text(Utf8(gameFolder_));
    if (Button("Change...")) {
        startError_.clear();
        if (!HavePicker()) startError_ = "No folder picker on this system: drag the folder onto this window.";
        else if (auto folder = PickFolder("Choose the game folder")) SetGameFolder(*folder);
    }
    ImGui::Spacing();
    if (completeness_.complete()) {
        Coloured(kGreen, "The game files are already here.");
        if (Button("Play")) Play(false);
        if (!playError_.empty()) Coloured(kOrange, playError_);
        Text("Or copy them again from your copy of the game:");
    } else {
        Text("Where is your copy of the game?");
    }
    if (drives_.empty()) {
        // Shown disabled, so the hint in its label is still visible while no drive is present.
        Button("From the CD (put the Corvus CD in the drive)", false);
    } else if (Button("From the CD in " + drives_.front())) {
        // Only the first listed drive is offered.
        StartInstall(drives_.front());
    }
    if (Button("From a CD image (.cue or .iso file)...")) {
        startError_.clear();
        // A picked file goes through Dropped, so it passes the same recognition check as a dragged
        // one.
        if (!HavePicker()) startError_ = "No file picker on this system: drag the .cue file onto this window.";
        else if (auto file = PickFile("Choose the Corvus CD image", kImageFilters)) Dropped(Utf8(*file));
    }
    if (Button("From an installed copy (its folder)...")) {
        startError_.clear();
        if (!HavePicker()) startError_ = "No folder picker on this system: drag the folder onto this window.";
        else if (auto folder = PickFolder("Choose the folder where Corvus is installed")) Dropped(Utf8(*folder));
    }
    Text("You can also drag the CD image, the CD or the game's folder onto this window.");
    if (!startError_.empty()) Coloured(kOrange, startError_);
}

void SetupWindow::DrawWorkingPage() {
    const Job::State state = job_.Read();
    Text((state.title.empty() ? std::string("Starting") : state.title) + " ...");
    ImGui::ProgressBar(static_cast<float>(state.fraction), ImVec2(-1, 0));
    // A negative height leaves room below the list for the Stop button.
    ImGui::BeginChild("lines", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() * 1.5f), true);
    for (const std::string& line : state.lines) ImGui::TextUnformatted(line.c_str());
    // Follows new lines only while the reader is at the end.
    if (stickToBottom_) ImGui::SetScrollHereY(1.0f);
    // Measured after the scroll: once the reader scrolls up, following stops until they return to
    // the end; the 1-pixel margin absorbs fractional scroll positions.
    stickToBottom_ = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
    ImGui::EndChild();
    // Disabled after the first press while the job winds down.
    if (Button("Stop", !job_.StopRequested())) job_.RequestStop();
}

void SetupWindow::DrawResultPage() {
    const Job::State state = job_.Read();
    if (!state.error.empty()) {
        Coloured(kRed, "That did not work.");
        Text(state.error);
    }
    if (completeness_.complete()) {
        Coloured(kGreen, "Game files: complete.");
        if (completeness_.musicComplete()) {
            Coloured(kGreen, "Music: complete.");
        } else {
            Coloured(kAmber, "Music: missing.");
            Text("The game runs without it. The music is on the CD as CD audio; an installed copy never has it.");
            if (drives_.empty()) {
                Button("Add the music from the CD (put the Corvus CD in the drive)", false);
            } else if (Button("Add the music from the CD in " + drives_.front())) {
                StartMusic(drives_.front());
            }
            if (Button("Add the music from a CD image (.cue file)...")) {
                // The picked image goes straight to StartMusic, without the recognition check the
                // start page applies.
                if (!HavePicker()) playError_ = "No file picker on this system: drag the .cue file onto this window.";
                else if (auto file = PickFile("Choose the Corvus CD image", kImageFilters)) StartMusic(*file);
            }
        }
    } else {
        Coloured(kRed, "Some game files are missing:");
        Text(Joined(completeness_.missingEntries));
        Text("The game cannot start without them. Was the installation complete?");
    }
    ImGui::Spacing();
    if (Button("Details")) showDetails_ = !showDetails_;
    if (showDetails_) {
        // A fixed height of 150 at scale 1, scaled with the window.
        ImGui::BeginChild("details", ImVec2(0, 150 * scale_), true);
        for (const std::string& line : state.lines) ImGui::TextUnformatted(line.c_str());
        ImGui::EndChild();
    }
    if (completeness_.complete()) {
        if (Button("Play")) Play(true);
        ImGui::SameLine();
    }
    if (Button("Back")) {
        // The job's state is kept, so its lines remain readable until the next job starts.
        page_ = WindowPage::kStart;
        playError_.clear();
    }
    ImGui::SameLine();
    if (Button("Close")) quit_ = true;
    if (!playError_.empty()) Coloured(kOrange, playError_);
}

int RunWindow() {
    SetupWindow window;
    Status status = window.Open();
    if (!status.ok()) {
        // Without a parent window, the message box stands alone.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, status.error().c_str(), nullptr);
        return 1;
    }
    while (window.Frame()) {
    }
    return 0;
}

}  // namespace setup
