#version 100
// Texture copy: colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw), the source texel as the
// texture's own filter mode samples it (nearest or bilinear); no blending, depth always passes and is not
// written, no culling; position = MVP × vertex.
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
varying highp vec2 vUV;
void main() { gl_FragColor = texture2D(_MainTex, vUV); }
#endif
