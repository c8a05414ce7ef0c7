#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class Mesh;

// Appends the mesh's stored object data in the stream form Mesh reads: packed into a compressed record
// when the mesh has a compression level, unless `rawData` keeps the vertices, indices and skin as they are.
void WriteMesh(Mesh& mesh, bool rawData, dynamic_array<uint8_t>& out);

enum class PrimitiveMeshKind
{
    // Six faces of four vertices each, edge 1, centred on the origin.
    Cube,
    // One face of 1 × 1 in the xy plane, facing -z.
    Quad,
    // 10 × 10 in the xz plane, facing +y, in 10 × 10 cells.
    Plane,
    // Light volumes, each holding the unit volume it stands for (its faces outside it), faces outward:
    // an icosahedron around the unit sphere (20 faces),
    Icosahedron,
    // an icosahedron subdivided twice around the unit sphere (320 faces),
    Icosphere,
    // a pyramid from its apex at the origin to a square base at z = 1 with corners (±1, ±1, 1).
    Pyramid,
};

// Fills an empty mesh with the primitive: positions, normals, tangents, UV0 and one triangle sub-mesh.
void MakePrimitiveMesh(Mesh& mesh, PrimitiveMeshKind kind);
