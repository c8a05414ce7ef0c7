#version 100
// GUI text, clipped: colour = (vertex colour.rgb × _Color.rgb, texture(_MainTex, uv).a × vertex colour.a ×
// _Color.a × texture(_GUIClipTexture, clip).a) with clip = (vanto_GUIClipTextureMatrix × modelview × vertex).xy;
// blended with source alpha over one minus source alpha, no depth test or write, no culling; position = MVP ×
// vertex. The glyph texture holds coverage in alpha; _GUIClipTexture is global.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute lowp vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 vanto_GUIClipTextureMatrix;
uniform highp vec4 _MainTex_ST;
varying lowp vec4 vColor;
varying highp vec2 vUV;
varying highp vec2 vClipUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vClipUV = (vanto_GUIClipTextureMatrix * (glstate_matrix_modelview0 * in_POSITION0)).xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _GUIClipTexture;
uniform lowp vec4 _Color;
varying lowp vec4 vColor;
varying highp vec2 vUV;
varying highp vec2 vClipUV;
void main()
{
    lowp vec4 tinted = vColor * _Color;
    lowp float coverage = texture2D(_MainTex, vUV).a * texture2D(_GUIClipTexture, vClipUV).a;
    gl_FragColor = vec4(tinted.rgb, coverage * tinted.a);
}
#endif
