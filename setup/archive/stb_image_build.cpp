// stb_image's implementation, compiled from the installed header for the
// setup tool, which uses only its zlib decoder (see CMakeLists.txt for why
// it is not taken from the system's shared library).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>
