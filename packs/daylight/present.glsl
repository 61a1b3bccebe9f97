#version 330 core
// The finished picture into the camera's raster.
uniform sampler2D u_src;
in vec2 v_tex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(u_src, v_tex).rgb, 1.0); }
