#version 330 core
// What glows: the part of the HDR picture above a soft threshold.
uniform sampler2D u_hdr;
in vec2 v_tex;
out vec4 fragColor;
void main() {
    vec3 color = texture(u_hdr, v_tex).rgb;
    float brightness = max(color.r, max(color.g, color.b));
    float keep = smoothstep(0.9, 1.4, brightness);
    fragColor = vec4(color * keep, 1.0);
}
