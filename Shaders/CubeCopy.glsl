#version 100
// Cube face copy: colour = textureLod(_MainTex, d, _Level), d the face direction the quad's corners carry in
// their texture coordinate (interpolated, not normalised); no blending, depth always passes and is not written.
// Position = MVP × vertex.
// ES 2: the same with textureCubeLodEXT where GL_EXT_shader_texture_lod exists. Without it the sample is biased by
// _Level - _TargetLevel from the level the face quad's own footprint selects, which is _TargetLevel (the mip being
// drawn) for a source of the target's size, as every copy of the convolution and the probes has: so the sample
// reaches _Level, the finish step's fractional roughness levels included.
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
uniform lowp samplerCube _MainTex;
uniform highp float _Level;
uniform highp float _TargetLevel;
varying highp vec3 vDir;
void main() { gl_FragColor = CUBE_LOD(_MainTex, vDir, _Level, _Level - _TargetLevel); }
#endif
#version 300 es
// CubeCopy, ES 3: as above, sampling the mip with textureLod.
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
uniform lowp samplerCube _MainTex;
uniform highp float _Level;
in highp vec3 vDir;
out lowp vec4 fragColor;
void main() { fragColor = textureLod(_MainTex, vDir, _Level); }
#endif
