#version 100
// The deferred camera's depth and normals in the depth-normals encoding of Internal-DepthNormals: from the camera
// depth texture's window depth z, d = 1 / (_ZBufferParams.x × z + _ZBufferParams.y) (depth ÷ far); from the G-buffer's
// target 2, the world normal N = rgb × 2 − 1 and n = vanto_WorldToCamera × N (the camera's own: a blit sets the
// device's view to identity; its x and y are the view's); rgba = (n.xy × 0.5 + 0.5, d × (1, 255) with
// the high part's carry removed), so that d = b + a ÷ 255.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraGBufferTexture2;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 vanto_WorldToCamera;
varying highp vec2 vUV;
void main()
{
    highp float z = texture2D(_CameraDepthTexture, vUV).r;
    highp float d = 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
    mediump vec3 world = texture2D(_CameraGBufferTexture2, vUV).rgb * 2.0 - 1.0;
    mediump vec3 n = normalize((vanto_WorldToCamera * vec4(world, 0.0)).xyz);
    highp vec2 enc = fract(vec2(1.0, 255.0) * clamp(d, 0.0, 1.0));
    enc.x -= enc.y / 255.0;
    gl_FragColor = vec4(n.xy * 0.5 + 0.5, enc);
}
#endif
