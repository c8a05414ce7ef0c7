#version 100
// Cube blend: colour = mix(textureLod(_TexB, d, _Level), textureLod(_TexA, d, _Level), _value), that is
// A × _value + B × (1 − _value), d the face direction of the quad's corners; with A = B and _value 1 a copy.
// No blending, depth always passes and is not written. Position = MVP × vertex.
// ES 2: the same with textureCubeLodEXT where GL_EXT_shader_texture_lod exists; without it each sample takes the mip
// the face quad's footprint selects, which is _Level for the blend of cubes of the destination's size.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 vDir;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vDir = in_TEXCOORD0.xyz;
}
#endif
#ifdef FRAGMENT
#ifdef GL_EXT_shader_texture_lod
#extension GL_EXT_shader_texture_lod : enable
#define CUBE_LOD(tex, dir, level, bias) textureCubeLodEXT(tex, dir, level)
#else
#define CUBE_LOD(tex, dir, level, bias) textureCube(tex, dir, bias)
#endif
uniform lowp samplerCube _TexA;
uniform lowp samplerCube _TexB;
uniform highp float _value;
uniform highp float _Level;
varying highp vec3 vDir;
void main()
{
    gl_FragColor = mix(CUBE_LOD(_TexB, vDir, _Level, 0.0), CUBE_LOD(_TexA, vDir, _Level, 0.0), _value);
}
#endif
#version 300 es
// CubeBlend, ES 3: as above, sampling the mip with textureLod.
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
