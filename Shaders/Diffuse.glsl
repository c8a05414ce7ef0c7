#version 100
// Diffuse: forward base colour = albedo × (ambient + light colour × max(0, N·L)) with
// albedo = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw) × _Color, N the world normal,
// L = _WorldSpaceLightPos0.xyz (a directional light), ambient = 2 × glstate_lightmodel_ambient.rgb (the
// render settings hand the flat ambient over halved, as lit shaders double it), light colour = _LightColor0.rgb;
// alpha = albedo alpha. Forward add (PASS_ADD) adds
// albedo × light colour × max(0, N·L) × attenuation and no ambient; for a light with a position
// (_WorldSpaceLightPos0.w = 1) L points from the surface to it and attenuation = 1 / (1 + 25 × |p|²)
// with p = vanto_WorldToLight × world position (the light's space scaled by 1 / range).
// Position = MVP × vertex; normals go through vanto_WorldToObject's transpose.
// Received shadows (SHADOWS_DEPTH, forward base): the light term is multiplied by s, 1 where the surface's depth in
// the light's map, p = vanto_WorldToShadow0 × world position, is not beyond the map's stored depth at p.xy, else 0
// (hard shadows): albedo × (ambient + light colour × max(0, N·L) × s). A device with shadow samplers compares in
// the sampler (its depth maps are comparison textures); without them the stored depth is read and compared here.
// SHADOWS_SCREEN (forward base): s is the red channel of the screen-space mask _ShadowMapTexture at the fragment's
// own screen position (clip position ÷ w mapped to 0 … 1).
// Forward base variants of the indirect term (what replaces the ambient above):
//   LIGHTMAP_ON         the light is baked: no light colour term and no ambient; indirect = vanto_Lightmap_HDR.x ×
//                       texture(vanto_Lightmap, uv1 × vanto_LightmapST.xy + vanto_LightmapST.zw).rgb, uv1 = TEXCOORD1.
//   DYNAMICLIGHTMAP_ON  adds vanto_DynamicLightmap_HDR.x × texture(vanto_DynamicLightmap, uv2 ×
//                       vanto_DynamicLightmapST.xy + vanto_DynamicLightmapST.zw).rgb, uv2 = TEXCOORD2, and no ambient;
//                       without LIGHTMAP_ON the light colour term stays (the realtime lightmap holds indirect light).
//   VANTO_LIGHTPROBES_ON ambient = the probe lighting at N: per channel c, dot(vanto_SHAc, (N, 1)) +
//                       dot(vanto_SHBc, (N.x N.y, N.y N.z, N.z², N.z N.x)) + vanto_SHC.c × (N.x² − N.y²).
// G-buffer (PASS_DEFERRED, deferred shading; the second section's ES 3 form): target 0 = (albedo.rgb, 1), target 1 = 0 (no specular), target 2 =
// (N × 0.5 + 0.5, 1), target 3 = albedo × indirect, the forward base's indirect term (ambient, lightmap or probes)
// without the light colour term; in low dynamic range (no VANTO_HDR_ON) target 3 holds exp2(−value), so that lights
// blended by multiplication add up. The lights then add albedo × light colour × max(0, N·L) × attenuation.
// Legacy light buffer: the base pass (PASS_PREPASS_BASE) writes (N × 0.5 + 0.5, 0) (no specular power); the final pass
// (PASS_PREPASS_FINAL) takes the light the buffer gathered at its own screen position, light = _LightBuffer.rgb with
// VANTO_HDR_ON, else −log2(_LightBuffer.rgb), in place of the light colour term, and draws the forward base's colour
// with it: albedo × (light + indirect).
// Shadow caster (PASS_SHADOWCASTER): position = MVP × vertex; the depth buffer holds the map. A map without depth
// textures keeps the window depth z in colour: rgba = fract((1, 255, 255², 255³) × z) − (g, b, a, 0) / 255, so
// that z = dot(rgba, (1, 1/255, 1/255², 1/255³)). A point light's cube map (SHADOWS_CUBE) holds the distance to the
// light in ranges, |world position − _LightPositionRange.xyz| × _LightPositionRange.w, in its float red channel.
// Meta (PASS_META): the surface in the realtime GI system's texture space, for GI's albedo and emission images. The
// vertex lands at its lightmap coordinates, uv2 × vanto_DynamicLightmapST.xy + vanto_DynamicLightmapST.zw (uv1 and
// vanto_LightmapST when vanto_MetaVertexControl.x is set), through the 0…1 orthographic MVP GI draws with.
// vanto_MetaFragmentControl.x (albedo): rgb = clamp(albedo^clamp(vanto_OneOverOutputBoost, 0, 1), 0,
// vanto_MaxOutputValue); .y (emission): Diffuse emits nothing, rgb = 0. Alpha 1 marks the texel covered.
#ifdef SHADOWS_SCREEN
#define SCREEN_POSITION 1
#endif
#ifdef PASS_PREPASS_FINAL
#define SCREEN_POSITION 1
#endif
#ifdef VERTEX
#ifdef PASS_META
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
attribute vec4 in_TEXCOORD1;
attribute vec4 in_TEXCOORD2;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 vanto_LightmapST;
uniform highp vec4 vanto_DynamicLightmapST;
uniform highp vec4 vanto_MetaVertexControl;
varying highp vec2 vUV;
void main()
{
    highp vec2 placed = vanto_MetaVertexControl.x > 0.0
                            ? in_TEXCOORD1.xy * vanto_LightmapST.xy + vanto_LightmapST.zw
                            : in_TEXCOORD2.xy * vanto_DynamicLightmapST.xy + vanto_DynamicLightmapST.zw;
    gl_Position = glstate_matrix_mvp * vec4(placed, 0.0, 1.0);
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#else
#ifdef PASS_SHADOWCASTER
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
#ifdef SHADOWS_CUBE
uniform highp mat4 vanto_ObjectToWorld;
varying highp vec3 vWorldPos;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
#ifdef SHADOWS_CUBE
    vWorldPos = (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0)).xyz;
