#version 100
// Unlit: colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color; position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 vUV;
void main() { gl_FragColor = texture2D(_MainTex, vUV) * _Color; }
#endif
