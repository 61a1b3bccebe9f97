#include "platform/os/dialog.h"

#include <windows.h>

namespace port {

bool ShowMessageBox(MessageBoxKind kind, const char* title, const char* text) {
    UINT icon = kind == MessageBoxKind::Error     ? MB_ICONERROR
                : kind == MessageBoxKind::Warning ? MB_ICONWARNING
                                                  : MB_ICONINFORMATION;
    return MessageBoxA(nullptr, text ? text : "", title ? title : "", MB_OK | icon) != 0;
}

}  // namespace port
