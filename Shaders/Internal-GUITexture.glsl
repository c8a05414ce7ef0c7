#version 100
// GUI texture: colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × vertex colour × 2, so the
// default vertex colour 0.5 shows the texture as it is; blended with source alpha over one minus source alpha,
// no depth test or write, no culling; position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute mediump vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main() { gl_FragColor = texture2D(_MainTex, vUV) * vColor * 2.0; }
#endif
