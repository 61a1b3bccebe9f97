// The renderer above the rendering layer: it draws the layer's geometry.
//
// Mesh drawing in the original look (mesh_*.cpp):
//   - mesh_build / mesh_gpu: a geometry becomes a GPU mesh once (strips
//     checked for back-to-back duplicates, vertex alpha, normals, tangents,
//     52-byte vertices), kept in the geometry's extension 0x7F0003 and
//     rebuilt when the geometry is marked changed;
//   - mesh_atomic / mesh_lights: RenderAtomic, the layer's default atomic
//     renderer, gathers the lights reaching an atomic (at most 8), sets
//     each mesh's texture and draw parameters and draws it;
//   - mesh_draw: one mesh part drawn now with "mesh", a pack program or a
//     depth program, its uniforms and lights;
//   - mesh_record: while a render graph records, draws are kept as commands
//     with their render state and replayed, equal runs as instanced draws.
// Around it: raster_objects (the GPU objects behind rasters, camera targets
// shared by size; InstallMeshRenderer), anti_aliasing (FXAA or the shared
// targets' multisampling), scene (BeginScene3D / EndScene3D around a
// camera's 3D scene) and present (a raster's picture onto the window).
//
// The modern pipeline, the render graph and shader packs plug in through
// scene_hooks; without them the original look draws alone. Everything runs
// on the main thread that owns the OpenGL context; GPU meshes belong to
// their geometry, shared camera targets to the camera rasters of their
// size.