#endif
}
#else
attribute vec4 in_POSITION0;
attribute vec4 in_NORMAL0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_ObjectToWorld;
uniform highp mat4 vanto_WorldToObject;
uniform highp vec4 _MainTex_ST;
#ifdef LIGHTMAP_ON
attribute vec4 in_TEXCOORD1;
uniform highp vec4 vanto_LightmapST;
varying highp vec2 vLightmapUV;
#endif
#ifdef DYNAMICLIGHTMAP_ON
attribute vec4 in_TEXCOORD2;
uniform highp vec4 vanto_DynamicLightmapST;
varying highp vec2 vDynamicLightmapUV;
#endif
varying highp vec2 vUV;
varying mediump vec3 vNormal;
varying highp vec3 vWorldPos;
#ifdef SCREEN_POSITION
varying highp vec3 vScreen;
#endif
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
#ifdef SCREEN_POSITION
    vScreen = gl_Position.xyw;
#endif
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObject).xyz;
    vWorldPos = (vanto_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0)).xyz;
#ifdef LIGHTMAP_ON
    vLightmapUV = in_TEXCOORD1.xy * vanto_LightmapST.xy + vanto_LightmapST.zw;
#endif
#ifdef DYNAMICLIGHTMAP_ON
    vDynamicLightmapUV = in_TEXCOORD2.xy * vanto_DynamicLightmapST.xy + vanto_DynamicLightmapST.zw;
#endif
}
#endif
#endif
#endif
#ifdef FRAGMENT
#ifdef SHADOWS_DEPTH
#ifdef GL_EXT_shadow_samplers
#extension GL_EXT_shadow_samplers : require
#define SHADOWS_COMPARED 1
#endif
#endif
#ifdef PASS_META
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 vanto_MetaFragmentControl;
uniform mediump float vanto_OneOverOutputBoost;
uniform mediump float vanto_MaxOutputValue;
varying highp vec2 vUV;
void main()
{
    mediump vec4 result = vec4(0.0, 0.0, 0.0, 1.0);
    if (vanto_MetaFragmentControl.x > 0.0)
    {
        mediump vec3 albedo = (texture2D(_MainTex, vUV) * _Color).rgb;
        result.rgb = clamp(pow(albedo, vec3(clamp(vanto_OneOverOutputBoost, 0.0, 1.0))), 0.0, vanto_MaxOutputValue);
    }
    gl_FragColor = result;
}
#else
#ifdef PASS_SHADOWCASTER
#ifdef SHADOWS_CUBE
uniform highp vec4 _LightPositionRange;
varying highp vec3 vWorldPos;
void main() { gl_FragColor = vec4(length(vWorldPos - _LightPositionRange.xyz) * _LightPositionRange.w); }
#else
void main()
{
    highp vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * gl_FragCoord.z);
    gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
