// Film grain over the finished picture (a screen-stage post effect).
uniform float u_amount;
void main() {
    vec3 color = texture(u_color, v_tex).rgb;
    float noise = fract(sin(dot(v_tex * u_resolution + u_time * 61.0, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(color + (noise - 0.5) * u_amount, 1.0);
}
