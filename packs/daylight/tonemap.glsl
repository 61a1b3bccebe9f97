#version 330 core
// HDR to the screen: exposure, bloom, the tone map the settings name (0 none,
// 1 ACES, 2 AgX), contrast, saturation, warmth, the colour grade through
// the pack's table, a vignette, and the red edge of a hit or of damage.
uniform sampler2D u_hdr;
uniform sampler2D u_bloom;
uniform float u_bloom_on;
uniform sampler3D u_lut;
uniform float u_lut_on;
uniform float u_tonemap;
uniform float u_exposure;
uniform float u_bloomStrength;
uniform float u_grade;
uniform vec4 u_look;  // contrast, saturation, warmth, vignette
uniform vec2 u_hurt;  // hit, damage
in vec2 v_tex;
out vec4 fragColor;

vec3 Aces(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

// A compact AgX: a log encoding, a sigmoid, and back.
vec3 Agx(vec3 x) {
    const mat3 inset = mat3(0.842, 0.0423, 0.0424, 0.0784, 0.878, 0.0784, 0.0792, 0.0792, 0.879);
    const mat3 outset = mat3(1.196, -0.0529, -0.0530, -0.0980, 1.152, -0.0980, -0.0990, -0.0990, 1.151);
    x = inset * max(x, vec3(1e-10));
    x = clamp((log2(x) + 12.47) / 16.5, 0.0, 1.0);
    vec3 x2 = x * x;
    vec3 x4 = x2 * x2;
    x = 15.5 * x4 * x2 - 40.14 * x4 * x + 31.96 * x4 - 6.868 * x2 * x + 0.4298 * x2 + 0.1191 * x - 0.00232;
    return clamp(outset * pow(max(x, vec3(0.0)), vec3(2.2)), 0.0, 1.0);
}

void main() {
    vec3 color = texture(u_hdr, v_tex).rgb * exp2(u_exposure);
    color += texture(u_bloom, v_tex).rgb * u_bloomStrength * 12.0 * u_bloom_on;
    int tonemap = int(u_tonemap + 0.5);
    if (tonemap == 1) color = Aces(color * 1.1);
    else if (tonemap == 2) color = Agx(color * 1.1);
    else color = clamp(color, 0.0, 1.0);

    float luma = dot(color, vec3(0.2126, 0.7152, 0.0722));
    color = mix(vec3(luma), color, u_look.y);
    color = clamp((color - 0.18) * u_look.x + 0.18, 0.0, 1.0);
    color *= vec3(1.0 + 0.08 * u_look.z, 1.0 + 0.01 * u_look.z, 1.0 - 0.1 * u_look.z);

    vec3 display = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
    if (u_lut_on > 0.5 && u_grade > 0.0) {
        float size = float(textureSize(u_lut, 0).x);
        vec3 at = display * ((size - 1.0) / size) + 0.5 / size;
        display = mix(display, texture(u_lut, at).rgb, clamp(u_grade, 0.0, 1.0));
    }
    vec2 centre = v_tex - 0.5;
    float edge = dot(centre, centre) * 2.0;
    display *= 1.0 - u_look.w * edge;
    float hurt = max(u_hurt.x, u_hurt.y);
    display = mix(display, vec3(0.6, 0.0, 0.0), clamp(hurt * smoothstep(0.15, 0.5, edge), 0.0, 0.85));
    fragColor = vec4(clamp(display, 0.0, 1.0), 1.0);
}
