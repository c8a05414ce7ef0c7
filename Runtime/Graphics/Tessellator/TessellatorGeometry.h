#pragma once

#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"

// The predicates that order the sweep, on the projected coordinates (s, t) of vertices. The sweep moves
// in increasing s; t breaks ties. The transposed forms exchange the roles of s and t.

inline bool VertexEqual(const MeshVertex& u, const MeshVertex& v)
{
    return u.s == v.s && u.t == v.t;
}

inline bool VertexLessEqual(const MeshVertex& u, const MeshVertex& v)
{
    return u.s < v.s || (u.s == v.s && u.t <= v.t);
}

inline bool TransposedLessEqual(const MeshVertex& u, const MeshVertex& v)
{
    return u.t < v.t || (u.t == v.t && u.s <= v.s);
}

// For u <= v <= w: how far v lies above the segment u-w at v's position along the sweep (0 for a segment
// across it); `Along` is the sweep's coordinate, `Across` the other.
template <float MeshVertex::*Along, float MeshVertex::*Across>
float HeightAbove(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    const float gapL = v.*Along - u.*Along;
    const float gapR = w.*Along - v.*Along;
    if (gapL + gapR > 0.0f)
    {
        if (gapL < gapR)
            return (v.*Across - u.*Across) + (u.*Across - w.*Across) * (gapL / (gapL + gapR));
        return (v.*Across - w.*Across) + (w.*Across - u.*Across) * (gapR / (gapL + gapR));
    }
    return 0.0f;
}

// The sign of HeightAbove at less cost.
template <float MeshVertex::*Along, float MeshVertex::*Across>
float SideOf(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    const float gapL = v.*Along - u.*Along;
    const float gapR = w.*Along - v.*Along;
    if (gapL + gapR > 0.0f)
        return (v.*Across - w.*Across) * gapL + (v.*Across - u.*Across) * gapR;
    return 0.0f;
}

inline float EdgeHeightAt(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    return HeightAbove<&MeshVertex::s, &MeshVertex::t>(u, v, w);
}

inline float EdgeSide(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    return SideOf<&MeshVertex::s, &MeshVertex::t>(u, v, w);
}

inline float TransposedEdgeHeightAt(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    return HeightAbove<&MeshVertex::t, &MeshVertex::s>(u, v, w);
}

inline float TransposedEdgeSide(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    return SideOf<&MeshVertex::t, &MeshVertex::s>(u, v, w);
}

// The corner u, v, w turns counter-clockwise or is straight.
inline bool VertexCounterClockwise(const MeshVertex& u, const MeshVertex& v, const MeshVertex& w)
{
    return u.s * (v.t - w.t) + v.s * (w.t - u.t) + w.s * (u.t - v.t) >= 0.0f;
}

// |Δs| + |Δt|.
float VertexDistanceL1(const MeshVertex& u, const MeshVertex& v);

// Where the edges o1-d1 and o2-d2 cross: written into the s and t of `out`, one coordinate at a time,
// each from the two end points closest to it, so that the point stays within both edges' ranges.
// Edges that touch only at an end point give that point.
void EdgeIntersect(const MeshVertex& o1, const MeshVertex& d1, const MeshVertex& o2, const MeshVertex& d2,
                   MeshVertex& out);
