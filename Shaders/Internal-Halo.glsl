#version 100
// Hidden/Internal-Halo: the light halos, drawn after a camera's scene.
//   colour = vertex colour × _HaloFalloff(uv).a; the vertex colour is the halo's, already faded near the camera,
//   and the falloff texture's alpha runs from 1 at its centre to 0 at its edge.
//   Added to the target (one plus one); depth compare less-or-equal, no depth write, no culling.
// position = MVP × vertex; the halo vertices are in view space and drawn under an identity view.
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
uniform lowp sampler2D _HaloFalloff;
varying mediump vec4 vColor;
varying highp vec2 vUV;
void main()
{
    gl_FragColor = vColor * texture2D(_HaloFalloff, vUV).a;
}
#endif
