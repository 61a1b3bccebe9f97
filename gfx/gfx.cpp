// The rendering layer (namespace gfx): a RenderWare-3-style object model of
// frames, cameras, rasters, textures, clumps, atomics and BSP worlds, drawn by
// the OpenGL renderer in render/. Users create and destroy frames, cameras,
// clumps and worlds explicitly; textures and materials are reference counted.
// Its objects arrive with their own files (frame.cpp, camera.cpp, ...).
