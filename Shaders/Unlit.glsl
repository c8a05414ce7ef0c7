#version 100
// Unlit: colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color; position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 vUV;
void main() { gl_FragColor = texture2D(_MainTex, vUV) * _Color; }
#endif
#version 300 es
// Unlit, instanced (INSTANCING_ON, ES 3): as above with each instance's world matrix taken from
// vanto_ObjectToWorldArray[vanto_BaseInstanceID + gl_InstanceID]; position = VP × world × vertex. The inverses
// and LOD fade of every instance arrive beside them (std140 keeps members the code does not read).
#ifdef VERTEX
layout(std140) uniform VantoDrawCallInfo { highp float vanto_BaseInstanceID; };
layout(std140) uniform VantoInstancingTransforms { highp mat4 vanto_ObjectToWorldArray[250]; };
layout(std140) uniform VantoInstancingInverses { highp mat4 vanto_WorldToObjectArray[250]; };
layout(std140) uniform VantoInstancingLODFade { highp float vanto_LODFadeArray[250]; };
in vec4 in_POSITION0;
in vec4 in_TEXCOORD0;
uniform highp mat4 vanto_MatrixVP;
uniform highp vec4 _MainTex_ST;
out highp vec2 vUV;
void main()
{
    highp mat4 world = vanto_ObjectToWorldArray[int(vanto_BaseInstanceID) + gl_InstanceID];
    gl_Position = vanto_MatrixVP * (world * vec4(in_POSITION0.xyz, 1.0));
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
in highp vec2 vUV;
out lowp vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color; }
#endif
