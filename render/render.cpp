// The renderer: OpenGL 3.3 core entry points, the built-in shader programs,
// immediate drawing, mesh drawing in the faithful look, the render graph of
// the modern look and particle drawing. Everything here runs on the main
// thread that owns the OpenGL context. Its parts arrive with their own files.
