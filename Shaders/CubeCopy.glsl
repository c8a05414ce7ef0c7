#version 300 es
// Cube face copy: colour = textureLod(_MainTex, d, _Level), d the face direction the quad's corners carry in
// their texture coordinate (interpolated, not normalised); no blending, depth always passes and is not written.
// Position = MVP × vertex.
#ifdef VERTEX
in vec4 in_POSITION0;
in vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 vDir;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vDir = in_TEXCOORD0.xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp samplerCube _MainTex;
uniform highp float _Level;
in highp vec3 vDir;
out lowp vec4 fragColor;
void main() { fragColor = textureLod(_MainTex, vDir, _Level); }
#endif
