#version 330 core
// The sky tables of the modern look. With uLight 0 this draws the 256 x 128
// sky picture: across, the azimuth measured from the sun's (0 towards it),
// up, the sine of the height (-1 at the bottom row, 1 at the top). With
// uLight 1 it draws six colours in a row: the key light, the sky's
// ambient, the ground's, the sun's disc, the moon's, and the clouds' light.
// Everything is linear, scaled by the light scale and the exposure.
in vec2 v_tex;
out vec4 fragColor;
uniform vec3 uSun;
uniform vec3 uMoon;
uniform float uMoonPhase;
uniform float uHaze;
uniform float uCloudCover;
uniform vec3 uScales;  // light scale, ambient scale, exposure
uniform float uLight;

const float kPi = 3.14159265;

float Day() { return smoothstep(-0.12, 0.1, uSun.y); }

// How much of a full moon's light: none at new moon (phase 0), all at 0.5.
float MoonLight() { return 0.5 - 0.5 * cos(uMoonPhase * 2.0 * kPi); }

vec3 SunColour() {
    vec3 low = vec3(1.0, 0.42, 0.16), high = vec3(1.0, 0.95, 0.88);
    return mix(low, high, smoothstep(0.0, 0.45, uSun.y)) * smoothstep(-0.02, 0.06, uSun.y) * 1.6;
}

vec3 MoonColour() { return vec3(0.12, 0.14, 0.2) * MoonLight() * smoothstep(-0.02, 0.1, uMoon.y); }

vec3 SkyColour(vec3 dir) {
    float day = Day();
    float up = max(dir.y, 0.0);
    float towardsHorizon = pow(1.0 - up, 3.0);
    vec3 zenith = mix(vec3(0.003, 0.005, 0.014), vec3(0.12, 0.28, 0.75), day);
    vec3 horizon = mix(vec3(0.01, 0.014, 0.03), vec3(0.62, 0.74, 0.92), day);
    vec3 colour = mix(zenith, horizon, towardsHorizon);
    // Haze and cloud cover grey the sky towards its horizon.
    colour = mix(colour, horizon * vec3(0.9, 0.9, 0.92), clamp(uHaze * towardsHorizon + uCloudCover * 0.25, 0.0, 1.0));
    float towardsSun = max(dot(dir, normalize(uSun)), 0.0);
    // Dusk: a warm band round the low sun, fading as it sets.
    float dusk = smoothstep(-0.18, 0.0, uSun.y) * (1.0 - smoothstep(0.05, 0.4, uSun.y));
    colour += vec3(1.0, 0.38, 0.12) * dusk * (pow(towardsSun, 3.0) * 0.9 + towardsHorizon * 0.25);
    colour += vec3(1.0, 0.9, 0.7) * pow(towardsSun, 48.0) * 0.6 * day;
    colour += vec3(0.05, 0.06, 0.09) * pow(max(dot(dir, normalize(uMoon)), 0.0), 16.0) * MoonLight() * (1.0 - day);
    if (dir.y < 0.0) colour *= 0.55;
    return colour;
}

void main() {
    float scale = uScales.x * exp2(uScales.z);
    if (uLight < 0.5) {
        float sunAzimuth = atan(uSun.z, uSun.x);
        float azimuth = v_tex.x * 2.0 * kPi + sunAzimuth;
        float height = v_tex.y * 2.0 - 1.0;
        float across = sqrt(max(1.0 - height * height, 0.0));
        vec3 dir = vec3(cos(azimuth) * across, height, sin(azimuth) * across);
        fragColor = vec4(SkyColour(dir) * scale, 1.0);
        return;
    }
    int index = int(gl_FragCoord.x);
    vec3 light = uSun.y > -0.02 ? SunColour() : MoonColour();
    vec3 skyAmbient = SkyColour(vec3(0.0, 1.0, 0.0)) * 2.0 * uScales.y;
    vec3 groundAmbient = SkyColour(normalize(vec3(1.0, 0.05, 0.0))) * 0.4 * uScales.y;
    vec3 colours[6] = vec3[6](light, skyAmbient, groundAmbient, SunColour(), MoonColour(),
                              mix(skyAmbient, light, 0.6) + vec3(0.02));
    fragColor = vec4(colours[clamp(index, 0, 5)] * scale, 1.0);
}
