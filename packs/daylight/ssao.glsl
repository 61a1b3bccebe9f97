#version 330 core
// Ambient occlusion from the depth pre-pass. For each pair of opposite
// samples round the pixel, the reciprocal of the view distance (which is
// affine across a flat surface) is compared with the pixel's own: on a
// plane the pair averages to the pixel's value, in an inner corner both
// neighbours come nearer and the pixel is occluded. Large jumps in depth
// (an object's silhouette against the sky) are ignored.
uniform sampler2D u_sceneDepth;
uniform mat4 u_invProj;
uniform mat4 u_proj;
uniform vec2 u_resolution;
uniform float u_radius;
uniform float u_strength;
in vec2 v_tex;
out vec4 fragColor;

float Distance(vec2 uv) {
    float depth = texture(u_sceneDepth, uv).r;
    vec4 view = u_invProj * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return max(-view.z / view.w, 1e-4);
}

void main() {
    float depth = texture(u_sceneDepth, v_tex).r;
    if (depth >= 1.0) {
        fragColor = vec4(1.0);
        return;
    }
    float distance = Distance(v_tex);
    float inverse = 1.0 / distance;
    float pixels = clamp(u_radius * u_proj[1][1] * 0.5 * u_resolution.y / distance, 2.0, 48.0);
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 3.14159;
    float occlusion = 0.0;
    const int kPairs = 6;
    for (int i = 0; i < kPairs; ++i) {
        float a = angle + float(i) * 3.14159 / float(kPairs);
        float reach = pixels * (0.5 + 0.5 * float(i % 3) / 2.0);
        vec2 offset = vec2(cos(a), sin(a)) * reach / u_resolution;
        float near1 = 1.0 / Distance(v_tex + offset);
        float near2 = 1.0 / Distance(v_tex - offset);
        float crease = ((near1 + near2) * 0.5 - inverse) / inverse;
        float jump = max(abs(near1 - inverse), abs(near2 - inverse)) / inverse;
        occlusion += smoothstep(0.002, 0.04, crease) * (1.0 - smoothstep(0.3, 0.8, jump));
    }
    float ao = 1.0 - occlusion / float(kPairs) * clamp(u_strength, 0.0, 2.0) * 0.6;
    fragColor = vec4(clamp(ao, 0.0, 1.0));
}
