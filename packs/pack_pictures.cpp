// A pack's pictures: [texture.NAME] sections and the colour-grading table
// grade.png (N*N x N: N blue slices of N x N side by side, read into an
// N x N x N 3D texture). Pictures are sized from their headers before they
// are decoded: over 8192 a side, or a table past the driver's 3D limit, is
// "cannot read".

#include <cstdint>
#include <span>
#include <vector>

#include "packs/pack_state.h"
#include "platform/images/decode.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/graph/render_graph.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace packs {

namespace {

constexpr int kLargestSide = 8192;

bool ReadPicture(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> bytes;
    if (!port::images::ReadGameFile(path, bytes)) return false;
    std::string reason;
    int channels = 0;
    if (!port::images::InspectWithStb(bytes, width, height, channels, reason)) return false;
    // Sized from the header before decoding, so a 10000-pixel-wide picture is refused without
    // being decoded; always decoded to 4 channels.
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
    return port::images::DecodeWithStb(bytes, 4, width, height, rgba, reason);
}

void DeleteTexture(GLuint& texture, bool forget) {
    // forget: the context is gone, so the name is only zeroed without a GL call.
    if (texture && !forget) {
        render::ForgetDeletedTexture(texture);
        render::gl.DeleteTextures(1, &texture);
    }
    texture = 0;
}

}  // namespace

void ReleasePackTextures(bool forgetNames) {
    for (auto& [name, texture] : Packs().textures) DeleteTexture(texture.name, forgetNames);
    Packs().textures.clear();
    // The graph's copies of the texture names are cleared with the map.
    render::graph::ClearPackTextures();
}

void ReleaseColourTable(bool forgetNames) {
    DeleteTexture(Packs().colourTable, forgetNames);
    render::graph::SetColourTable(0);
}

void LoadPackTextures() {
    using render::gl;
    PackState& state = Packs();
    for (const PackSection& section : state.sections) {
        // A section named just "texture." (8 characters) is skipped.
        if (section.name.rfind("texture.", 0) != 0 || section.name.size() == 8) continue;
        const std::string name = section.name.substr(8);
        const std::string file = section.Get("file");
        const std::string path = PackFilePath(state.record, file);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // Watched even when unreadable, so adding or fixing the file reloads the pack.
        if (!path.empty()) Watch(path);
        if (path.empty() || !ReadPicture(path, width, height, rgba)) {
            PortLog("shaders: [%s] cannot read %s", section.name.c_str(), file.c_str());
            continue;
        }
        double mipmapsValue = 1;
        // A value that is not a number leaves mipmaps on.
        ParseFinite(section.Get("mipmaps", "1"), mipmapsValue);
        const bool mipmaps = mipmapsValue != 0;
        const bool clamp = LowerCase(section.Get("wrap", "repeat")) == "clamp";
        const bool nearest = LowerCase(section.Get("filter", "linear")) == "nearest";
        LoadedTexture texture{0, width, height};
        gl.GenTextures(1, &texture.name);
        render::BindTextureCached(0, texture.name);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // E.g. filter = nearest with mipmaps gives GL_NEAREST_MIPMAP_NEAREST; without mipmaps,
        // GL_NEAREST.
        const GLint minify = mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                                     : (nearest ? GL_NEAREST : GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        if (mipmaps) gl.GenerateMipmap(GL_TEXTURE_2D);
        else gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // A repeated name deletes the earlier texture first; a new entry is zero and deletes
        // nothing.
        DeleteTexture(state.textures[name].name, false);
        state.textures[name] = texture;
        render::graph::SetPackTexture(name, texture.name, width, height, false);
        PortLog("shaders: texture %s (%dx%d)", name.c_str(), width, height);
    }
}

void LoadColourTable() {
    using render::gl;
    PackState& state = Packs();
    ReleaseColourTable(false);
    if (SwitchOn("CORVUS_WRITE_NEUTRAL_LUT")) WriteNeutralTable(state.record.folder + "grade_neutral.png");
    const std::string path = state.record.folder + "grade.png";
    Watch(path);
    std::vector<uint8_t> bytes;
    // Watched before reading, so a grade.png added later reloads; a missing file is silent.
    if (!port::images::ReadGameFile(path, bytes)) return;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!ReadPicture(path, width, height, rgba)) {
        PortLog("shaders: cannot read %s", path.c_str());
        return;
    }
    // 256 stays if the query leaves the value unset.
    GLint max3D = 256;
    gl.GetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &max3D);
    const int n = height;
    // The height gives N and the width must be N*N: for N = 16 the picture is 256x16.
    if (n <= 1 || n > max3D || int64_t(n) * n != width) {
        PortLog("shaders: grade.png is %dx%d; a LUT is N*N x N", width, height);
        return;
    }
    // Block b of the picture is the blue slice b of the table.
    std::vector<uint8_t> table(size_t(n) * n * n * 4);
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Pixel r of row g in block b sits at column b*n+r: for n = 16, b = 2, g = 1, r =
                // 3 that is column 35 of row 1.
                const uint8_t* from = &rgba[(size_t(g) * width + size_t(b) * n + r) * 4];
                uint8_t* to = &table[((size_t(b) * n + g) * n + r) * 4];
                for (int c = 0; c < 4; ++c) to[c] = from[c];
            }
    gl.GenTextures(1, &state.colourTable);
    gl.ActiveTexture(GL_TEXTURE0);
    // Bound directly on unit 0 for the 3D target, then unbound after upload.
    gl.BindTexture(GL_TEXTURE_3D, state.colourTable);
    gl.TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, n, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.BindTexture(GL_TEXTURE_3D, 0);
    render::graph::SetColourTable(state.colourTable);
    PortLog("shaders: colour LUT grade.png (%d)", n);
}

}  // namespace packs
