#version 100
// Unlit: colour = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color; position = MVP × vertex.
// Shadow caster (PASS_SHADOWCASTER): position = MVP × vertex; the depth buffer holds the map. A map without depth
// textures keeps the window depth z in colour: rgba = fract((1, 255, 255², 255³) × z) − (g, b, a, 0) / 255, so
// that z = dot(rgba, (1, 1/255, 1/255², 1/255³)).
#ifdef VERTEX
#ifdef PASS_SHADOWCASTER
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#else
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
#endif
#ifdef FRAGMENT
#ifdef PASS_SHADOWCASTER
void main()
{
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * gl_FragCoord.z);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#else
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 vUV;
void main() { gl_FragColor = texture2D(_MainTex, vUV) * _Color; }
#endif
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