#else
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
#ifdef SHADOWS_DEPTH
uniform highp mat4 vanto_WorldToShadow0;
#ifdef SHADOWS_COMPARED
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
#endif
#ifdef SCREEN_POSITION
varying highp vec3 vScreen;
#endif
#ifdef PASS_PREPASS_FINAL
uniform mediump sampler2D _LightBuffer;
#endif
#ifdef PASS_ADD
uniform highp mat4 vanto_WorldToLight;
#endif
#ifdef LIGHTMAP_ON
uniform mediump sampler2D vanto_Lightmap;
uniform mediump vec4 vanto_Lightmap_HDR;
varying highp vec2 vLightmapUV;
#endif
#ifdef DYNAMICLIGHTMAP_ON
uniform mediump sampler2D vanto_DynamicLightmap;
uniform mediump vec4 vanto_DynamicLightmap_HDR;
varying highp vec2 vDynamicLightmapUV;
#endif
#ifdef VANTO_LIGHTPROBES_ON
uniform mediump vec4 vanto_SHAr;
uniform mediump vec4 vanto_SHAg;
uniform mediump vec4 vanto_SHAb;
uniform mediump vec4 vanto_SHBr;
uniform mediump vec4 vanto_SHBg;
uniform mediump vec4 vanto_SHBb;
uniform mediump vec4 vanto_SHC;
#endif
varying highp vec2 vUV;
varying mediump vec3 vNormal;
varying highp vec3 vWorldPos;
void main()
{
#ifdef PASS_PREPASS_BASE
    gl_FragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 0.0);
#else
    lowp vec4 albedo = texture2D(_MainTex, vUV) * _Color;
    mediump vec3 n = normalize(vNormal);
#ifdef PASS_PREPASS_FINAL
    mediump vec3 gathered = texture2D(_LightBuffer, vScreen.xy / vScreen.z * 0.5 + 0.5).rgb;
#ifdef VANTO_HDR_ON
    mediump vec3 light = gathered;
#else
    mediump vec3 light = -log2(gathered);
#endif
#else
    highp vec3 toLight = _WorldSpaceLightPos0.xyz - vWorldPos * _WorldSpaceLightPos0.w;
    mediump float lambert = max(0.0, dot(n, normalize(toLight)));
    mediump vec3 light = _LightColor0.rgb * lambert;
#endif
#ifdef SHADOWS_DEPTH
    highp vec4 shadowCoord = vanto_WorldToShadow0 * vec4(vWorldPos, 1.0);
#ifdef SHADOWS_COMPARED
    light *= shadow2DEXT(_ShadowMapTexture, shadowCoord.xyz / shadowCoord.w);
