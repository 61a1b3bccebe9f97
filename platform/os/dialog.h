#pragma once
// Message boxes of the operating system.

struct SDL_Window;

namespace port {

enum class MessageBoxKind { Error, Warning, Information };

// Shows a modal box and returns when the user closes it. Returns false when
// no box could be shown (no display, for instance); callers have already
// logged what the box says, so they need not act on that.
// With a parent window the box stays in front of it.
bool ShowMessageBox(MessageBoxKind kind, const char* title, const char* text, SDL_Window* parent = nullptr);

}  // namespace port
