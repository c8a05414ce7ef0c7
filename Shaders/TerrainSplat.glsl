#version 100
// Terrain splat pass: four layers weighed by the control map. albedo = Σ w_k × texture(_Splat_k, uv ×
// _Splat_k_ST.xy + _Splat_k_ST.zw) with w = texture(_Control, uv × _Control_ST.xy + _Control_ST.zw), uv the
// patch's terrain coordinate (TEXCOORD0, 0 … 1 over the terrain). Colour = albedo × (ambient + light colour ×
// max(0, N·L)), ambient = 2 × glstate_lightmodel_ambient.rgb, L = _WorldSpaceLightPos0.xyz (a directional light);
// alpha 1. N is the world normal; with _TERRAIN_NORMAL_MAP it is the weighted sum of the layers' normal maps
// (2 × texel − 1 in the terrain's tangent frame: x along the terrain's x, y along its z, z up) turned into the
// world. Eight texture units are all a device need have: with the control map and four layers, the normal maps of
// layers 0 to 2 are read and the fourth layer keeps the surface normal. The first pass writes the colour; the add pass, the same text blended one + one over it, adds the next
// four layers' share, so that all passes together give the weighted sum of every layer.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_WorldToObject;
uniform highp vec4 _Control_ST;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
varying highp vec2 vControlUV;
varying highp vec4 vUV01;
varying highp vec4 vUV23;
varying mediump vec3 vNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    highp vec2 uv = in_TEXCOORD0.xy;
    vControlUV = uv * _Control_ST.xy + _Control_ST.zw;
    vUV01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    vUV23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
    vNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObject).xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _Control;
uniform lowp sampler2D _Splat0;
uniform lowp sampler2D _Splat1;
uniform lowp sampler2D _Splat2;
uniform lowp sampler2D _Splat3;
#ifdef _TERRAIN_NORMAL_MAP
uniform lowp sampler2D _Normal0;
uniform lowp sampler2D _Normal1;
uniform lowp sampler2D _Normal2;
#endif
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec2 vControlUV;
varying highp vec4 vUV01;
varying highp vec4 vUV23;
varying mediump vec3 vNormal;
void main()
{
    lowp vec4 w = texture2D(_Control, vControlUV);
    lowp vec3 albedo = w.r * texture2D(_Splat0, vUV01.xy).rgb + w.g * texture2D(_Splat1, vUV01.zw).rgb +
                       w.b * texture2D(_Splat2, vUV23.xy).rgb + w.a * texture2D(_Splat3, vUV23.zw).rgb;
#ifdef _TERRAIN_NORMAL_MAP
    mediump vec3 t = w.r * (texture2D(_Normal0, vUV01.xy).xyz * 2.0 - 1.0) +
                     w.g * (texture2D(_Normal1, vUV01.zw).xyz * 2.0 - 1.0) +
                     w.b * (texture2D(_Normal2, vUV23.xy).xyz * 2.0 - 1.0) + vec3(0.0, 0.0, w.a);
    mediump vec3 n = normalize(vec3(t.x, t.z, t.y) + vNormal * (1.0 - t.z));
#else
    mediump vec3 n = normalize(vNormal);
#endif
    mediump float lambert = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz)));
    mediump vec3 light = 2.0 * glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert;
    gl_FragColor = vec4(albedo * light, 1.0);
}
#endif