#else
    highp float stored = texture2D(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r;
    light *= shadowCoord.z / shadowCoord.w <= stored ? 1.0 : 0.0;
#endif
#endif
#ifdef SHADOWS_SCREEN
    light *= texture2D(_ShadowMapTexture, vScreen.xy / vScreen.z * 0.5 + 0.5).r;
#endif
#ifdef PASS_ADD
    if (_WorldSpaceLightPos0.w != 0.0)
    {
        highp vec3 p = (vanto_WorldToLight * vec4(vWorldPos, 1.0)).xyz;
        light *= 1.0 / (1.0 + 25.0 * dot(p, p));
    }
#elif defined(LIGHTMAP_ON) || defined(DYNAMICLIGHTMAP_ON)
#ifdef LIGHTMAP_ON
    light = vanto_Lightmap_HDR.x * texture2D(vanto_Lightmap, vLightmapUV).rgb;
#endif
#ifdef DYNAMICLIGHTMAP_ON
    light += vanto_DynamicLightmap_HDR.x * texture2D(vanto_DynamicLightmap, vDynamicLightmapUV).rgb;
#endif
#elif defined(VANTO_LIGHTPROBES_ON)
    mediump vec4 n1 = vec4(n, 1.0);
    mediump vec4 n2 = n.xyzz * n.yzzx;
    light += vec3(dot(vanto_SHAr, n1), dot(vanto_SHAg, n1), dot(vanto_SHAb, n1)) +
             vec3(dot(vanto_SHBr, n2), dot(vanto_SHBg, n2), dot(vanto_SHBb, n2)) + vanto_SHC.rgb * (n.x * n.x - n.y * n.y);
#else
    light += glstate_lightmodel_ambient.rgb * 2.0;
#endif
#ifdef PASS_DEFERRED
    // ES 2 has a single colour target (the deferred path needs ES 3 and never runs here): the albedo alone.
    gl_FragColor = vec4(albedo.rgb, 1.0);
#else
    gl_FragColor = vec4(albedo.rgb * light, albedo.a);
#endif
#endif
}
#endif
#endif
#endif
#version 300 es
// Diffuse's G-buffer pass for ES 3 (four colour targets): as the first section's PASS_DEFERRED.
// Diffuse, instanced (INSTANCING_ON, ES 3): as above with each instance's world matrix taken from
// vanto_ObjectToWorldArray[vanto_BaseInstanceID + gl_InstanceID]; position = VP × world × vertex, normals
// through vanto_WorldToObjectArray; each instance's LOD fade arrives beside them (std140 keeps unread members).
#ifdef VERTEX
#ifdef PASS_DEFERRED
in vec4 in_POSITION0;
in vec4 in_NORMAL0;
in vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_WorldToObject;
uniform highp vec4 _MainTex_ST;
#ifdef LIGHTMAP_ON
in vec4 in_TEXCOORD1;
uniform highp vec4 vanto_LightmapST;
out highp vec2 vLightmapUV;
#endif
out highp vec2 vUV;
out mediump vec3 vNormal;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObject).xyz;
#ifdef LIGHTMAP_ON
    vLightmapUV = in_TEXCOORD1.xy * vanto_LightmapST.xy + vanto_LightmapST.zw;
