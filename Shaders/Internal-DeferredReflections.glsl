#version 100
// Deferred reflections. Pass 0 (PASS_REFLECTIONS) draws one probe (or the sky's cube) into the reflections buffer:
// the surface point p is rebuilt from the camera depth as the deferred lights do (the ray from the vertex's world
// point, or the quad corner's carried in the normal when _LightAsQuad is 1), N = target 2's rgb × 2 − 1, and the
// reflected view ray r = reflect(normalize(p − camera), N). With box projection (vanto_SpecCube0_ProbePosition.w
// above 0) r is bent to where it leaves the box: r' = p + r × t − probe position, t the nearest exit along r.
// rgb = cube(r) × vanto_SpecCube0_HDR.x; alpha = 1 − clamp(outside ÷ blend distance, 0, 1), outside = the largest
// distance of p beyond the box on any axis and the blend distance in vanto_SpecCube1_ProbePosition.w, so a probe
// fades out over its blend distance around its box. Pass 1 (PASS_COMPOSE) adds the buffer into the light target
// weighted by the surface's specular colour (target 1's rgb): term = reflection × specular; high dynamic range
// (VANTO_HDR_ON) writes the term for one-one blending, otherwise exp2(−term) for multiplying into the encoded light
// buffer (see Internal-DeferredShading).
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
#ifdef PASS_REFLECTIONS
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
#ifdef PASS_REFLECTIONS
    vScreen = gl_Position.xyw;
    highp vec3 world = (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0)).xyz;
    vRay = mix(world, in_NORMAL0.xyz, _LightAsQuad) - _WorldSpaceCameraPos;
#else
    vUV = in_TEXCOORD0.xy;
#endif
}
#endif
#ifdef FRAGMENT
#ifdef PASS_REFLECTIONS
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraGBufferTexture2;
uniform mediump samplerCube vanto_SpecCube0;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 vanto_CameraToWorld;
uniform mediump vec4 vanto_SpecCube0_HDR;
uniform highp vec4 vanto_SpecCube0_BoxMin;
uniform highp vec4 vanto_SpecCube0_BoxMax;
uniform highp vec4 vanto_SpecCube0_ProbePosition;
uniform highp vec4 vanto_SpecCube1_ProbePosition;
varying highp vec3 vScreen;
varying highp vec3 vRay;
void main()
{
    highp vec2 uv = vScreen.xy / vScreen.z * 0.5 + 0.5;
    highp float z = texture2D(_CameraDepthTexture, uv).r;
    highp float eye = 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
    highp vec3 forward = (vanto_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp vec3 p = _WorldSpaceCameraPos + vRay * (eye / dot(vRay, forward));
    mediump vec3 n = normalize(texture2D(_CameraGBufferTexture2, uv).rgb * 2.0 - 1.0);
    highp vec3 r = reflect(normalize(p - _WorldSpaceCameraPos), n);
    if (vanto_SpecCube0_ProbePosition.w > 0.0)
    {
        highp vec3 exits = mix(vanto_SpecCube0_BoxMin.xyz, vanto_SpecCube0_BoxMax.xyz, step(0.0, r));
        highp vec3 t = (exits - p) / r;
        r = p + r * min(min(t.x, t.y), t.z) - vanto_SpecCube0_ProbePosition.xyz;
    }
    mediump vec3 color = textureCube(vanto_SpecCube0, r).rgb * vanto_SpecCube0_HDR.x;
    highp vec3 beyond = max(max(vanto_SpecCube0_BoxMin.xyz - p, p - vanto_SpecCube0_BoxMax.xyz), 0.0);
    highp float outside = max(max(beyond.x, beyond.y), beyond.z);
    gl_FragColor = vec4(color, 1.0 - clamp(outside / vanto_SpecCube1_ProbePosition.w, 0.0, 1.0));
}
#else
uniform mediump sampler2D _CameraReflectionsTexture;
uniform lowp sampler2D _CameraGBufferTexture1;
varying highp vec2 vUV;
void main()
{
    mediump vec3 term = texture2D(_CameraReflectionsTexture, vUV).rgb * texture2D(_CameraGBufferTexture1, vUV).rgb;
#ifdef VANTO_HDR_ON
    gl_FragColor = vec4(term, 1.0);
#else
    gl_FragColor = vec4(exp2(-term), 1.0);
#endif
}
#endif
#endif
