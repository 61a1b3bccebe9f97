#pragma once
// The OpenGL 3.3 core types and constants, from the system's glcorearb.h.
// On Windows that header would pull in <windows.h> only to learn the calling
// convention; naming it here keeps the OS headers out of the renderer.

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#include <GL/glcorearb.h>
