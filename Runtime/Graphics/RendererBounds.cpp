/*
 * Answers how large a game object's renderer is, either in world space or in the space of its
 * batching transform. Both queries first fetch the renderer through one helper that refreshes
 * stale transform data, then reject a box without extent, and only then write the result. Because
 * of that refresh, a query can change the renderer's cached state.
 */
#include "Runtime/Graphics/RendererBounds.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The game object's first renderer with its transform data brought up to date; null without one.
Renderer* QueryRefreshedRenderer(GameObject& gameObject)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.QueryComponentByType(&TypeOf::Renderer));
    // The flag is cleared only after the update, and an unflagged renderer keeps its cached data
    // even if its transform has moved.
    if (renderer != nullptr && renderer->IsTransformInfoStale())
    {
        renderer->UpdateTransformInfo();
        renderer->ClearTransformInfoStale();
    }
    return renderer;
}

bool HasExtent(const AABB& box)
{
    // A box that is flat on one or two axes still counts; a plane with extent (1, 0, 1) has
    // bounds.
    return box.m_Extent != Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

bool GetRendererWorldAABB(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = QueryRefreshedRenderer(gameObject);
    if (renderer == nullptr || !HasExtent(renderer->GetWorldAABB()))
    {
        out = AABB::zero;
        return false;
    }
    out = renderer->GetWorldAABB();
    return true;
}

AABB GetRendererWorldAABB(GameObject& gameObject)
{
    AABB bounds;
    // The result can be dropped because the other overload writes a zero box when it fails.
    static_cast<void>(GetRendererWorldAABB(gameObject, bounds));
    return bounds;
}

bool GetRendererLocalAABB(GameObject& gameObject, AABB& out)
{
    Renderer* renderer = QueryRefreshedRenderer(gameObject);
    if (renderer == nullptr || !HasExtent(renderer->GetLocalAABB()))
    {
        out = AABB::zero;
        return false;
    }
    // Local to world, then world to the batching transform's local space. When both transforms are
    // the same the product is the identity and the box comes back unchanged.
    Matrix4x4f toBatchSpace;
    MultiplyMatrices4x4(renderer->GetTransformForBatching().GetWorldToLocalMatrix(), renderer->GetWorldMatrix(),
                        toBatchSpace);
    TransformAABB(renderer->GetLocalAABB(), toBatchSpace, out);
    return true;
}
