#include "Runtime/Graphics/Renderer.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

const TypeRecord* Renderer::GetType() const
{
    return &TypeOf::Renderer;
}

Transform& Renderer::GetTransformForBatching() const
{
    Transform* transform = GetGameObject().QueryTransform();
    VANTO_ASSERT(transform != nullptr);
    return *transform;
}

void Renderer::UpdateTransformInfo()
{
    m_WorldMatrix = GetTransformForBatching().GetLocalToWorldMatrix();
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

void Renderer::SetLocalAABB(const AABB& bounds)
{
    m_LocalAABB = bounds;
    m_TransformInfoStale = true;
}

VANTO_REGISTER_ABSTRACT_CLASS(Renderer, Renderer);
