#version 300 es
// Two-faced card quad: one texture coordinate per side.
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_texCoord;
layout(location = 3) in vec2 a_texCoord1;
uniform mat4 u_MVPMatrix;
out vec4 v_color;
out vec2 v_texCoord;
out vec2 v_texCoord1;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_texCoord1 = a_texCoord1;
}
