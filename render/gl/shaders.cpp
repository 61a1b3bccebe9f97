// The renderer: shader texts.
//
// Sixteen texts are built in (builtin_shaders.cpp); a shader pack may
// replace any of them by name through the provider hook. Which text a name
// means is decided once and cached: a pack reload or a fall-back to the
// built-in texts clears the cache. Pack texts are outside data: a missing
// or broken one is logged and compiles as whatever it is (an empty text
// fails with the compiler's own message); the build then falls back to the
// built-in texts (programs.cpp). Nothing here trusts a pack text to be
// well formed.

#include "render/gl/shaders.h"

#include <map>

#include "render/gl/builtin_shaders.h"
#include "startup/log.h"

namespace render {

namespace {

ShaderProvider g_provider;
std::string g_defines;
bool g_packMode = false;
std::map<std::string, std::string> g_shaderTexts;

void RemoveCarriageReturns(std::string& text) { std::erase(text, '\r'); }

// Replaces the first line that holds exactly `placeholder` (at the start of
// the text or after a line feed, followed by a line feed).
void ExpandPlaceholder(std::string& text, const std::string& placeholder, const char* snippetName) {
    const std::string line = placeholder + "\n";
    size_t at = 0;
    while ((at = text.find(line, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n') {
            std::string snippet = ShaderText(snippetName, false);
            RemoveCarriageReturns(snippet);
            if (!snippet.empty() && snippet.back() != '\n') snippet += '\n';
            text.replace(at, line.size(), snippet);
            return;
        }
        at += line.size();
    }
}

}  // namespace

void SetShaderProvider(ShaderProvider provider) { g_provider = std::move(provider); }
bool HasShaderProvider() { return bool(g_provider); }

void SetShaderDefines(const char* text) { g_defines = text ? text : ""; }

const std::string& ShaderText(const char* name, bool quiet) {
    std::string key = name ? name : "";
    auto cached = g_shaderTexts.find(key);
    if (cached != g_shaderTexts.end()) return cached->second;

    std::string text;
    bool found = false;
    if (g_packMode && g_provider) found = g_provider(key.c_str(), text);
    if (!found) {
        if (const char* builtin = BuiltinShaderText(key.c_str())) {
            text = builtin;
        } else if (!quiet) {
            PortLog("render: no shader %s (not in the pack, not built in)", key.c_str());
        }
    }
    return g_shaderTexts.emplace(key, std::move(text)).first->second;
}

void ClearShaderCache() { g_shaderTexts.clear(); }

bool ShaderPackMode() { return g_packMode; }
void SetShaderPackMode(bool on) { g_packMode = on; }

std::string PrepareStageText(const std::string& source) {
    std::string text = source;
    RemoveCarriageReturns(text);
    if (!g_defines.empty() && text.rfind("#version", 0) == 0) {
        size_t lineEnd = text.find('\n');
        std::string insert = g_defines;
        if (insert.back() != '\n') insert += '\n';
        insert += "#line 2\n";
        if (lineEnd == std::string::npos) text += "\n" + insert;
        else text.insert(lineEnd + 1, insert);
    }
    ExpandPlaceholder(text, "FOG", "fog");
    ExpandPlaceholder(text, "FRAME", "frame");
    ExpandPlaceholder(text, "SHADOW", "shadow");
    return text;
}

}  // namespace render
