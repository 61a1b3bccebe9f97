// Pickers on Windows: the shell's common item dialog (IFileOpenDialog) in
// file-system mode; folders with FOS_PICKFOLDERS, files that must exist
// with the given filters. The dialog is owned by the thread's active window
// (the setup window), so it stays in front of it and blocks it while open.
// Titles and filters arrive as UTF-8 and go to the shell as UTF-16; the
// chosen path comes back as a wide path, which the window shows as UTF-8.

#include "setup/window/picker.h"

#include <windows.h>
#include <shobjidl.h>

#include <climits>
#include <memory>

namespace fs = std::filesystem;

namespace setup {

namespace {

// COM on the calling thread for as long as a dialog lives. The shell's
// dialogs want a single-threaded apartment; when the thread already has
// COM (SDL starts it for text input), the call only counts up, and the
// matching uninitialise counts down again.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using ComRef = std::unique_ptr<T, ComRelease>;

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

ComRef<IFileOpenDialog> NewFileOpenDialog() {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog))))
        return nullptr;
    return ComRef<IFileOpenDialog>(dialog);
}

std::optional<fs::path> RunDialog(const std::string& title, FILEOPENDIALOGOPTIONS mode,
                                  const std::vector<FileFilter>& filters) {
    ComApartment apartment;
    ComRef<IFileOpenDialog> dialog = NewFileOpenDialog();
    if (!dialog) return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(dialog->GetOptions(&options))) return std::nullopt;
    if (FAILED(dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | mode))) return std::nullopt;
    dialog->SetTitle(Wide(title).c_str());

    // The filter records point into the wide strings; the reserve keeps
    // those in place while the records are made.
    std::vector<std::wstring> texts;
    texts.reserve(filters.size() * 2);
    std::vector<COMDLG_FILTERSPEC> records;
    for (const FileFilter& filter : filters) {
        texts.push_back(Wide(filter.name));
        texts.push_back(Wide(filter.patterns));
        records.push_back({texts[texts.size() - 2].c_str(), texts.back().c_str()});
    }
    if (!records.empty() && FAILED(dialog->SetFileTypes(static_cast<UINT>(records.size()), records.data())))
        return std::nullopt;

    // Cancelling answers HRESULT_FROM_WIN32(ERROR_CANCELLED); like any
    // failure it means no path.
    if (FAILED(dialog->Show(GetActiveWindow()))) return std::nullopt;
    IShellItem* rawItem = nullptr;
    if (FAILED(dialog->GetResult(&rawItem))) return std::nullopt;
    ComRef<IShellItem> item(rawItem);
    PWSTR name = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) || !name) return std::nullopt;
    fs::path chosen(std::wstring{name});
    CoTaskMemFree(name);
    return chosen;
}

}  // namespace

bool HavePicker() {
    // Only a system without the shell (Server Core) lacks the dialog.
    static const bool available = [] {
        ComApartment apartment;
        return NewFileOpenDialog() != nullptr;
    }();
    return available;
}

std::optional<fs::path> PickFolder(const std::string& title) { return RunDialog(title, FOS_PICKFOLDERS, {}); }

std::optional<fs::path> PickFile(const std::string& title, const std::vector<FileFilter>& filters) {
    return RunDialog(title, FOS_FILEMUSTEXIST, filters);
}

}  // namespace setup
