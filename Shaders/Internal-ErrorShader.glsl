#version 100
// The error shader: every pixel flat magenta, colour = (1, 0, 1, 1); position = MVP × vertex.
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
