// The scene's surfaces. Outside the render graph's scene passes
// (f_skyAmbient.w is 0 there) this is the original look, unchanged; inside
// them the picture is linear HDR: warm sunlight on the faces that turn to
// the sun, and the ambient occlusion of the frame.
void main() {
    vec4 color = DefaultFragment();
    if (f_skyAmbient.w > 0.5) {
        vec3 normal = normalize(v_normal);
        float facing = length(v_normal) > 0.0 ? max(dot(normal, -normalize(f_lightDir.xyz)), 0.0) : 0.5;
        vec3 sun = vec3(1.0, 0.88, 0.7) * (0.15 + 0.35 * facing);
        color.rgb *= vec3(0.68, 0.72, 0.8) + sun;
        if (f_misc.x > 0.0) {
            float ao = texture(u_aoMap, gl_FragCoord.xy * f_viewport.zw).r;
            color.rgb *= mix(1.0, ao, clamp(f_misc.x, 0.0, 1.0));
        }
    }
    fragColor = color;
}
