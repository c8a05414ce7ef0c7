#version 100
// Cube blur: with d the face direction of the quad's corners scaled so that its largest component is ±1, and
// s = _Texel × _Scale × _Radius / 3, colour = the mean of the 27 samples textureLod(_MainTex, d × 1.0001 + (i, j, k) × s,
// _Level) for i, j, k in {−1, 0, 1} (offsets along the face's own axis change no direction, so the taps spread over
// a 3 × 3 neighbourhood of texels of size s around d, reaching into the next faces at the edges). The 1.0001 keeps
// every tap off the cube's corners and centre, where no face (or every face) is the major one and the direction or
// its footprint is left to the device.
// No blending, depth always passes and is not written. Position = MVP × vertex.
// ES 2: the same with textureCubeLodEXT where GL_EXT_shader_texture_lod exists. Without it each tap t is biased by
// log2(max(|t.x|, |t.y|, |t.z|)) - 1 from the level its footprint selects: the face quad's own footprint selects the
// mip m being drawn (for a source of the target's size) at a major component of 1, and a tap whose offset changes
// that component by a factor c spans 1 / c as many texels, so every tap reads mip m - 1 = _Level as the convolution
// asks. There d is the interpolated direction itself, whose major component is already ±1 on the face: dividing by
// it would bend the footprint of a 1 × 1 mip, whose neighbouring pixels lie off the face.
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
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
varying highp vec3 vDir;
void main()
{
    highp vec3 d = vDir;
    highp float s = _Texel * _Scale * _Radius / 3.0;
    highp vec4 sum = vec4(0.0);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k)
            {
                highp vec3 t = d * 1.0001 + vec3(float(i), float(j), float(k)) * s;
                highp float major = max(max(abs(t.x), abs(t.y)), abs(t.z));
                sum += CUBE_LOD(_MainTex, t, _Level, log2(major) - 1.0);
            }
    gl_FragColor = sum / 27.0;
}
#endif
#version 300 es
// CubeBlur, ES 3: as above, sampling the mip with textureLod.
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
uniform highp float _Texel;
uniform highp float _Scale;
uniform highp float _Radius;
in highp vec3 vDir;
out lowp vec4 fragColor;
void main()
{
    highp vec3 d = vDir / max(max(abs(vDir.x), abs(vDir.y)), abs(vDir.z));
    highp float s = _Texel * _Scale * _Radius / 3.0;
    highp vec4 sum = vec4(0.0);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k)
                sum += textureLod(_MainTex, d * 1.0001 + vec3(float(i), float(j), float(k)) * s, _Level);
    fragColor = sum / 27.0;
}
#endif
