#version 330 core
// The modern look's sky, drawn at once behind the scene: the sky table in
// the view's direction, the sun's and moon's discs, and a cloud layer at the
// frame's cloud heights that the lightning lights from inside.
FRAME
in vec2 v_tex;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSun;
uniform vec3 uMoon;
uniform float uTime;
uniform vec4 uLightning;  // this frame's flash: position, intensity

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

float Clouds(vec2 p) {
    float sum = 0.0, amplitude = 0.5;
    for (int i = 0; i < 5; ++i) {
        sum += Noise(p) * amplitude;
        p = p * 2.03 + vec2(1.7, 9.2);
        amplitude *= 0.5;
    }
    return sum;
}

void main() {
    vec2 clip = v_tex * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(clip, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(clip, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float azimuth = atan(dir.z, dir.x) - atan(uSun.z, uSun.x);
    vec3 colour = texture(u_skyLut, vec2(fract(azimuth / 6.2831853), dir.y * 0.5 + 0.5)).rgb;
    colour += f_sunColor.rgb * smoothstep(0.9995, 0.9998, dot(dir, normalize(uSun))) * 20.0;
    colour += f_moonColor.rgb * smoothstep(0.9993, 0.9996, dot(dir, normalize(uMoon))) * 8.0;
    if (f_cloudLayer.w > 0.5 && dir.y > 0.01) {
        float distance = (f_cloudLayer.y - f_cameraPos.y) / dir.y;
        if (distance > 0.0) {
            vec3 hit = f_cameraPos.xyz + dir * distance;
            vec2 at = hit.xz / (900.0 * f_cloudShape.y) + f_wind.xy * (uTime * 0.004 * f_wind.z);
            float cover = f_cloudLayer.x;
            float amount = smoothstep(1.0 - cover, 1.0 - cover + 0.3, Clouds(at) + cover * 0.35);
            amount *= clamp(f_cloudShape.x, 0.0, 1.0) * smoothstep(0.01, 0.12, dir.y);
            vec3 lit = f_clip.yzw;
            float flash = uLightning.w * exp(-length(hit - uLightning.xyz) / 1800.0);
            lit += vec3(0.75, 0.8, 1.0) * flash * 3.0;
            colour = mix(colour, lit, amount);
        }
    }
    fragColor = vec4(colour, 1.0);
}
