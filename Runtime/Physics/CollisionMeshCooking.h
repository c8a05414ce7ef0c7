#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;
class Mesh;
namespace physkit
{
class OutputStream;
}

// Collision data of a mesh and its cooking into the kit's convex and triangle meshes. Main thread: the
// cooking object's parameters are changed and restored around each cook, so two cooks must not overlap.

// The mesh's positions (welded: equal positions become the first of them) and its sub-meshes as one 16-bit
// triangle list; `remap` gives each extracted vertex the welded vertex it became. False, reported once,
// for a mesh without its CPU copy, with a non-finite vertex or with a sub-mesh that is neither triangles
// nor a strip; false silently for a mesh without vertices.
bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<int>& remap);
// The owner's hierarchy path (for a per-object mesh), the asset path and the mesh's name, as the
// extraction's messages end.
EngineString CollisionMeshDescription(const Mesh& mesh);
// Cooks the collision data into the stream: the vertices moved by the matrix's affine part unless the
// transform type is 0, a triangle mesh with flipped normals under an odd negative scale (type bit 4) or a
// convex hull (inflated by the cooking parameters' skin width when asked).
bool CookCollisionMesh(const Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform, int32_t transformType,
                       physkit::OutputStream& stream);
// A kit mesh of the kind, cooked with the skin width and read back; null when cooking or reading fails.
void* CreateCollisionMesh(const Mesh& mesh, bool convex, bool inflate, const Matrix4x4f& transform,
                          int32_t transformType, float skinWidth);
// The cooked bytes into `out` (the cooking parameters' first word 2 with the platform switch, else 0);
// `out` is emptied when cooking fails.
void CookCollisionMeshToBytes(const Mesh& mesh, bool convex, bool inflate, bool platformSwitch,
                              dynamic_array<uint8_t>& out);
