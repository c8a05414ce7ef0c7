#version 100
// Depth-texture copy: colour = the red channel of texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) in all
// four channels, the stored depth as the texture's filter mode samples it (nearest or bilinear); no blending,
// depth always passes and is not written, no culling; position = MVP × vertex.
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
uniform highp sampler2D _MainTex;
varying highp vec2 vUV;
void main() { gl_FragColor = vec4(texture2D(_MainTex, vUV).r); }
#endif
