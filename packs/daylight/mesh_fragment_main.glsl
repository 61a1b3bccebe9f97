// The scene's surfaces. Outside the render graph's scene passes
// (f_skyAmbient.w is 0 there) this is the original look, unchanged; inside
// them the picture is linear HDR: the key light (the sun by day, the moon by
// night; f_lightDir points towards it) on the faces that turn to it, cut by
// the shadow maps, over a sky ambient that darkens with the light, and the
// ambient occlusion of the frame.
SHADOW
void main() {
    vec4 color = DefaultFragment();
    if (f_skyAmbient.w > 0.5) {
        vec3 normal = length(v_normal) > 0.0 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
        vec3 toLight = normalize(f_lightDir.xyz);
        float facing = length(v_normal) > 0.0 ? max(dot(normal, toLight), 0.0) : 0.5;
        float height = clamp(toLight.y * 4.0, 0.0, 1.0);
        float lit = facing * Shadow(v_worldPos, normal) * height;
        // Moonlight is cold and weak; daylight warm.
        vec3 key = f_lightDir.w > 0.5 ? vec3(0.08, 0.1, 0.16) : vec3(1.0, 0.88, 0.7);
        vec3 ambient = mix(vec3(0.05, 0.06, 0.09), vec3(0.5, 0.54, 0.62), clamp(f_sunDir.y * 3.0 + 0.3, 0.0, 1.0));
        color.rgb *= ambient + key * (0.2 + 0.8 * lit);
        if (f_misc.x > 0.0) {
            float ao = texture(u_aoMap, gl_FragCoord.xy * f_viewport.zw).r;
            color.rgb *= mix(1.0, ao, clamp(f_misc.x, 0.0, 1.0));
        }
    }
    fragColor = color;
}
