/*
 * Checks how shader texts are looked up and prepared: placeholder lines are replaced by pack
 * texts, defines go after the version line, the pack is asked only in pack mode, and the built-in
 * texts follow a fixed form. ShaderText caches each name's text, so tests that change the provider
 * or pack mode clear the cache. PackTexts does this as a scope guard around a provider that knows
 * only fog and frame.
 */
#include "render/gl/shaders.h"

#include <gtest/gtest.h>

#include <string>

#include "render/gl/builtin_shaders.h"
#include "tests/fixtures/log_capture.h"

namespace {

// The fog text ends in CRLF and the frame text has no newline; the placeholder cases show both
// coming out with one trailing LF.
struct PackTexts {
    PackTexts() {
        render::SetShaderProvider([](const char* name, std::string& text) {
            if (std::string(name) == "fog") text = "PACK FOG\r\n";
            else if (std::string(name) == "frame") text = "PACK FRAME";
            else return false;
            return true;
        });
        render::SetShaderPackMode(true);
        // Cleared so no text cached under an earlier provider or mode is returned.
        render::ClearShaderCache();
    }
    ~PackTexts() {
        render::SetShaderProvider(nullptr);
        render::SetShaderPackMode(false);
        // Defines set by a test are removed as well.
        render::SetShaderDefines(nullptr);
        render::ClearShaderCache();
    }
};

TEST(ShaderText, PlaceholderLines) {
    PackTexts pack;
    struct Case {
        const char* text;
        const char* expected;
    };
    // A placeholder counts only when it fills a whole line that ends in a newline; the final FOG
    // in the fourth case has none and stays. SHADOW is dropped because the provider returns false
    // for it.
    const Case cases[] = {
        {"FOG\nx\n", "PACK FOG\nx\n"},
        {"a\r\nFOG\r\nb\n", "a\nPACK FOG\nb\n"},
        {"a\nFOG\nFOG\n", "a\nPACK FOG\nFOG\n"},  // the first only
        {"xFOG\nFOG", "xFOG\nFOG"},              // not alone on a line
        {"FRAME\nFOG\n", "PACK FRAME\nPACK FOG\n"},
        {"SHADOW\nend\n", "end\n"},  // only a pack supplies it
    };
    for (const Case& c : cases) EXPECT_EQ(render::PrepareStageText(c.text), c.expected) << c.text;
}

TEST(ShaderText, DefinesFollowTheVersionLine) {
    PackTexts pack;
    render::SetShaderDefines("#define A 1");
    EXPECT_EQ(render::PrepareStageText("#version 330 core\nvoid main() {}\n"),
              "#version 330 core\n#define A 1\n#line 2\nvoid main() {}\n");
    // With no version line, no defines are inserted.
    EXPECT_EQ(render::PrepareStageText("void main() {}\n"), "void main() {}\n");
}

TEST(ShaderText, ThePackIsAskedOnlyInPackMode) {
    LogCapture log;
    render::SetShaderProvider([](const char*, std::string& text) {
        text = "replaced";
        return true;
    });
    render::ClearShaderCache();
    // Outside pack mode the built-in text is used even though the provider answers every name.
    EXPECT_EQ(render::ShaderText("copy_vertex", false), render::BuiltinShaderText("copy_vertex"));
    render::SetShaderPackMode(true);
    // Switching mode does not clear the cache.
    EXPECT_EQ(render::ShaderText("copy_vertex", false), render::BuiltinShaderText("copy_vertex")) << "cached";
    render::ClearShaderCache();
    EXPECT_EQ(render::ShaderText("copy_vertex", false), "replaced");
    render::SetShaderProvider(nullptr);
    render::SetShaderPackMode(false);
    render::ClearShaderCache();
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ShaderText, AnUnknownNameIsEmptyAndLoggedOnce) {
    render::ClearShaderCache();
    LogCapture log;
    // The second lookup of the same name logs nothing new, and passing true asks for no log at
    // all.
    EXPECT_EQ(render::ShaderText("nowhere", false), "");
    EXPECT_EQ(render::ShaderText("nowhere", false), "");
    EXPECT_EQ(render::ShaderText("quietly_nowhere", true), "");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"render: no shader nowhere (not in the pack, not built in)"});
}

TEST(ShaderText, TheBuiltInTexts) {
    // There are 16 built-ins; only the four snippet names lack the leading version line.
    ASSERT_EQ(render::BuiltinShaderCount(), 16);
    const std::string snippets[] = {"fog", "frame", "mesh_fragment_main", "mesh_vertex_main"};
    for (int i = 0; i < render::BuiltinShaderCount(); ++i) {
        std::string name = render::BuiltinShaderName(i);
        std::string text = render::BuiltinShaderText(name.c_str());
        bool versioned = text.rfind("#version 330 core\n", 0) == 0;
        bool snippet = std::find(std::begin(snippets), std::end(snippets), name) != std::end(snippets);
        EXPECT_EQ(versioned, !snippet) << name;
    }
}

}  // namespace
