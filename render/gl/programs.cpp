// The renderer: shader programs.
//
// The built-in set ("im2d", "im3d", "mesh", "copy", "depth", "depth opaque",
// and "fxaa" on first use) is linked from whatever texts the sources give:
// the built-in ones, or a pack's while pack mode is on. A pack that breaks
// any program of the set sends the whole set back to the built-in texts
// until the next reload, so that the game never draws with half a pack.
// Pack mesh programs and post programs are owned by whoever made them.
//
// Each program keeps its uniform locations and the values it was last sent;
// setting an unchanged value costs a comparison, not a driver call.

#include "render/gl/program.h"

#include <cstring>

#include "render/gl/draw_recorder.h"
#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/renderer.h"
#include "render/gl/sampler_units.h"
#include "render/gl/shaders.h"
#include "startup/log.h"

namespace render {

namespace {

// Builds and keeps the linked programs. BuildShaders fills g_set through BuildSet, which turns
// each kSet row into vertex and fragment texts, links them and wraps the id in a Program by
// NewProgram. NewProgram looks up every uniform location by the names in kUniformNames and clears
// the last-sent record, which SetUniform and SetUniformInt compare against before any driver call.
// GetProgram hands out the set and links fxaa lazily. MakeMeshProgram and MakePostProgram join a
// prelude with a pack's main, and DeleteProgram frees a program with its depth variants, possibly
// later through DeferDeletion.
const char* const kUniformNames[] = {
#define CORVUS_UNIFORM_NAME(id, name) #name,
    CORVUS_PROGRAM_UNIFORMS(CORVUS_UNIFORM_NAME)
#undef CORVUS_UNIFORM_NAME
};
// Indexing kUniformNames by int(Uniform) is only valid while the table holds exactly one name per
// uniform id; a mismatch stops compilation.
static_assert(sizeof kUniformNames / sizeof kUniformNames[0] == kUniformCount);

// The post main used when MakePostProgram gets no main: it copies u_color at v_tex unchanged.
constexpr const char* kDefaultPostMain = "void main() { fragColor = texture(u_color, v_tex); }\n";

struct SetEntry {
    BuiltinProgram which;
    const char* name;
    const char* vertex;          // a text name, or null for the mesh vertex text
    const char* fragment;        // a text name, or null for the mesh fragment text
};
// Linked in this order; the first failure stops the build.
constexpr SetEntry kSet[] = {
    {BuiltinProgram::Im2D, "im2d", "im2d_vertex", "im_fragment"},
    {BuiltinProgram::Im3D, "im3d", "im3d_vertex", "im_fragment"},
    {BuiltinProgram::Mesh, "mesh", nullptr, nullptr},
    {BuiltinProgram::Copy, "copy", "copy_vertex", "copy_fragment"},
    {BuiltinProgram::Depth, "depth", nullptr, "depth_fragment"},
    {BuiltinProgram::DepthOpaque, "depth opaque", nullptr, "depth_opaque_fragment"},
};
// g_set has a slot for every BuiltinProgram up to Fxaa, but kSet has no Fxaa row, so that slot
// stays null until GetProgram links it.
constexpr int kSetSize = int(BuiltinProgram::Fxaa) + 1;

// Owned here: DeleteSet frees every slot, including the lazily linked fxaa one.
Program* g_set[kSetSize] = {};
ShaderReloadHooks g_hooks;

// Adds a newline only when the prelude is non-empty and lacks one, so the main never starts on the
// prelude's last line: "a" and "b" give two lines, and so do "a" ending in a newline and "b".
std::string Joined(const std::string& prelude, const std::string& main) {
    std::string text = prelude;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text + main;
}

// A prelude with a pack's main: the main's lines count from 1 in messages.
std::string JoinedMain(const char* preludeName, const char* main, const char* builtinMainName) {
    const std::string& prelude = ShaderText(preludeName, false);
    // A built-in main is taken as it is; only a pack's main gets the #line directive.
    if (!main) return Joined(prelude, ShaderText(builtinMainName, false));
    return Joined(prelude, std::string("#line 1\n") + main);
}

std::string MeshVertexText() { return JoinedMain("mesh_vertex_prelude", nullptr, "mesh_vertex_main"); }
std::string MeshFragmentText() { return JoinedMain("mesh_fragment_prelude", nullptr, "mesh_fragment_main"); }

// ForEachSamplerUnit callback; context points at the program's GLuint id. A name the program does
// not use has location -1 and is skipped. glUniform1i acts on the current program, which is why
// NewProgram makes the program current before the walk.
void SetSampler(const char* name, int unit, void* context) {
    GLint location = gl.GetUniformLocation(*static_cast<GLuint*>(context), name);
    if (location >= 0) gl.Uniform1i(location, unit);
}

Program* NewProgram(GLuint id, const std::string& name) {
    auto* program = new Program;
    program->id = id;
    program->name = name;
    // Every slot starts with wasSent false, so the first SetUniform or SetUniformInt always
    // reaches the driver whatever the zeroed value.
    for (int i = 0; i < kUniformCount; ++i) {
        program->locations[i] = gl.GetUniformLocation(id, kUniformNames[i]);
        std::memset(program->sent[i], 0, sizeof program->sent[i]);
        program->wasSent[i] = false;
    }
    // A program without a Frame block gets GL_INVALID_INDEX and is left unbound.
    GLuint block = gl.GetUniformBlockIndex(id, "Frame");
    if (block != GL_INVALID_INDEX) gl.UniformBlockBinding(id, block, kFrameBlockBinding);
    UseProgramCached(id);
    ForEachSamplerUnit(&SetSampler, &id);
    // Set through the cache so later requests for the same units cost only a comparison; Tex and
    // Color read unit 0, Depth unit 1.
    SetUniformInt(program, Uniform::Tex, 0);
    SetUniformInt(program, Uniform::Color, 0);
    SetUniformInt(program, Uniform::Depth, 1);
    return program;
}

// LinkProgramTexts gives 0 on a failed link; no Program is made then.
Program* LinkNamed(const std::string& vertexText, const std::string& fragmentText, const std::string& name) {
    GLuint id = LinkProgramTexts(vertexText, fragmentText, name.c_str());
    return id ? NewProgram(id, name) : nullptr;
}

void DeleteSet() {
    for (Program*& program : g_set) {
        DeleteProgram(program);
        program = nullptr;
    }
}

// Deletes the old set first, then links kSet in order. On a failure the programs already linked
// stay in g_set and the rest are null; BuildShaders deletes them before a retry.
bool BuildSet() {
    DeleteSet();
    for (const SetEntry& entry : kSet) {
        // Null text names pick the joined mesh texts, so mesh and both depth programs share one
        // vertex text.
        std::string vertex = entry.vertex ? ShaderText(entry.vertex, false) : MeshVertexText();
        std::string fragment = entry.fragment ? ShaderText(entry.fragment, false) : MeshFragmentText();
        Program* program = LinkNamed(vertex, fragment, entry.name);
        if (!program) return false;
        g_set[int(entry.which)] = program;
    }
    return true;
}

}  // namespace

const char* UniformName(Uniform uniform) {
    int index = int(uniform);
    // An out-of-range id gives an empty name rather than a read past the table.
    return index >= 0 && index < kUniformCount ? kUniformNames[index] : "";
}

// Returns without a call for a null program, a uniform the program does not use (location -1) or a
// count outside 1..4. The cache compares the bytes of the first `components` floats: sending {1,
// 2} twice makes one glUniform2f call. The driver call goes to the current program, so callers
// make `program` current first, as ApplyRenderState does.
void SetUniform(Program* program, Uniform uniform, int components, const float* values) {
    int index = int(uniform);
    GLint location = program ? program->locations[index] : -1;
    if (location < 0 || components < 1 || components > 4) return;
    float* sent = program->sent[index];
    if (program->wasSent[index] && std::memcmp(sent, values, sizeof(float) * size_t(components)) == 0) return;
    switch (components) {
    case 1: gl.Uniform1f(location, values[0]); break;
    case 2: gl.Uniform2f(location, values[0], values[1]); break;
    case 3: gl.Uniform3f(location, values[0], values[1], values[2]); break;
    default: gl.Uniform4f(location, values[0], values[1], values[2], values[3]); break;
    }
    std::memcpy(sent, values, sizeof(float) * size_t(components));
    program->wasSent[index] = true;
}

void SetUniform1(Program* program, Uniform uniform, float x) { SetUniform(program, uniform, 1, &x); }

void SetUniformInt(Program* program, Uniform uniform, int value) {
    int index = int(uniform);
    GLint location = program ? program->locations[index] : -1;
    if (location < 0) return;
    float asFloat = float(value);
    if (program->wasSent[index] && program->sent[index][0] == asFloat) return;
    gl.Uniform1i(location, value);
    program->sent[index][0] = asFloat;
    program->wasSent[index] = true;
}

// Not cached: the matrix is sent on every call that has a location.
void SetUniformMatrix(Program* program, Uniform uniform, const float* columnMajor) {
    GLint location = program ? program->locations[int(uniform)] : -1;
    if (location >= 0) gl.UniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
}

void UseProgram(Program* program) { UseProgramCached(program ? program->id : 0); }

Program* GetProgram(BuiltinProgram which) {
    int index = int(which);
    if (index < 0 || index >= kSetSize) return nullptr;
    // fxaa is linked on the first request once the set exists (Copy linked), from copy's vertex
    // text; a failed link leaves the slot null, so the next request tries again.
    if (which == BuiltinProgram::Fxaa && !g_set[index] && g_set[int(BuiltinProgram::Copy)])
        g_set[index] = LinkNamed(ShaderText("copy_vertex", false), ShaderText("fxaa", false), "fxaa");
    return g_set[index];
}

// A failed build is retried only when pack texts were in use: pack mode is turned off and the text
// cache cleared so ShaderText yields the built-in texts. False otherwise, or when the built-in
// texts fail too.
bool BuildShaders() {
    if (BuildSet()) return true;
    if (!ShaderPackMode() || !HasShaderProvider()) return false;
    PortLog("render: replaced shaders do not build; using the built-in ones");
    DeleteSet();
    SetShaderPackMode(false);
    ClearShaderCache();
    return BuildSet();
}

// Turns pack mode back on, so a pack rejected by an earlier build gets another try. The hooks run
// before and after even when the renderer has not started and nothing is built.
void ReloadShaders() {
    ClearShaderCache();
    SetShaderPackMode(true);
    if (g_hooks.beforeBuild) g_hooks.beforeBuild();
    if (RendererStarted() && !BuildShaders()) PortLog("render: built-in shaders do not build");
    if (g_hooks.afterBuild) g_hooks.afterBuild();
}

void SetShaderReloadHooks(ShaderReloadHooks hooks) { g_hooks = hooks; }

Program* MakeMeshProgram(const char* vertexMain, const char* fragmentMain, const char* name) {
    // A null name falls back to "mesh (pack)"; a null main to the built-in one.
    std::string programName = name ? name : "mesh (pack)";
    std::string vertexText = JoinedMain("mesh_vertex_prelude", vertexMain, "mesh_vertex_main");
    std::string fragmentText = JoinedMain("mesh_fragment_prelude", fragmentMain, "mesh_fragment_main");
    Program* program = LinkNamed(vertexText, fragmentText, programName);
    // With the built-in vertex main the vertex matches the set's depth programs, so no variants
    // are made.
    if (!program || !vertexMain) return program;

    // A moved vertex needs depth programs that move it the same way.
    std::string depthName = programName + " (depth)";
    Program* depth = LinkNamed(vertexText, ShaderText("depth_fragment", false), depthName);
    Program* opaque = LinkNamed(vertexText, ShaderText("depth_opaque_fragment", false), depthName);
    // The variants are attached only as a pair; if either fails to link, both are deleted
    // (DeleteProgram accepts null).
    if (depth && opaque) {
        program->depth = depth;
        program->depthOpaque = opaque;
    } else {
        DeleteProgram(depth);
        DeleteProgram(opaque);
    }
    return program;
}

Program* MakePostProgram(const char* fragmentMain, const char* name) {
    // Fragment text: the post prelude plus the pack's main numbered from 1; the vertex is copy's,
    // and the name defaults to "post".
    std::string fragment = Joined(ShaderText("post_prelude", false),
                                  std::string("#line 1\n") + (fragmentMain ? fragmentMain : kDefaultPostMain));
    return LinkNamed(ShaderText("copy_vertex", false), fragment, name ? name : "post");
}

// Sets a uniform by name on a program and its depth variants. Values are kept in a CustomUniform,
// found by name or appended on first use, when its three locations are looked up once. Each owner
// with a location is made current and sent the value with no comparison, so the last owner sent
// stays current afterwards.
void SetProgramUniform(Program* program, const char* name, int components, const float* values) {
    if (!program || !name || !values || components < 1 || components > 4) return;
    CustomUniform* custom = nullptr;
    for (CustomUniform& existing : program->custom)
        if (existing.name == name) custom = &existing;
    if (!custom) {
        custom = &program->custom.emplace_back();
        custom->name = name;
        Program* owners[3] = {program, program->depth, program->depthOpaque};
        for (int i = 0; i < 3; ++i) custom->locations[i] = owners[i] ? gl.GetUniformLocation(owners[i]->id, name) : -1;
    }
    custom->components = components;
    std::memcpy(custom->values, values, sizeof(float) * size_t(components));

    Program* owners[3] = {program, program->depth, program->depthOpaque};
    for (int i = 0; i < 3; ++i) {
        if (!owners[i] || custom->locations[i] < 0) continue;
        UseProgramCached(owners[i]->id);
        GLint location = custom->locations[i];
        switch (components) {
        case 1: gl.Uniform1f(location, values[0]); break;
        case 2: gl.Uniform2f(location, values[0], values[1]); break;
        case 3: gl.Uniform3f(location, values[0], values[1], values[2]); break;
        default: gl.Uniform4f(location, values[0], values[1], values[2], values[3]); break;
        }
    }
}

// Null is ignored. When DeferDeletion takes the call it runs this again later; otherwise the depth
// variants go first, then the id is handed to ForgetDeletedProgram before the driver deletes it.
void DeleteProgram(Program* program) {
    if (!program) return;
    if (DeferDeletion([program] { DeleteProgram(program); })) return;
    DeleteProgram(program->depth);
    DeleteProgram(program->depthOpaque);
    ForgetDeletedProgram(program->id);
    gl.DeleteProgram(program->id);
    delete program;
}

}  // namespace render
