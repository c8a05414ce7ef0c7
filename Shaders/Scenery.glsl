#version 100
// Scenery: the ground of one map tile (the sea where no province lies), drawn opaque under the provinces.
//   map    = the fragment's place on the map: mix(_TileRect.zw, _TileRect.xy, (u, 1 − v)), the tile's
//            west-south corner at uv (0, 1) and its east-north corner at (1, 0) (the tile lies face up)
//   view   = the camera's ground rectangle (_ViewRect.xy, _ViewRect.zw) with its y negated: the feeder
//            measures southwards from the south edge, the tile northwards
//   inside = 1 when map lies within the view rectangle, else 0
//   detail = inside × clamp(_ViewZoom / 20, 0, 1)                        (full at the close limit)
//   colour = (mix(_Color.rgb, _DetailColor.rgb, detail × _DetailColor.a), 1)
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TileRect;
varying highp vec2 vMap;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vMap = mix(_TileRect.zw, _TileRect.xy, vec2(in_TEXCOORD0.x, 1.0 - in_TEXCOORD0.y));
}
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
uniform lowp vec4 _DetailColor;
uniform highp vec4 _ViewRect;
uniform mediump float _ViewZoom;
varying highp vec2 vMap;
void main()
{
    highp vec2 first = vec2(_ViewRect.x, -_ViewRect.y);
    highp vec2 second = vec2(_ViewRect.z, -_ViewRect.w);
    highp vec2 low = min(first, second);
    highp vec2 high = max(first, second);
    lowp float inside = step(low.x, vMap.x) * step(vMap.x, high.x) * step(low.y, vMap.y) * step(vMap.y, high.y);
    lowp float detail = inside * clamp(_ViewZoom / 20.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(_Color.rgb, _DetailColor.rgb, detail * _DetailColor.a), 1.0);
}
#endif
