/*
 * Builds the GL shader programs on the test renderer and checks that they link, that their uniform
 * block matches its C++ mirror, and how compile failures are logged and fall back. Programs are
 * built from shader texts: the built-in ones by default, or texts from a provider set with
 * SetShaderProvider once ReloadShaders runs. LogCapture records the renderer's log lines for the
 * span of its scope, so each test checks exactly the messages its own calls produce.
 */
#include "render/gl/program.h"

#include <gtest/gtest.h>

#include <string>

#include "render/gl/builtin_shaders.h"
#include "render/gl/frame_block.h"
#include "render/gl/functions.h"
#include "render/gl/immediate.h"
#include "render/gl/render_state.h"
#include "render/gl/shaders.h"
#include "tests/fixtures/log_capture.h"
#include "tests/render/renderer_fixture.h"

namespace {

using render::BuiltinProgram;

TEST(Programs, EveryBuiltInProgramLinks) {
    REQUIRE_RENDERER();
    for (BuiltinProgram which : {BuiltinProgram::Im2D, BuiltinProgram::Im3D, BuiltinProgram::Mesh, BuiltinProgram::Copy,
                                 BuiltinProgram::Depth, BuiltinProgram::DepthOpaque, BuiltinProgram::Fxaa})
        EXPECT_NE(render::GetProgram(which), nullptr) << int(which);

    // Both programs are made after the capture starts, so any compile message for them would
    // appear in it; the post program is given a null main.
    LogCapture log;
    render::Program* post = render::MakePostProgram(nullptr, "post");
    render::Program* mesh = render::MakeMeshProgram("void main() { DefaultVertex(); }\n", nullptr, "pack mesh");
    ASSERT_NE(post, nullptr);
    ASSERT_NE(mesh, nullptr);
    // A mesh program also carries a depth variant and an opaque-depth variant, built from the same
    // main.
    EXPECT_NE(mesh->depth, nullptr);
    EXPECT_NE(mesh->depthOpaque, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    render::DeleteProgram(post);
    render::DeleteProgram(mesh);
}

TEST(Programs, TheFrameBlockMatchesItsMirror) {
    REQUIRE_RENDERER();
    // Looked up by name through the fixture rather than through render::gl.
    auto getBlock = reinterpret_cast<PFNGLGETACTIVEUNIFORMBLOCKIVPROC>(fixtures::GLProc("glGetActiveUniformBlockiv"));
    ASSERT_NE(getBlock, nullptr);
    GLuint id = render::GetProgram(BuiltinProgram::Mesh)->id;
    GLuint block = render::gl.GetUniformBlockIndex(id, "Frame");
    ASSERT_NE(block, GL_INVALID_INDEX);
    GLint size = 0, binding = -1;
    getBlock(id, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
    getBlock(id, block, GL_UNIFORM_BLOCK_BINDING, &binding);
    // GL's data size for the Frame block must equal sizeof(FrameBlock), so a field added to only
    // one side fails here.
    EXPECT_EQ(size, GLint(sizeof(render::FrameBlock)));
    EXPECT_EQ(binding, GLint(render::kFrameBlockBinding));
}

TEST(Programs, APackMainIsReportedFromItsOwnFirstLine) {
    REQUIRE_RENDERER();
    LogCapture log;
    // The error is on the first line of the given text. The check below expects line numbers
    // counted from that line, not from the start of the assembled stage text.
    EXPECT_EQ(render::MakeMeshProgram("this is not GLSL\nvoid main() {}\n", nullptr, "broken"), nullptr);
    ASSERT_EQ(log.CountStartingWith("render: shader broken does not compile:\n"), 1);
    // Mesa's messages read "0:LINE(COLUMN): error: ...".
    EXPECT_NE(log.Lines()[0].find("\n0:1("), std::string::npos) << log.Lines()[0];
}

TEST(Programs, PostProgramsUseTheirMain) {
    REQUIRE_RENDERER();
    LogCapture log;
    // The main calls LinearDepth and reads v_tex without declaring either, so both come from the
    // text the post program wraps around it.
    render::Program* post = render::MakePostProgram("void main() { fragColor = vec4(LinearDepth(v_tex)); }\n", "depth view");
    EXPECT_NE(post, nullptr);
    EXPECT_EQ(render::MakePostProgram("void main() { fragColor = undefinedThing; }\n", "bad post"), nullptr);
    EXPECT_EQ(log.CountStartingWith("render: shader bad post does not compile:\n"), 1);
    render::DeleteProgram(post);
}

// Draws a 4x4 white quad at the origin of a fresh target and reads it.
Pixel DrawWhiteQuad() {
    render::RenderTarget* target = render::MakeRenderTarget(8, 8, false);
    render::SetRenderTarget(target);
    const float black[4] = {0, 0, 0, 1};
    render::Clear(black, true);
    render::CurrentRenderState() = render::RenderState();
    render::CurrentRenderState().zTest = false;
    render::Im2DVertex quad[4] = {{0, 0, 0, 1, 255, 255, 255, 255, 0, 0},
                                  {4, 0, 0, 1, 255, 255, 255, 255, 1, 0},
                                  {4, 4, 0, 1, 255, 255, 255, 255, 1, 1},
                                  {0, 4, 0, 1, 255, 255, 255, 255, 0, 1}};
    render::DrawIm2D(render::kPrimitiveTriangleFan, quad, 4, nullptr, 0);
    Pixel pixel = ReadPixel(1, 1);
    render::SetRenderTarget(nullptr);
    render::DeleteRenderTarget(target);
    return pixel;
}

// FRAME alone on its line is a placeholder that text preparation replaces; the fragment ignores
// its inputs and is always green.
const char kGreenFragment[] =
    "#version 330 core\nFRAME\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

TEST(Programs, AReplacedTextIsUsedAndABrokenOneFallsBack) {
    REQUIRE_RENDERER();
    std::string replacement;
    // Only "im_fragment" is replaced; other names return false and keep their built-in text. The
    // lambda holds replacement by reference, so the provider is removed at the end, before
    // replacement goes out of scope.
    render::SetShaderProvider([&replacement](const char* name, std::string& text) {
        if (std::string(name) != "im_fragment") return false;
        text = replacement;
        return true;
    });

    replacement = kGreenFragment;
    // Provider texts are read again only on ReloadShaders.
    render::ReloadShaders();
    EXPECT_TRUE(Near(DrawWhiteQuad(), {0, 255, 0, 255})) << DrawWhiteQuad();

    replacement = "#version 330 core\nvoid main() { syntax error }\n";
    {
        LogCapture log;
        // The broken fragment makes im2d fail to compile; the whole pack is then dropped and pack
        // mode is turned off.
        render::ReloadShaders();
        EXPECT_EQ(log.CountStartingWith("render: shader im2d does not compile:\n"), 1);
        EXPECT_EQ(log.Count("render: replaced shaders do not build; using the built-in ones"), 1);
        EXPECT_FALSE(render::ShaderPackMode());
    }
    EXPECT_NE(render::GetProgram(BuiltinProgram::Im2D), nullptr);
    EXPECT_TRUE(Near(DrawWhiteQuad(), {255, 255, 255, 255})) << DrawWhiteQuad();

    // Until the next reload the pack's other texts stay unused too.
    replacement = kGreenFragment;
    // Without a reload, pack mode stays off, so the good text is not asked for.
    EXPECT_TRUE(Near(DrawWhiteQuad(), {255, 255, 255, 255}));

    render::SetShaderProvider(nullptr);
    render::ReloadShaders();
    EXPECT_NE(render::GetProgram(BuiltinProgram::Im2D), nullptr);
}

}  // namespace
