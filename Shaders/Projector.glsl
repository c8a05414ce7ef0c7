#version 100
// Projector: p = vanto_Projector × vertex; where p.w > 0 and p.xy / p.w lies in 0..1, colour =
// texture(_ProjectedTex, p.xy / p.w) × _Color; elsewhere nothing is drawn. position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 vanto_Projector;
varying highp vec4 vProjected;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vProjected = vanto_Projector * in_POSITION0;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _ProjectedTex;
uniform lowp vec4 _Color;
varying highp vec4 vProjected;
void main()
{
    if (vProjected.w <= 0.0)
        discard;
    highp vec2 uv = vProjected.xy / vProjected.w;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        discard;
    gl_FragColor = texture2D(_ProjectedTex, uv) * _Color;
}
#endif
