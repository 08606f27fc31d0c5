#version 300 es
// The front shows texture unit 0, the back (after a half-turn) texture unit 1.
precision mediump float;
in vec4 v_color;
in vec2 v_texCoord;
in vec2 v_texCoord1;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
out vec4 fragColor;
void main() {
    vec4 c = gl_FrontFacing ? texture(u_texture, v_texCoord) : texture(u_texture1, v_texCoord1);
    fragColor = c * v_color;
}
