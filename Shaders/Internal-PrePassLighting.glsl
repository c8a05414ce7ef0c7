#version 100
// Legacy deferred lighting: one light into the light buffer, as Internal-DeferredShading's light pass but without the
// albedo (the objects' final pass multiplies it in): the surface point is rebuilt from the camera depth, N =
// _CameraNormalsTexture's rgb × 2 − 1, and term = _LightColor.rgb × max(0, N·L) × attenuation × shadow, with the same
// L, attenuation and shadows (depth maps, soft depth maps, point lights' cube maps, the sun's screen-space mask). Pass 0 (low dynamic range) writes exp2(−term), multiplied into a buffer cleared to white,
// so the buffer holds exp2(−sum); pass 1 (PASS_HDR) writes the term, added into a buffer cleared to black.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_ObjectToWorld;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp float _LightAsQuad;
varying highp vec3 vScreen;
varying highp vec3 vRay;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vScreen = gl_Position.xyw;
    highp vec3 world = (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0)).xyz;
    vRay = mix(world, in_NORMAL0.xyz, _LightAsQuad) - _WorldSpaceCameraPos;
}
#endif
#ifdef FRAGMENT
#ifdef SHADOWS_DEPTH
#ifdef GL_EXT_shadow_samplers
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_COMPARED 1
#endif
#endif
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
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
#ifdef SHADOWS_COMPARED
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#ifdef SHADOWS_SOFT
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
#endif
#endif
varying highp vec3 vScreen;
varying highp vec3 vRay;
#ifdef SHADOWS_DEPTH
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
    mediump vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).rgb * 2.0 - 1.0);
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
#ifdef SHADOWS_CUBE
    highp vec3 fromLight = p - _LightPositionRange.xyz;
    attenuation *= length(fromLight) * _LightPositionRange.w - 0.01 <= textureCube(_ShadowMapTexture, fromLight).r ? 1.0 : 0.0;
#endif
#ifdef SHADOWS_SCREEN
    attenuation *= texture2D(_ShadowMapTexture, uv).r;
#endif
    mediump vec3 term = _LightColor.rgb * max(0.0, dot(n, l)) * attenuation;
#ifdef PASS_HDR
    gl_FragColor = vec4(term, 1.0);
#else
    gl_FragColor = vec4(exp2(-term), 1.0);
#endif
}
#endif
