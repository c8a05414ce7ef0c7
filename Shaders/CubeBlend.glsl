#version 300 es
// Cube blend: colour = mix(textureLod(_TexB, d, _Level), textureLod(_TexA, d, _Level), _value), that is
// A × _value + B × (1 − _value), d the face direction of the quad's corners; with A = B and _value 1 a copy.
// No blending, depth always passes and is not written. Position = MVP × vertex.
#ifdef VERTEX
in vec4 in_POSITION0;
in vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 vDir;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vDir = in_TEXCOORD0.xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp samplerCube _TexA;
uniform lowp samplerCube _TexB;
uniform highp float _value;
uniform highp float _Level;
in highp vec3 vDir;
out lowp vec4 fragColor;
void main() { fragColor = mix(textureLod(_TexB, vDir, _Level), textureLod(_TexA, vDir, _Level), _value); }
#endif
