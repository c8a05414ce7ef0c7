#version 100
// Diffuse: forward base colour = albedo × (ambient + light colour × max(0, N·L)) with
// albedo = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color, N the world normal,
// L = _WorldSpaceLightPos0.xyz (a directional light), ambient = glstate_lightmodel_ambient.rgb,
// light colour = _LightColor0.rgb; alpha = albedo alpha. Forward add (PASS_ADD) adds
// albedo × light colour × max(0, N·L) and no ambient. Position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_ObjectToWorld;
uniform highp vec4 _MainTex_ST;
varying highp vec2 vUV;
varying mediump vec3 vNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vNormal = (vanto_ObjectToWorld * vec4(in_NORMAL0.xyz, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
varying highp vec2 vUV;
varying mediump vec3 vNormal;
void main()
{
    lowp vec4 albedo = texture2D(_MainTex, vUV) * _Color;
    mediump float lambert = max(0.0, dot(normalize(vNormal), normalize(_WorldSpaceLightPos0.xyz)));
    mediump vec3 light = _LightColor0.rgb * lambert;
#ifndef PASS_ADD
    light += glstate_lightmodel_ambient.rgb;
#endif
    gl_FragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
