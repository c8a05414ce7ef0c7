#version 100
// Billboard trees: each vertex is a cut-out outline point (u, v) in 0..1 of one instance at P (object space, the
// world matrix applied by MVP), with the instance's scale (sw, sh), rotation r and a fourth value.
//   T      = vanto_BillboardTangent.xyz, the camera's horizontal axis (z × up, towards the camera's left); with
//            BILLBOARD_FACE_CAMERA_POS the same axis for the direction from P to the camera position instead:
//            b = vanto_BillboardCameraParams.xyz − P, T = normalise(−b.z, 0, b.x).
//   corner = P + T × (0.5 − u) × width × sw + (0, 1, 0) × (v × height + bottom) × sh, with
//            (width, height, bottom) = vanto_BillboardSize.xyz; position = MVP × corner.
//   view   = the atlas rectangle of index ⌊fract((angle + r) ÷ 2π) × views + 0.5⌋ mod views, angle the camera's
//            (vanto_BillboardCameraParams.w), views = vanto_BillboardInfo.x; uv = rect.xy + (u, v) × rect.zw.
//   colour = texture(_MainTex, uv) × _Color, discarded where its alpha is below _Cutoff. No culling: both faces.
// TERRAIN_TREE_BILLBOARD, the terrain's batched tree billboards instead: four vertices at the tree's position P with its
// colour; corner = P + _TreeBillboardCameraRight.xyz × TEXCOORD1.x + _TreeBillboardCameraUp.xyz × TEXCOORD1.y (the
// imposter camera's axes), uv = (TEXCOORD0.x, 1 when TEXCOORD0.y > 0, else 0) in the imposter atlas; colour = texture ×
// _Color × the vertex colour.
#ifdef VERTEX
#ifdef TERRAIN_TREE_BILLBOARD
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
attribute vec4 in_TEXCOORD0;
attribute vec4 in_TEXCOORD1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
varying highp vec2 vUV;
varying lowp vec4 vColor;
void main()
{
    highp vec3 corner = in_POSITION0.xyz + _TreeBillboardCameraRight.xyz * in_TEXCOORD1.x +
                        _TreeBillboardCameraUp.xyz * in_TEXCOORD1.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);
    vUV = vec2(in_TEXCOORD0.x, in_TEXCOORD0.y > 0.0 ? 1.0 : 0.0);
    vColor = in_COLOR0;
}
#else
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
attribute vec4 in_TEXCOORD1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 vanto_BillboardTangent;
uniform highp vec4 vanto_BillboardCameraParams;
uniform highp vec4 vanto_BillboardInfo;
uniform highp vec4 vanto_BillboardSize;
uniform highp vec4 vanto_BillboardImageTexCoords[16];
varying highp vec2 vUV;
void main()
{
    highp vec3 p = in_POSITION0.xyz;
#ifdef BILLBOARD_FACE_CAMERA_POS
    highp vec3 b = vanto_BillboardCameraParams.xyz - p;
    highp vec3 t = normalize(vec3(-b.z, 0.0, b.x) + vec3(1e-12, 0.0, 0.0));
#else
    highp vec3 t = vanto_BillboardTangent.xyz;
#endif
    highp vec2 outline = in_TEXCOORD0.xy;
    highp vec4 instance = in_TEXCOORD1;
    highp vec3 corner = p + t * ((0.5 - outline.x) * vanto_BillboardSize.x * instance.x);
    corner.y += (outline.y * vanto_BillboardSize.y + vanto_BillboardSize.z) * instance.y;
    gl_Position = glstate_matrix_mvp * vec4(corner, 1.0);

    highp float views = max(vanto_BillboardInfo.x, 1.0);
    highp float turn = fract((vanto_BillboardCameraParams.w + instance.z) / 6.28318530718);
    int view = int(mod(floor(turn * views + 0.5), views));
    highp vec4 rect = vanto_BillboardImageTexCoords[0];
    for (int i = 1; i < 16; ++i)
    {
        if (i == view)
            rect = vanto_BillboardImageTexCoords[i];
    }
    vUV = rect.xy + outline * rect.zw;
}
#endif
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying highp vec2 vUV;
#ifdef TERRAIN_TREE_BILLBOARD
varying lowp vec4 vColor;
#endif
void main()
{
    lowp vec4 colour = texture2D(_MainTex, vUV) * _Color;
#ifdef TERRAIN_TREE_BILLBOARD
    colour *= vColor;
#endif
    if (colour.a < _Cutoff)
        discard;
    gl_FragColor = colour;
}
#endif
