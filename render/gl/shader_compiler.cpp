// Compiling stages and linking programs, with the driver's logs in the log.

#include "render/gl/functions.h"
#include "render/gl/shaders.h"
#include "startup/log.h"

namespace render {

namespace {

// The renderer's fixed attribute locations, for texts that do not give them.
struct AttributeName {
    GLuint location;
    const char* name;
};
// LinkProgramTexts applies these before the link, because a bound attribute location only takes
// effect when the program is linked.
constexpr AttributeName kAttributes[] = {
    {0, "a_position"}, {1, "a_normal"}, {2, "a_color"}, {5, "a_uv"}, {6, "a_tangent"},
};

}  // namespace

// The source goes through PrepareStageText first, so the driver compiles the expanded text. The
// info log is cut to the 4096-byte buffer, and the failed shader object is deleted before 0 is
// returned.
GLuint CompileStage(const std::string& source, GLenum stage, const char* programName) {
    std::string text = PrepareStageText(source);
    GLuint shader = gl.CreateShader(stage);
    const GLchar* texts[] = {text.c_str()};
    gl.ShaderSource(shader, 1, texts, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    char log[4096] = "";
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    PortLog("render: shader %s does not compile:\n%s", programName, log);
    gl.DeleteShader(shader);
    return 0;
}

GLuint LinkProgramTexts(const std::string& vertexText, const std::string& fragmentText, const char* programName) {
    GLuint vertex = CompileStage(vertexText, GL_VERTEX_SHADER, programName);
    GLuint fragment = CompileStage(fragmentText, GL_FRAGMENT_SHADER, programName);
    // Both stages are compiled before either result is checked, so a program with two broken
    // stages logs both. Whichever stage did compile is deleted here.
    if (!vertex || !fragment) {
        if (vertex) gl.DeleteShader(vertex);
        if (fragment) gl.DeleteShader(fragment);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    for (const AttributeName& attribute : kAttributes)
        gl.BindAttribLocation(program, attribute.location, attribute.name);
    gl.BindFragDataLocation(program, 0, "fragColor");
    gl.LinkProgram(program);
    // Deleting right after the link is enough: attached shaders stay alive inside the program,
    // which frees them when it is itself deleted.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    char log[2048] = "";
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    PortLog("render: program %s does not link:\n%s", programName, log);
    gl.DeleteProgram(program);
    return 0;
}

}  // namespace render
