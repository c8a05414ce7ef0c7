#version 100
// UI/Default and, with SEPARATE_ALPHA_TEXTURE, UI/DefaultETC1: the shader of canvas graphics.
//   texel  = texture(_MainTex, uv × _MainTex_ST.xy + _MainTex_ST.zw); UI/DefaultETC1 takes its alpha from the red
//            channel of _AlphaTex at the same uv.
//   colour = (texel + _TextureSampleAdd) × vertex colour. _TextureSampleAdd is (1, 1, 1, 0) for alpha-only textures
//            (text), so their alpha tints the vertex colour, and (0, 0, 0, 0) otherwise.
//   With _UseClipRect 1 the alpha is 0 outside _ClipRect (x min, y min, x max, y max) in the canvas's space, where
//   the vertex positions are; an edge counts as inside.
//   With the keyword UI_ALPHA_CLIP, a fragment whose alpha is below 0.001 is discarded (it writes no stencil).
//   Blended source alpha over one minus source alpha; no depth write, no culling.
// State bound to values (the names the UI library sets):
//   depth compare: the global "vanto_GUIZTestMode" (8 always while overlay canvases draw, 4 less-or-equal when
//   cameras draw canvases); colour write mask: _ColorWriteMask (15 all, 0 none);
//   stencil: reference _StencilRef, compare function _StencilCompare (8 always), pass operation _StencilPassOp
//   (0 keep, 1 zero, 2 replace), read mask _StencilReadMask, write mask _StencilWriteMask (255 each); fail and
//   depth-fail keep. _UseAlphaClip (0 or 1) records on the material whether UI_ALPHA_CLIP is on.
// position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute mediump vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying mediump vec4 vColor;
varying highp vec2 vUV;
varying highp vec2 vCanvasPosition;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0;
    vUV = in_TEXCOORD0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    vCanvasPosition = in_POSITION0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
#ifdef SEPARATE_ALPHA_TEXTURE
uniform lowp sampler2D _AlphaTex;
#endif
uniform mediump vec4 _TextureSampleAdd;
uniform highp vec4 _ClipRect;
uniform mediump float _UseClipRect;
varying mediump vec4 vColor;
varying highp vec2 vUV;
varying highp vec2 vCanvasPosition;
void main()
{
    mediump vec4 texel = texture2D(_MainTex, vUV);
#ifdef SEPARATE_ALPHA_TEXTURE
    texel.a = texture2D(_AlphaTex, vUV).r;
#endif
    mediump vec4 colour = (texel + _TextureSampleAdd) * vColor;
    if (_UseClipRect > 0.5)
    {
        highp vec2 inside = step(_ClipRect.xy, vCanvasPosition) * step(vCanvasPosition, _ClipRect.zw);
        colour.a *= inside.x * inside.y;
    }
#ifdef UI_ALPHA_CLIP
    if (colour.a < 0.001)
        discard;
#endif
    gl_FragColor = colour;
}
#endif
