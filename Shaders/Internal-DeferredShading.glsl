#version 100
// Deferred shading. Pass 0 (PASS_LIGHT) draws one light over the G-buffer: the surface point is rebuilt from the
// camera depth texture, p = camera position + ray × (eye depth ÷ the ray's depth along the camera's forward axis),
// ray = the vertex's world point (or the quad corner's, carried in the normal, when _LightAsQuad is 1) minus the
// camera position; eye depth = 1 / (_ZBufferParams.z × z + _ZBufferParams.w). With albedo = target 0's rgb and
// N = target 2's rgb × 2 − 1 the light adds the forward diffuse's own term:
//   albedo × _LightColor.rgb × max(0, N·L) × attenuation,
// DIRECTIONAL (and DIRECTIONAL_COOKIE): L = −_LightDir.xyz, attenuation 1; the local lights: L =
// normalize(_LightPos.xyz − p) and attenuation = 1 / (1 + 25 × |q|² × _LightPos.w), q = vanto_WorldToLight × p (the
// light's own space; _LightPos.w is 1 / range², so |q|² × _LightPos.w is the forward's squared distance in ranges).
// Like the forward diffuse, no cookie or cone is applied. SHADOWS_DEPTH (hard shadows of directional and spot lights)
// multiplies the attenuation by 1 where p's depth in the map (vanto_WorldToShadow0 × p) is not beyond the map's
// stored depth, else 0, as the forward diffuse's receivers do; with SHADOWS_SOFT the mean of that test at the four
// points _ShadowOffsets0-3 (half a texel diagonally) around the shadow coordinate; SHADOWS_SCREEN (the sun's cascades resolved on screen)
// multiplies it by the mask's red at the pixel; SHADOWS_CUBE (a point light's cube map of distances in ranges) by 1
// where p's own distance, |p − _LightPositionRange.xyz| × _LightPositionRange.w, less a bias of 1 % of the range, is
// not beyond the distance the map holds in p's direction from the light, else 0. High dynamic range (VANTO_HDR_ON) writes the term, blended
// one-one; otherwise exp2(−term), blended by the destination colour, which multiplies the light buffer's exp2(−sum).
// Pass 1 (PASS_FINAL, low dynamic range only) decodes the light buffer: colour = −log2(_LightBuffer), where the
// stencil holds a G-buffer object (bit 7); the background keeps the camera's clear.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
#ifdef PASS_LIGHT
uniform highp mat4 vanto_ObjectToWorld;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp float _LightAsQuad;
varying highp vec3 vScreen;
varying highp vec3 vRay;
#else
varying highp vec2 vUV;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
#ifdef PASS_LIGHT
    vScreen = gl_Position.xyw;
    highp vec3 world = (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0)).xyz;
    vRay = mix(world, in_NORMAL0.xyz, _LightAsQuad) - _WorldSpaceCameraPos;
#else
    vUV = in_TEXCOORD0.xy;
#endif
}
#endif
#ifdef FRAGMENT
#ifdef SHADOWS_DEPTH
#ifdef GL_EXT_shadow_samplers
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_COMPARED 1
#endif
#endif
#ifdef PASS_LIGHT
uniform highp sampler2D _CameraDepthTexture;
uniform lowp sampler2D _CameraGBufferTexture0;
uniform mediump sampler2D _CameraGBufferTexture2;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 vanto_CameraToWorld;
uniform highp mat4 vanto_WorldToLight;
uniform highp vec4 _LightPos;
uniform mediump vec4 _LightDir;
uniform mediump vec4 _LightColor;
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#ifdef SHADOWS_CUBE
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#endif
#ifdef SHADOWS_DEPTH
uniform highp mat4 vanto_WorldToShadow0;
#ifdef SHADOWS_SOFT
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
#endif
#ifdef SHADOWS_COMPARED
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
varying highp vec3 vScreen;
varying highp vec3 vRay;
#ifdef SHADOWS_DEPTH
// 1 where the point's depth in the map is not beyond the stored depth, else 0.
mediump float ShadowTest(highp vec3 sc)
{
#ifdef SHADOWS_COMPARED
    return shadow2DEXT(_ShadowMapTexture, sc);
#else
    return sc.z <= texture2D(_ShadowMapTexture, sc.xy).r ? 1.0 : 0.0;
#endif
}
#endif
void main()
{
    highp vec2 uv = vScreen.xy / vScreen.z * 0.5 + 0.5;
    highp float z = texture2D(_CameraDepthTexture, uv).r;
    highp float eye = 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
    highp vec3 forward = (vanto_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp vec3 p = _WorldSpaceCameraPos + vRay * (eye / dot(vRay, forward));
    lowp vec3 albedo = texture2D(_CameraGBufferTexture0, uv).rgb;
    mediump vec3 n = normalize(texture2D(_CameraGBufferTexture2, uv).rgb * 2.0 - 1.0);
#ifdef DIRECTIONAL
#define LIGHT_FROM_DIRECTION 1
#endif
#ifdef DIRECTIONAL_COOKIE
#define LIGHT_FROM_DIRECTION 1
#endif
#ifdef LIGHT_FROM_DIRECTION
    mediump vec3 l = -_LightDir.xyz;
    mediump float attenuation = 1.0;
#else
    mediump vec3 l = normalize(_LightPos.xyz - p);
    highp vec3 q = (vanto_WorldToLight * vec4(p, 1.0)).xyz;
    mediump float attenuation = 1.0 / (1.0 + 25.0 * dot(q, q) * _LightPos.w);
#endif
#ifdef SHADOWS_DEPTH
    highp vec4 shadowCoord = vanto_WorldToShadow0 * vec4(p, 1.0);
    highp vec3 sc = shadowCoord.xyz / shadowCoord.w;
#ifdef SHADOWS_SOFT
    attenuation *= 0.25 * (ShadowTest(sc + _ShadowOffsets0.xyz) + ShadowTest(sc + _ShadowOffsets1.xyz) +
                           ShadowTest(sc + _ShadowOffsets2.xyz) + ShadowTest(sc + _ShadowOffsets3.xyz));
#else
    attenuation *= ShadowTest(sc);
#endif
#endif
#ifdef SHADOWS_SCREEN
    attenuation *= texture2D(_ShadowMapTexture, uv).r;
#endif
#ifdef SHADOWS_CUBE
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    attenuation *= length(fromLight) * _LightPositionRange.w - 0.01 <= textureCube(_ShadowMapTexture, fromLight).r ? 1.0 : 0.0;
#endif
    mediump vec3 term = albedo * _LightColor.rgb * max(0.0, dot(n, l)) * attenuation;
#ifdef VANTO_HDR_ON
    gl_FragColor = vec4(term, 1.0);
#else
    gl_FragColor = vec4(exp2(-term), 1.0);
#endif
}
#else
uniform mediump sampler2D _LightBuffer;
varying highp vec2 vUV;
void main()
{
    gl_FragColor = vec4(-log2(texture2D(_LightBuffer, vUV).rgb), 1.0);
}
#endif
#endif
