#version 100
// Province: a province's fill on the map, drawn over the ground with the map mode's alpha.
//   stripe = 1 on every other diagonal band of width 0.25 in the mesh's own x + z, else 0
//   fill   = mix(_Color.rgb, _StripeColor.rgb, stripe × _StripeColor.a)   (no stripe: alpha 0)
//   rgb    = fill × (1 + _Glow × _GlowWidth)                               (the selection's lift)
//   colour = (rgb, _Color.a), blended source alpha over one minus source alpha
// A centre pixel without stripe thus shows _Color.rgb × (1 + _Glow × _GlowWidth) × _Color.a over the
// background × (1 − _Color.a).
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
varying highp float vBand;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vBand = (in_POSITION0.x + in_POSITION0.z) * 2.0;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform lowp vec4 _StripeColor;
uniform mediump float _Glow;
uniform mediump float _GlowWidth;
varying highp float vBand;
void main()
{
    lowp float stripe = step(0.5, fract(vBand));
    lowp vec3 fill = mix(_Color.rgb, _StripeColor.rgb, stripe * _StripeColor.a);
    gl_FragColor = vec4(fill * (1.0 + _Glow * _GlowWidth), _Color.a);
}
#endif
