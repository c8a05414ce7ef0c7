#version 100
// Queued before the other transparent things (2900): the map's sprites and markers, which write no depth, draw over it.
// Water: the map's sea, one text for the three detail levels (WATER_LEVEL_FULL 501, WATER_LEVEL_STANDARD 301,
// WATER_LEVEL_BASIC 201) and the global keyword groups. screen = the fragment's clip position divided by w, times 0.5, plus 0.5.
//   waves    (WATER_VERTEX_WAVES_ON, levels 301 and 501): the vertex rises by
//            _WaveHeight × sin(2π(uv.x × _WaveTiling4.x + _WaveScroll.x)) × sin(2π(uv.y × _WaveTiling4.y + _WaveScroll.y))
//   ripple   (levels 301 and 501) = _WaveDistortion × (sin(2π a.x), sin(2π b.y)), a = _WaveTransformA × (uv, 0, 1),
//            b = _WaveTransformB × (uv, 0, 1); the offset of every reflection and refraction lookup
//   lit      = _WaterColor.rgb × (_WaterAmbient + (1 − _WaterAmbient) × max(0, −_WaterLightDir.y))
//   PLAIN    colour = lit                                                  (level 201 always)
//   REFLECT  colour = mix(lit, reflection(screen + ripple).rgb, _ReflectionStrength)
//   REFRACT  colour = mix(mix(lit, refraction(screen + ripple).rgb, _RefractionStrength), reflection(screen + ripple).rgb,
//            _ReflectionStrength)                                            (level 501; 301 draws it as REFLECT)
//   alpha    = 1, or with WATER_SOFT_EDGES_ON (level 501) clamp((eye(_CameraDepthTexture(screen).r) − eye(depth)) ×
//            _EdgeFade, 0, 1), eye(d) = 1 / (_ZBufferParams.z × d + _ZBufferParams.w)
// What each level draws of the keywords: 301 draws the refraction mode as the reflection mode, 201 only the plain mode.
#ifdef WATER_LEVEL_FULL
#ifdef WATER_MODE_REFRACT
#define WATER_SAMPLES_REFRACTION 1
#define WATER_SAMPLES_REFLECTION 1
#endif
#ifdef WATER_SOFT_EDGES_ON
#define WATER_SOFT 1
#endif
#endif
#ifdef WATER_LEVEL_STANDARD
#ifdef WATER_MODE_REFRACT
#define WATER_SAMPLES_REFLECTION 1
#endif
#endif
#ifndef WATER_LEVEL_BASIC
#ifdef WATER_MODE_REFLECT
#define WATER_SAMPLES_REFLECTION 1
#endif
#ifdef WATER_VERTEX_WAVES_ON
#define WATER_WAVES 1
#endif
#endif
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _WaveTransformA;
uniform highp mat4 _WaveTransformB;
uniform highp vec4 _WaveScroll;
uniform highp vec4 _WaveTiling4;
uniform highp float _WaveHeight;
varying highp vec4 vClip;
varying highp vec2 vWaveA;
varying highp vec2 vWaveB;
void main()
{
    highp vec4 position = in_POSITION0;
#ifdef WATER_WAVES
    position.y += _WaveHeight * sin(6.2831853 * (in_TEXCOORD0.x * _WaveTiling4.x + _WaveScroll.x)) *
                  sin(6.2831853 * (in_TEXCOORD0.y * _WaveTiling4.y + _WaveScroll.y));
#endif
    gl_Position = glstate_matrix_mvp * position;
    vClip = gl_Position;
    vWaveA = (_WaveTransformA * vec4(in_TEXCOORD0.xy, 0.0, 1.0)).xy;
    vWaveB = (_WaveTransformB * vec4(in_TEXCOORD0.xy, 0.0, 1.0)).xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _WaterReflectionMap;
uniform lowp sampler2D _WaterRefractionMap;
uniform highp sampler2D _CameraDepthTexture;
uniform lowp vec4 _WaterColor;
uniform mediump vec4 _WaterLightDir;
uniform mediump float _WaterAmbient;
uniform mediump float _ReflectionStrength;
uniform mediump float _RefractionStrength;
uniform mediump float _WaveDistortion;
uniform highp float _EdgeFade;
uniform highp vec4 _ZBufferParams;
varying highp vec4 vClip;
varying highp vec2 vWaveA;
varying highp vec2 vWaveB;
void main()
{
    highp vec2 screen = vClip.xy / vClip.w * 0.5 + 0.5;
    highp vec2 ripple = _WaveDistortion * vec2(sin(6.2831853 * vWaveA.x), sin(6.2831853 * vWaveB.y));
    mediump vec3 colour = _WaterColor.rgb * (_WaterAmbient + (1.0 - _WaterAmbient) * max(0.0, -_WaterLightDir.y));
#ifdef WATER_SAMPLES_REFRACTION
    colour = mix(colour, texture2D(_WaterRefractionMap, screen + ripple).rgb, _RefractionStrength);
#endif
#ifdef WATER_SAMPLES_REFLECTION
    colour = mix(colour, texture2D(_WaterReflectionMap, screen + ripple).rgb, _ReflectionStrength);
#endif
    highp float alpha = 1.0;
#ifdef WATER_SOFT
    highp float scene = 1.0 / (_ZBufferParams.z * texture2D(_CameraDepthTexture, screen).r + _ZBufferParams.w);
    highp float surface = 1.0 / (_ZBufferParams.z * gl_FragCoord.z + _ZBufferParams.w);
    alpha = clamp((scene - surface) * _EdgeFade, 0.0, 1.0);
#endif
    gl_FragColor = vec4(colour, alpha);
}
#endif
