#version 100
// Font: colour = (vertex colour.rgb × _Color.rgb, texture(_MainTex, uv).a × vertex colour.a × _Color.a), blended
// with source alpha over one minus source alpha; position = MVP × vertex. The glyph texture holds coverage in alpha.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute lowp vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying lowp vec4 vColor;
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
uniform lowp vec4 _Color;
varying lowp vec4 vColor;
varying highp vec2 vUV;
void main()
{
    lowp vec4 tinted = vColor * _Color;
    gl_FragColor = vec4(tinted.rgb, texture2D(_MainTex, vUV).a * tinted.a);
}
#endif
