#version 100
// Gradient sky on the sky sphere, lit by the main light. With d = normalize(direction) (the first texture
// coordinate) and h = d.y: base = mix(_HorizonColor, _SkyColor, h) for h ≥ 0, mix(_HorizonColor, _GroundColor, -h)
// below; colour.rgb = base.rgb + _LightColor0.rgb where d · _WorldSpaceLightPos0.xyz ≥ _SunCosine (the sun's disc),
// alpha 1; position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 vDirection;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vDirection = in_TEXCOORD0.xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _SkyColor;
uniform lowp vec4 _HorizonColor;
uniform lowp vec4 _GroundColor;
uniform highp float _SunCosine;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying highp vec3 vDirection;
void main()
{
    highp vec3 d = normalize(vDirection);
    lowp vec3 base = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, d.y) : mix(_HorizonColor.rgb, _GroundColor.rgb, -d.y);
    lowp float sun = dot(d, _WorldSpaceLightPos0.xyz) >= _SunCosine ? 1.0 : 0.0;
    gl_FragColor = vec4(base + _LightColor0.rgb * sun, 1.0);
}
#endif
