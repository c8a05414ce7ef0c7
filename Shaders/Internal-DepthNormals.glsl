#version 100
// Depth and normals of opaque surfaces: n = the view-space normal (vanto_MatrixV × world normal, normals through
// vanto_WorldToObject's transpose), d = −view z ÷ far (_ProjectionParams.z) in 0 … 1;
// rgba = (n.xy × 0.5 + 0.5, d × (1, 255) with the high part's carry removed), so that d = b + a ÷ 255.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_ObjectToWorld;
uniform highp mat4 vanto_WorldToObject;
uniform highp mat4 vanto_MatrixV;
uniform highp vec4 _ProjectionParams;
varying mediump vec3 vNormal;
varying highp float vDepth;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    highp vec3 worldNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObject).xyz;
    vNormal = (vanto_MatrixV * vec4(worldNormal, 0.0)).xyz;
    highp vec4 viewPos = vanto_MatrixV * (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vDepth = -viewPos.z / _ProjectionParams.z;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 vNormal;
varying highp float vDepth;
void main()
{
    mediump vec3 n = normalize(vNormal);
    highp vec2 enc = fract(vec2(1.0, 255.0) * clamp(vDepth, 0.0, 1.0));
    enc.x -= enc.y / 255.0;
    gl_FragColor = vec4(n.xy * 0.5 + 0.5, enc);
}
#endif
