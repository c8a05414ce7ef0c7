#version 100
// Terrain details, one text for the three detail modes; the vertices are in the terrain's space (the draw's matrix
// moves them to the world) and _CameraPosition.xyz is the camera in that space, its w 1 / D² (D the detail
// distance).
//   DETAIL_BILLBOARD  grass quads whose four vertices sit at the object's foot: each corner moves by
//                     _CameraRight.xyz × TANGENT.x + _CameraUp.xyz × TANGENT.y, so the quad faces the camera.
//   DETAIL_WAVING     waving grass (and the billboards): the vertex moves along x and z by
//                     sin(_WaveAndDistance.x × 6.2832 + (x + z) × 0.25) × _WaveAndDistance.z × 0.05 × colour.a (the
//                     bottom vertices, alpha 0, stay), and its colour is tinted towards _WavingTint.rgb by the same
//                     wave's share of the colour's alpha.
//   neither           lit meshes: the object's own normal, no waving.
// Colour = texture(_MainTex, TEXCOORD0) × vertex colour (rgb) × (2 × ambient + light colour × max(0, N·L)), alpha =
// the texture's alpha × fade, fade = clamp(2 × (1 − |camera − vertex|² / D²), 0, 1) (details thin out towards the
// detail distance); fragments whose alpha is below _Cutoff are discarded.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
#ifdef DETAIL_BILLBOARD
attribute vec4 in_TANGENT0;
uniform highp vec4 _CameraRight;
uniform highp vec4 _CameraUp;
#endif
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_WorldToObject;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying highp vec2 vUV;
varying lowp vec4 vColor;
varying mediump vec3 vNormal;
void main()
{
    highp vec4 position = in_POSITION0;
    lowp vec4 color = in_COLOR0;
#ifdef DETAIL_BILLBOARD
    position.xyz += _CameraRight.xyz * in_TANGENT0.x + _CameraUp.xyz * in_TANGENT0.y;
#endif
#ifdef DETAIL_WAVING
    highp float wave = sin(_WaveAndDistance.x * 6.2832 + (position.x + position.z) * 0.25);
    highp float sway = wave * _WaveAndDistance.z * 0.05 * color.a;
    position.x += sway;
    position.z += sway;
    color.rgb = mix(color.rgb, color.rgb * _WavingTint.rgb * 2.0, clamp(wave * color.a, 0.0, 1.0));
#endif
    highp vec3 offset = _CameraPosition.xyz - position.xyz;
    color.a = clamp(2.0 * (1.0 - dot(offset, offset) * _CameraPosition.w), 0.0, 1.0);
    gl_Position = glstate_matrix_mvp * position;
    vUV = in_TEXCOORD0.xy;
    vColor = color;
    vNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObject).xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp float _Cutoff;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec2 vUV;
varying lowp vec4 vColor;
varying mediump vec3 vNormal;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, vUV);
    lowp float alpha = texel.a * vColor.a;
    if (alpha < _Cutoff)
        discard;
    mediump float lambert = max(0.0, dot(normalize(vNormal), normalize(_WorldSpaceLightPos0.xyz)));
    mediump vec3 light = 2.0 * glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert;
    gl_FragColor = vec4(texel.rgb * vColor.rgb * light, alpha);
}
#endif
