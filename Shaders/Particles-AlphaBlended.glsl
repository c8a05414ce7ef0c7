#version 100
// Particles/Alpha Blended: the shader of particle renderers' billboards.
//   colour = texture(_MainTex, uv) × vertex colour × _TintColor; the vertex colour is the particle's colour.
//   Blended source alpha over one minus source alpha; depth compare less-or-equal, no depth write, no culling
//   (billboards may face either way).
// position = MVP × vertex; the particle vertices are in world space and drawn under the identity.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute mediump vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _TintColor;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0 * _TintColor;
    vUV = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_FragColor = texture2D(_MainTex, vUV) * vColor;
}
#endif
