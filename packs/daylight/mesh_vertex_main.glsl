// Trees sway in the wind in the render graph's scene passes (their depth
// programs move them the same way); elsewhere the original look's vertex.
// u_sway comes from the tree material of pipeline.ini.
uniform float u_sway;
uniform float u_time;
void main() {
    vec3 local = a_position;
    if (f_skyAmbient.w > 0.5 && u_sway > 0.0) {
        float height = max(local.y, 0.0);
        float phase = dot(World()[3].xyz, vec3(0.07, 0.0, 0.05));
        float bend = sin(u_time * 1.3 + phase) * 0.5 + 0.5;
        local.xz += vec2(0.8, 0.6) * (u_sway * OPTION_SWAY * 0.02 * height * height * bend);
    }
    DefaultVertexAt(local);
}
