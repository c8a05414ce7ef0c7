#version 100
// Map/SpriteMesh: the shader of the map's sprite meshes (filled sprite quads, nine-slice backplates).
//   Properties set per object through property blocks: _MainTex, the sprite's atlas texture, and _Color,
//   the tint (white by default).
//   colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color.
//   Blended source alpha over one minus source alpha; depth compare less-or-equal, no depth write, no culling
//   (a panel seen from behind still shows).
// position = MVP × vertex.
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
void main()
{
    gl_FragColor = texture2D(_MainTex, vUV) * _Color;
}
#endif
