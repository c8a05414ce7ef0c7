#version 100
// Motion vectors: per pixel, the screen position now minus the screen position in the previous frame, in 0..1 units
// of the target: m = (c.xy ÷ c.w − p.xy ÷ p.w) × 0.5 with c = _NonJitteredVP × world and p = _PreviousVP × world then.
// Pass 0 (PASS_OBJECT, an object that moved): world = vanto_ObjectToWorld × vertex now and _PreviousM × vertex then;
// its depth is pulled toward the camera by _MotionVectorDepthBias (clip z += bias × w) so that it passes the depth the
// scene already holds, and a fragment behind the camera depth texture's depth there is discarded (the target's own
// depth buffer holds none of the scene); _ForceNoMotion = 1 writes m = 0. Passes 1 and 2 (PASS_CAMERA, the full-screen quad): the
// camera's own motion, world rebuilt from the camera depth texture as the deferred lights rebuild it, p = camera
// position + ray × (eye depth ÷ the ray's depth along the camera's forward axis), ray = the quad corner's world point
// (carried in the normal) minus the camera position, eye depth = 1 / (_ZBufferParams.z × z + _ZBufferParams.w).
// Pass 2 (PASS_OWN_DEPTH) also sets the target's own depth buffer to the far plane.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _NonJitteredVP;
uniform highp mat4 _PreviousVP;
#ifdef PASS_OBJECT
uniform highp mat4 vanto_ObjectToWorld;
uniform highp mat4 _PreviousM;
uniform highp float _MotionVectorDepthBias;
varying highp vec3 vCurrent;
varying highp vec3 vPrevious;
varying highp vec3 vScreen;
#else
uniform highp vec3 _WorldSpaceCameraPos;
varying highp vec2 vUV;
varying highp vec3 vRay;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
#ifdef PASS_OBJECT
    gl_Position.z += _MotionVectorDepthBias * gl_Position.w;
    vScreen = gl_Position.xyw;
    vCurrent = (_NonJitteredVP * (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0))).xyw;
    vPrevious = (_PreviousVP * (_PreviousM * vec4(in_POSITION0.xyz, 1.0))).xyw;
#else
    vUV = in_TEXCOORD0.xy;
    vRay = in_NORMAL0.xyz - _WorldSpaceCameraPos;
#ifdef PASS_OWN_DEPTH
    gl_Position.z = gl_Position.w;
#endif
#endif
}
#endif
#ifdef FRAGMENT
#ifdef PASS_OBJECT
uniform highp sampler2D _CameraDepthTexture;
uniform highp float _ForceNoMotion;
varying highp vec3 vCurrent;
varying highp vec3 vPrevious;
varying highp vec3 vScreen;
void main()
{
    if (gl_FragCoord.z > texture2D(_CameraDepthTexture, vScreen.xy / vScreen.z * 0.5 + 0.5).r)
        discard;
    highp vec2 motion = (vCurrent.xy / vCurrent.z - vPrevious.xy / vPrevious.z) * 0.5;
    gl_FragColor = vec4(motion * (1.0 - step(0.5, _ForceNoMotion)), 0.0, 1.0);
}
#else
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec3 _WorldSpaceCameraPos;
uniform highp mat4 vanto_CameraToWorld;
uniform highp mat4 _NonJitteredVP;
uniform highp mat4 _PreviousVP;
varying highp vec2 vUV;
varying highp vec3 vRay;
void main()
{
    highp float z = texture2D(_CameraDepthTexture, vUV).r;
    highp float eye = 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
    highp vec3 forward = (vanto_CameraToWorld * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    highp vec4 world = vec4(_WorldSpaceCameraPos + vRay * (eye / dot(vRay, forward)), 1.0);
    highp vec4 current = _NonJitteredVP * world;
    highp vec4 previous = _PreviousVP * world;
    gl_FragColor = vec4((current.xy / current.w - previous.xy / previous.w) * 0.5, 0.0, 1.0);
}
#endif
#endif
