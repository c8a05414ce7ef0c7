/*
 * Builds a new four-vertex mesh on each call, copying the caller's corners into script arrays
 * before handing them to the mesh.
 */
#include "Game/UI/Map/QuadMesh.h"

#include "ScriptingAPI/Graphics/Mesh.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{
VantoEngine::Mesh* QuadMesh(const VantoEngine::Vector3 (&corners)[4])
{
    auto* vertices = scriptrt::NewArray<VantoEngine::Vector3>(4);
    for (size_t k = 0; k < 4; ++k)
        (*vertices)[k] = corners[k];
    auto* uv = scriptrt::NewArray<VantoEngine::Vector2>(4);
    (*uv)[0] = {0.0f, 0.0f};
    (*uv)[1] = {0.0f, 1.0f};
    (*uv)[2] = {1.0f, 1.0f};
    (*uv)[3] = {1.0f, 0.0f};
    auto* triangles = scriptrt::NewArray<int32_t>(6);
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline in turn; a zigzag order would fold the quad.
    const int32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (size_t k = 0; k < 6; ++k)
        (*triangles)[k] = order[k];
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    mesh->set_vertices(vertices);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace Game::Authoring
