#version 100
// Vertex colours: colour = vertex colour; position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute lowp vec4 in_COLOR0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 vColor;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vColor = in_COLOR0; }
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
