#pragma once

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Objects/Component.h"

class Transform;

// The part of every renderer that bounds queries read: its world matrix and bounds, derived from its
// game object's transform and refreshed only when marked stale.
class Renderer : public Vanto::Component
{
public:
    explicit Renderer(MemLabelIdentifier label) : Component(label) {}

    const TypeRecord* GetType() const override;

    // Recomputes the world matrix and world bounds from the game object's transform.
    virtual void UpdateTransformInfo();

    // The transform this renderer is drawn under: its own (static batching does not exist yet).
    Transform& GetTransformForBatching() const;

    bool IsTransformInfoStale() const { return m_TransformInfoStale; }
    void SetTransformInfoStale() { m_TransformInfoStale = true; }
    void ClearTransformInfoStale() { m_TransformInfoStale = false; }

    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const AABB& GetWorldAABB() const { return m_WorldAABB; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    // Bounds in the renderer's own space; the world bounds follow at the next refresh.
    void SetLocalAABB(const AABB& bounds);

private:
    Matrix4x4f m_WorldMatrix = Matrix4x4f::identity;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    bool m_TransformInfoStale = true;
};
