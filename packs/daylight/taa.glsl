#version 330 core
// Temporal anti-aliasing of the HDR scene: last frame's picture, moved by
// the motion the depth pre-pass wrote, is clamped to this pixel's
// neighbourhood and blended in; then a little sharpening as the "sharpen"
// option says.
uniform sampler2D u_current;
uniform sampler2D u_history;
uniform float u_history_on;
uniform sampler2D u_motion;
uniform float u_motion_on;
uniform vec2 u_texel;
uniform float u_historyValid;
in vec2 v_tex;
out vec4 fragColor;
void main() {
    vec3 current = texture(u_current, v_tex).rgb;
    vec3 low = current, high = current, sum = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec3 c = texture(u_current, v_tex + vec2(x, y) * u_texel).rgb;
            low = min(low, c);
            high = max(high, c);
            sum += c;
        }
    vec3 result = current;
    if (u_history_on > 0.5 && u_historyValid > 0.5) {
        vec2 motion = u_motion_on > 0.5 ? texture(u_motion, v_tex).rg : vec2(0.0);
        vec3 history = clamp(texture(u_history, v_tex + motion).rgb, low, high);
        result = mix(current, history, 0.85);
    }
    float sharpen = float(OPTION_SHARPEN_I) * 0.15;
    result += (result - (sum - current) / 8.0) * sharpen;
    fragColor = vec4(max(result, vec3(0.0)), 1.0);
}
