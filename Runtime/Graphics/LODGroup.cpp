#include "Runtime/Graphics/LODGroup.h"

#include <algorithm>

#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"

LODGroup::LODGroup(int32_t instanceID, GameObject* owner) : m_InstanceID(instanceID), m_GameObject(owner) {}

LODGroup::~LODGroup()
{
    ReleaseRenderers();
}

void LODGroup::ReleaseRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->SetLODGroup(nullptr);
    m_Renderers.clear();
}

void LODGroup::SetLODs(std::vector<LOD> lods)
{
    ReleaseRenderers();
    if (lods.size() > kMaxLODLevels)
        lods.resize(kMaxLODLevels);
    m_LODs = std::move(lods);
    for (const LOD& lod : m_LODs)
        for (int32_t id : lod.renderers)
        {
            Renderer* renderer = PPtr<Renderer>(id).Resolve();
            if (renderer == nullptr || std::find(m_Renderers.begin(), m_Renderers.end(), renderer) != m_Renderers.end())
                continue;
            if (renderer->GetLODGroup() != nullptr && renderer->GetLODGroup() != this)
                renderer->GetLODGroup()->RemoveRenderer(*renderer);
            m_Renderers.push_back(renderer);
            renderer->SetLODGroup(this);
        }
}

std::pair<uint32_t, uint32_t> LODGroup::GetRendererLODMask(const Renderer& renderer) const
{
    const int32_t id = renderer.GetInstanceID();
    uint32_t mask = 0;
    for (size_t i = 0; i < m_LODs.size(); ++i)
    {
        const dynamic_array<int32_t>& ids = m_LODs[i].renderers;
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            mask |= 1u << i;
    }
    return {mask, m_CullIndex};
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        if (m_Renderers[i] == &renderer)
        {
            m_Renderers[i] = m_Renderers.back();
            m_Renderers.pop_back();
            renderer.SetLODGroup(nullptr);
            return;
        }
}

MinMaxAABB LODGroup::CalculateLocalBounds() const
{
    MinMaxAABB result;
    const Transform* transform = m_GameObject != nullptr ? m_GameObject->QueryTransform() : nullptr;
    const Matrix4x4f worldToLocal = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    for (const LOD& lod : m_LODs)
        for (int32_t id : lod.renderers)
        {
            Renderer* renderer = PPtr<Renderer>(id).Resolve();
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr)
                continue;
            const AABB& local = renderer->GetLocalAABB();
            if (local.m_Extent == Vector3f::zero && local.m_Center == Vector3f::zero)
                continue; // a renderer without known bounds
            Matrix4x4f toGroup;
            MultiplyMatrices4x4(worldToLocal, renderer->GetWorldMatrix(), toGroup);
            Vector3f corners[8];
            GetAABBCorners(local, corners);
            for (const Vector3f& corner : corners)
                result.Encapsulate(toGroup.MultiplyPoint3(corner));
        }
    return result;
}
