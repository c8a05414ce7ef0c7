#version 100
// Province: a province's fill on the map, drawn over the ground with the map mode's alpha.
//   width  = _StripeWidth rounded to a power of two of sixteenths of a unit (the map's width is a whole
//            number of stripes then, so that the stripes run on across the east-west seam)
//   stripe = 1 on every other diagonal band of that width in the world's x + z, else 0
//   fill   = mix(_Color.rgb, _StripeColor.rgb, stripe × _StripeColor.a)   (no stripe: alpha 0)
//   rgb    = fill × (1 + _Glow × _GlowWidth)                               (the selection's lift)
//   colour = (rgb, _Color.a), blended source alpha over one minus source alpha
// A centre pixel without stripe thus shows _Color.rgb × (1 + _Glow × _GlowWidth) × _Color.a over the
// background × (1 − _Color.a). The map feeds _StripeWidth in step with the camera's distance, so that the
// stripes keep about one width on screen at every zoom.
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_ObjectToWorld;
uniform highp float _StripeWidth;
varying highp float vBand;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    highp vec4 world = vanto_ObjectToWorld * in_POSITION0;
    highp float width = exp2(floor(log2(max(_StripeWidth, 0.015625) * 16.0) + 0.5)) / 16.0;
    vBand = (world.x + world.z) / (2.0 * width);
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
