#version 330 core
// A 4 x 4 box over the occlusion: the random rotation of the samples
// repeats every few pixels, and this evens it out.
uniform sampler2D u_ao;
uniform vec2 u_texel;
in vec2 v_tex;
out vec4 fragColor;
void main() {
    float sum = 0.0;
    for (int y = -2; y < 2; ++y)
        for (int x = -2; x < 2; ++x) sum += texture(u_ao, v_tex + (vec2(x, y) + 0.5) * u_texel).r;
    fragColor = vec4(sum / 16.0);
}