#endif
}
#else
layout(std140) uniform VantoDrawCallInfo { highp float vanto_BaseInstanceID; };
layout(std140) uniform VantoInstancingTransforms { highp mat4 vanto_ObjectToWorldArray[250]; };
layout(std140) uniform VantoInstancingInverses { highp mat4 vanto_WorldToObjectArray[250]; };
layout(std140) uniform VantoInstancingLODFade { highp float vanto_LODFadeArray[250]; };
in vec4 in_POSITION0;
in vec4 in_NORMAL0;
in vec4 in_TEXCOORD0;
uniform highp mat4 vanto_MatrixVP;
uniform highp vec4 _MainTex_ST;
out highp vec2 vUV;
out mediump vec3 vNormal;
out highp vec3 vWorldPos;
#ifdef SHADOWS_SCREEN
out highp vec3 vScreen;
#endif
void main()
{
    int instance = int(vanto_BaseInstanceID) + gl_InstanceID;
    highp mat4 world = vanto_ObjectToWorldArray[instance];
    highp vec4 worldPos = world * vec4(in_POSITION0.xyz, 1.0);
    gl_Position = vanto_MatrixVP * worldPos;
#ifdef SHADOWS_SCREEN
    vScreen = gl_Position.xyw;
#endif
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vNormal = (vec4(in_NORMAL0.xyz, 0.0) * vanto_WorldToObjectArray[instance]).xyz;
    vWorldPos = worldPos.xyz;
}
#endif
#endif
#ifdef FRAGMENT
#ifdef PASS_DEFERRED
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 glstate_lightmodel_ambient;
#ifdef LIGHTMAP_ON
uniform mediump sampler2D vanto_Lightmap;
uniform mediump vec4 vanto_Lightmap_HDR;
in highp vec2 vLightmapUV;
#endif
#ifdef VANTO_LIGHTPROBES_ON
uniform mediump vec4 vanto_SHAr;
uniform mediump vec4 vanto_SHAg;
uniform mediump vec4 vanto_SHAb;
uniform mediump vec4 vanto_SHBr;
uniform mediump vec4 vanto_SHBg;
uniform mediump vec4 vanto_SHBb;
uniform mediump vec4 vanto_SHC;
#endif
in highp vec2 vUV;
in mediump vec3 vNormal;
layout(location = 0) out lowp vec4 outAlbedo;
layout(location = 1) out lowp vec4 outSpecular;
layout(location = 2) out mediump vec4 outNormal;
layout(location = 3) out mediump vec4 outEmission;
void main()
{
    lowp vec4 albedo = texture(_MainTex, vUV) * _Color;
    mediump vec3 n = normalize(vNormal);
#if defined(LIGHTMAP_ON)
    mediump vec3 light = vanto_Lightmap_HDR.x * texture(vanto_Lightmap, vLightmapUV).rgb;
#elif defined(VANTO_LIGHTPROBES_ON)
    mediump vec4 n1 = vec4(n, 1.0);
    mediump vec4 n2 = n.xyzz * n.yzzx;
    mediump vec3 light = vec3(dot(vanto_SHAr, n1), dot(vanto_SHAg, n1), dot(vanto_SHAb, n1)) +
                         vec3(dot(vanto_SHBr, n2), dot(vanto_SHBg, n2), dot(vanto_SHBb, n2)) +
                         vanto_SHC.rgb * (n.x * n.x - n.y * n.y);
#else
    mediump vec3 light = glstate_lightmodel_ambient.rgb * 2.0;
#endif
    mediump vec3 emission = albedo.rgb * light;
#ifndef VANTO_HDR_ON
    emission = exp2(-emission);
#endif
    outAlbedo = vec4(albedo.rgb, 1.0);
    outSpecular = vec4(0.0);
    outNormal = vec4(n * 0.5 + 0.5, 1.0);
    outEmission = vec4(emission, 1.0);
}
#else
#ifdef SHADOWS_DEPTH
#ifdef GL_EXT_shadow_samplers
#define SHADOWS_COMPARED 1
#endif
#endif
precision mediump float;
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform mediump vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 glstate_lightmodel_ambient;
#ifdef SHADOWS_DEPTH
uniform highp mat4 vanto_WorldToShadow0;
#ifdef SHADOWS_COMPARED
uniform highp sampler2DShadow _ShadowMapTexture;
#else
uniform highp sampler2D _ShadowMapTexture;
#endif
#endif
#ifdef SHADOWS_SCREEN
uniform lowp sampler2D _ShadowMapTexture;
in highp vec3 vScreen;
#endif
#ifdef PASS_ADD
uniform highp mat4 vanto_WorldToLight;
#endif
in highp vec2 vUV;
in mediump vec3 vNormal;
in highp vec3 vWorldPos;
out lowp vec4 fragColor;
void main()
{
    lowp vec4 albedo = texture(_MainTex, vUV) * _Color;
    highp vec3 toLight = _WorldSpaceLightPos0.xyz - vWorldPos * _WorldSpaceLightPos0.w;
    mediump float lambert = max(0.0, dot(normalize(vNormal), normalize(toLight)));
    mediump vec3 light = _LightColor0.rgb * lambert;
#ifdef SHADOWS_DEPTH
    highp vec4 shadowCoord = vanto_WorldToShadow0 * vec4(vWorldPos, 1.0);
#ifdef SHADOWS_COMPARED
    light *= texture(_ShadowMapTexture, shadowCoord.xyz / shadowCoord.w);
#else
    highp float stored = texture(_ShadowMapTexture, shadowCoord.xy / shadowCoord.w).r;
    light *= shadowCoord.z / shadowCoord.w <= stored ? 1.0 : 0.0;
#endif
#endif
#ifdef SHADOWS_SCREEN
    light *= texture(_ShadowMapTexture, vScreen.xy / vScreen.z * 0.5 + 0.5).r;
#endif
#ifdef PASS_ADD
    if (_WorldSpaceLightPos0.w != 0.0)
    {
        highp vec3 p = (vanto_WorldToLight * vec4(vWorldPos, 1.0)).xyz;
        light *= 1.0 / (1.0 + 25.0 * dot(p, p));
    }
#else
    light += glstate_lightmodel_ambient.rgb * 2.0;
#endif
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
#endif
#endif
