#version 330 core
// One direction of a 9-tap Gaussian (u_dir: 1, 0 or 0, 1).
uniform sampler2D u_src;
uniform vec2 u_dir;
uniform vec2 u_resolution;
in vec2 v_tex;
out vec4 fragColor;
void main() {
    const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec2 step = u_dir * 1.5 / u_resolution;
    vec3 sum = texture(u_src, v_tex).rgb * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(u_src, v_tex + step * float(i)).rgb * kWeights[i];
        sum += texture(u_src, v_tex - step * float(i)).rgb * kWeights[i];
    }
    fragColor = vec4(sum, 1.0);
}
