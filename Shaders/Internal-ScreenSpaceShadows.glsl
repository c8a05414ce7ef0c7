#version 100
// Screen-space shadow collector: one full-screen quad whose normal carries the corner's ray to the far plane in
// camera space (+z forward). Per pixel: d01 = 1 / (_ZBufferParams.x × z + _ZBufferParams.y) from the camera depth
// texture's window depth z; view point = ray × d01, world point = vanto_CameraToWorld × view point. An orthographic
// camera (vanto_OrthoParams.w = 1) stores depth linearly: view point = (ray.xy, near + z × (far − near)). The cascade is
// the first whose split sphere holds the point (SHADOWS_SPLIT_SPHERES) or whose [near, far) split range holds the
// view depth; SHADOWS_SINGLE_CASCADE takes cascade 0. s = 1 where the point's depth in that cascade's map
// (vanto_WorldToShadowN × world point) is not beyond the stored depth, else 0; a point outside every cascade is lit.
// FILTER_PCF_5X5 (the soft sub-shader): s is the mean of the 5 × 5 comparisons one map texel apart
// (_ShadowMapTexture_TexelSize.xy) around the point. Output red = mix(_LightShadowData.x, 1, s) (shadow strength),
// the other channels 1.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 vUV;
varying highp vec3 vRay;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy;
    vRay = in_NORMAL0.xyz;
}
#endif
#ifdef FRAGMENT
#ifdef GL_EXT_shadow_samplers
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_COMPARED 1
#endif
uniform highp sampler2D _CameraDepthTexture;
#ifdef SHADOWS_COMPARED
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 vanto_OrthoParams;
uniform highp mat4 vanto_CameraToWorld;
uniform highp mat4 vanto_WorldToShadow0;
uniform highp mat4 vanto_WorldToShadow1;
uniform highp mat4 vanto_WorldToShadow2;
uniform highp mat4 vanto_WorldToShadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 vanto_ShadowSplitSpheres0;
uniform highp vec4 vanto_ShadowSplitSpheres1;
uniform highp vec4 vanto_ShadowSplitSpheres2;
uniform highp vec4 vanto_ShadowSplitSpheres3;
uniform highp vec4 vanto_ShadowSplitSqRadii;
uniform mediump vec4 _LightShadowData;
uniform highp vec4 _ShadowMapTexture_TexelSize;
varying highp vec2 vUV;
varying highp vec3 vRay;
mediump float Compare(highp vec3 coord)
{
#ifdef SHADOWS_COMPARED
    return shadow2DEXT(_ShadowMapTexture, coord);
#else
    return coord.z <= texture2D(_ShadowMapTexture, coord.xy).r ? 1.0 : 0.0;
#endif
}
void main()
{
    highp float z = texture2D(_CameraDepthTexture, vUV).r;
    highp vec3 view;
    if (vanto_OrthoParams.w == 1.0)
        view = vec3(vRay.xy, mix(_ProjectionParams.y, _ProjectionParams.z, z));
    else
        view = vRay * (1.0 / (_ZBufferParams.x * z + _ZBufferParams.y));
    highp vec4 world = vanto_CameraToWorld * vec4(view, 1.0);
#ifdef SHADOWS_SINGLE_CASCADE
    highp vec4 weights = vec4(1.0, 0.0, 0.0, 0.0);
#elif defined(SHADOWS_SPLIT_SPHERES)
    highp vec3 p = world.xyz;
    highp vec3 d0 = p - vanto_ShadowSplitSpheres0.xyz;
    highp vec3 d1 = p - vanto_ShadowSplitSpheres1.xyz;
    highp vec3 d2 = p - vanto_ShadowSplitSpheres2.xyz;
    highp vec3 d3 = p - vanto_ShadowSplitSpheres3.xyz;
    highp vec4 distances = vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3));
    highp vec4 weights = vec4(lessThan(distances, vanto_ShadowSplitSqRadii));
    weights.yzw = clamp(weights.yzw - weights.xyz, 0.0, 1.0);
#else
    highp vec4 depth = vec4(view.z);
    highp vec4 weights = vec4(greaterThanEqual(depth, _LightSplitsNear)) * vec4(lessThan(depth, _LightSplitsFar));
#endif
    highp vec4 coord = weights.x * (vanto_WorldToShadow0 * world) + weights.y * (vanto_WorldToShadow1 * world) +
                       weights.z * (vanto_WorldToShadow2 * world) + weights.w * (vanto_WorldToShadow3 * world);
    mediump float s = 1.0;
    if (dot(weights, vec4(1.0)) > 0.0)
    {
        highp vec3 p = coord.xyz / coord.w;
#ifdef FILTER_PCF_5X5
        s = 0.0;
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                s += Compare(p + vec3(vec2(float(i), float(j)) * _ShadowMapTexture_TexelSize.xy, 0.0));
        s /= 25.0;
#else
        s = Compare(p);
#endif
    }
    gl_FragColor = vec4(mix(_LightShadowData.x, 1.0, s), 1.0, 1.0, 1.0);
}
#endif
