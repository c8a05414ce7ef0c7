#version 100
// Sprites/Default: the shader of sprite renderers.
//   texel  = texture(_MainTex, uv); with the keyword ETC1_EXTERNAL_ALPHA its alpha is the red channel of
//            _AlphaTex at the same uv (sprites whose alpha lives in a texture of its own).
//   colour = texel × vertex colour × _Color; the vertex colour is the renderer's tint.
//   Blended source alpha over one minus source alpha; depth compare less-or-equal, no depth write, no culling
//   (a mirrored sprite shows its back).
// position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute mediump vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0 * _Color;
    vUV = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
#ifdef ETC1_EXTERNAL_ALPHA
uniform lowp sampler2D _AlphaTex;
#endif
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    mediump vec4 texel = texture2D(_MainTex, vUV);
#ifdef ETC1_EXTERNAL_ALPHA
    texel.a = texture2D(_AlphaTex, vUV).r;
#endif
    gl_FragColor = texel * vColor;
}
#endif
