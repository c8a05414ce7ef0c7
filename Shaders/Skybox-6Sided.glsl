#version 100
// Six-sided sky: pass f draws face f of the sky cube (+Z front, -Z back, +X right, -X left, +Y up, -Y down)
// with that face's texture: colour.rgb = texture(face, uv).rgb × _Tint.rgb × 2, alpha 1 (the default tint 0.5 shows
// the texture as is); position = MVP × vertex.
#ifdef SKY_FRONT
#define SKY_FACE _FrontTex
#endif
#ifdef SKY_BACK
#define SKY_FACE _BackTex
#endif
#ifdef SKY_RIGHT
#define SKY_FACE _RightTex
#endif
#ifdef SKY_LEFT
#define SKY_FACE _LeftTex
#endif
#ifdef SKY_UP
#define SKY_FACE _UpTex
#endif
#ifdef SKY_DOWN
#define SKY_FACE _DownTex
#endif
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
uniform lowp sampler2D SKY_FACE;
uniform lowp vec4 _Tint;
varying highp vec2 vUV;
void main() { gl_FragColor = vec4(texture2D(SKY_FACE, vUV).rgb * _Tint.rgb * 2.0, 1.0); }
#endif
