// The SHADOW snippet: how much of the key light reaches a point, from the
// modern look's cascades (a 2 x 2 atlas of depth tiles, one tile with a
// single cascade) and its far map beyond them. f_shadowParams: fade start,
// fade end, 1 / map size, maps drawn.
float ShadowTap(vec3 coord) { return texture(u_shadowMap, coord); }

float CascadeShadow(int index, vec3 worldPos, vec3 normal, bool atlas) {
    vec3 pushed = worldPos + normal * f_cascadeTexel[index] * 1.5;
    vec4 at = f_shadowMatrix[index] * vec4(pushed, 1.0);
    vec3 coord = at.xyz / at.w;
    if (any(lessThan(coord.xy, vec2(0.0))) || any(greaterThan(coord.xy, vec2(1.0))) || coord.z > 1.0) return 1.0;
    float texel = f_shadowParams.z;
    vec2 origin = vec2(0.0);
    float scale = 1.0;
    if (atlas) {
        scale = 0.5;
        origin = vec2(float(index % 2), float(index / 2)) * 0.5;
    }
    // Four taps half a texel apart, kept inside the tile.
    vec2 lo = origin + vec2(texel), hi = origin + vec2(scale) - vec2(texel);
    vec2 uv = origin + coord.xy * scale;
    float sum = 0.0;
    sum += ShadowTap(vec3(clamp(uv + vec2(-0.5, -0.5) * texel, lo, hi), coord.z));
    sum += ShadowTap(vec3(clamp(uv + vec2(0.5, -0.5) * texel, lo, hi), coord.z));
    sum += ShadowTap(vec3(clamp(uv + vec2(-0.5, 0.5) * texel, lo, hi), coord.z));
    sum += ShadowTap(vec3(clamp(uv + vec2(0.5, 0.5) * texel, lo, hi), coord.z));
    return sum * 0.25;
}

float Shadow(vec3 worldPos, vec3 normal) {
    if (f_shadowParams.w < 0.5) return 1.0;
    float along = dot(worldPos - f_cameraPos.xyz, f_cameraForward.xyz);
    if (along >= f_shadowParams.y) return 1.0;
    bool atlas = f_cascadeEnd.y < 1.0e8;
    int index = 3;
    if (along < f_cascadeEnd.x) index = 0;
    else if (along < f_cascadeEnd.y) index = 1;
    else if (along < f_cascadeEnd.z) index = 2;
    float lit = CascadeShadow(index, worldPos, normal, atlas);
    float fade = clamp((along - f_shadowParams.x) / max(f_shadowParams.y - f_shadowParams.x, 1.0), 0.0, 1.0);
    return mix(lit, 1.0, fade);
}
