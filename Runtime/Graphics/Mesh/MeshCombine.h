#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

class Mesh;

// One input of Mesh::CombineMeshes: a sub-mesh of a mesh placed by a matrix. A channel the additional-streams
// mesh holds is taken from it instead of from the mesh.
struct CombineInstance
{
    Mesh* mesh = nullptr;
    Mesh* additionalStreams = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::identity;
};
