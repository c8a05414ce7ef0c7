#pragma once

#include "Runtime/Graphics/Tessellator/SweepDictionary.h"

class HalfEdgeMesh;
struct HalfEdge;
struct TessellatorAllocator;

// The area between two consecutive edges that cross the sweep line.
struct SweepRegion
{
    HalfEdge* upperEdge;
    SweepDictionary::Node* node;
    int windingNumber;
    bool inside;
    bool sentinel;     // bounded by one of the two edges that frame the sweep
    bool dirty;        // its upper edge must be checked against the edge below
    bool fixUpperEdge; // its upper edge is temporary and will be replaced
};

bool IsInsideByFillRule(int fillRule, int windingNumber);

// Sweeps the projected mesh (every vertex has s and t, inside [boundsMin, boundsMax]) into a planar
// subdivision whose faces are monotone in s and marked inside by the fill rule, then removes faces of
// two edges. False when memory runs out or the input defeats the sweep (it then stops rather than loop);
// the mesh is then fit only to be destroyed.
[[nodiscard]] bool SweepMesh(HalfEdgeMesh& mesh, const TessellatorAllocator& hooks, BucketPool& regionPool,
                             int fillRule, const float boundsMin[2], const float boundsMax[2]);
