#version 100
// Hidden/Internal-Flare: the lens flares, drawn after a camera's scene over everything in it.
//   colour = _FlareTexture(uv) × vertex colour; the vertex colour is the element's, already scaled by the flare's
//   brightness and fade.
//   Added to the target (one plus one); no depth test, no depth write, no culling (quads face either way).
// position = MVP × vertex; the flare vertices are in view space and drawn under an identity view.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute mediump vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vColor = in_COLOR0;
    vUV = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _FlareTexture;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_FragColor = texture2D(_FlareTexture, vUV) * vColor;
}
#endif
