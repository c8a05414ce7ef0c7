/*
 * Keeps a group of detail levels, the renderers they name and the group's record in the manager.
 * The levels store instance IDs, which linking resolves into a list without duplicates while
 * pointing each renderer back at its group. Changing the levels therefore releases the old
 * renderers, replaces the levels and links again, in that order. Changes to the reference point,
 * size or levels refresh the manager's record, which exists only while the group is added and its
 * cull index is not 0.
 */
#include "Runtime/Graphics/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <typename TransferFunction> void LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(fadeTransitionWidth, "fadeTransitionWidth");
    // The levels keep plain instance IDs in memory, but object references are what gets
    // transferred. The IDs are wrapped before the transfer and unwrapped after it, so the same
    // code serves reading and writing, and the array takes whatever length was read.
    dynamic_array<PPtr<Renderer>> stored(kMemTempAlloc);
    stored.reserve(renderers.size());
    for (int32_t id : renderers)
        stored.push_back(PPtr<Renderer>(id));
    transfer.TransferSTLStyleArray(stored, "renderers");
    renderers.resize_uninitialized(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        renderers[i] = stored[i].GetInstanceID();
}

LODGroup::LODGroup(MemLabelIdentifier label) : Behaviour(label) {}

LODGroup::LODGroup(int32_t instanceID, GameObject* owner) : Behaviour(kMemRenderer)
{
    SetInstanceID(instanceID);
    SetGameObjectInternal(owner);
}

LODGroup::~LODGroup()
{
    // Clears the renderers' pointers to this group, which would otherwise dangle.
    ReleaseRenderers();
}

const TypeRecord* LODGroup::GetType() const
{
    return &TypeOf::LODGroup;
}

void LODGroup::Reset()
{
    Behaviour::Reset();
    m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = 1.0f;
    m_FadeMode = kLODFadeNone;
    m_AnimateCrossFading = 0;
}

template <class TransferFunction> void LODGroup::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_FadeMode, "m_FadeMode");
    transfer.Transfer(m_AnimateCrossFading, "m_AnimateCrossFading");
    transfer.Align();
    transfer.TransferSTLStyleArray(m_LODs, "m_LODs");
}

VANTO_IMPLEMENT_TRANSFERS(LODGroup);

VANTO_REGISTER_CLASS(LODGroup, LODGroup);

void LODGroup::AwakeFromLoad(int32_t awakeMode)
{
    // Stored levels point at their renderers only once everything they name is loaded.
    if (m_LODs.size() > kMaxLODLevels)
        m_LODs.resize(kMaxLODLevels);
    // Linking skips renderers already in the list, so the list is emptied first. This also frees
    // renderers that the loaded levels no longer name.
    ReleaseRenderers();
    LinkRenderers();
    Behaviour::AwakeFromLoad(awakeMode);
    RefreshManagerRecord();
}

void LODGroup::AddToManager()
{
    // The index is stored before the renderers are handed the group again, so a call to
    // GetRendererLODMask from then on returns the new one.
    m_CullIndex = GetLODGroupManager().AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize());
    RequeueRenderers();
}

void LODGroup::RemoveFromManager()
{
    if (LODGroupManager* manager = GetLODGroupManagerPtr())
        manager->ReleaseLODGroup(m_CullIndex);
    // Reset even when the manager no longer exists, so no stale index is handed out.
    m_CullIndex = 0;
    RequeueRenderers();
}

void LODGroup::RefreshManagerRecord()
{
    if (IsAddedToManager() && m_CullIndex != 0)
        GetLODGroupManager().UpdateLODGroup(m_CullIndex, *this, GetWorldReferencePoint(), GetWorldSize());
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    RefreshManagerRecord();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    RefreshManagerRecord();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const GameObject* owner = GetGameObjectPtr();
    const Transform* transform = owner != nullptr ? owner->QueryTransform() : nullptr;
    // Without a game object or transform, the local point is used as the world point.
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

float LODGroup::GetWorldSize() const
{
    const GameObject* owner = GetGameObjectPtr();
    const Transform* transform = owner != nullptr ? owner->QueryTransform() : nullptr;
    if (transform == nullptr)
        return m_Size;
    const Vector3f scale = transform->GetLossyScale();
    // The largest axis decides, and the absolute value keeps mirrored objects positive: size 2
    // with scale (1, -3, 2) gives 6.
    return m_Size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

void LODGroup::ReleaseRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->SetLODGroup(nullptr);
    m_Renderers.clear();
}

void LODGroup::RequeueRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->SetLODGroup(this);
}

void LODGroup::LinkRenderers()
{
    for (const LOD& lod : m_LODs)
        for (int32_t id : lod.renderers)
        {
            Renderer* renderer = PPtr<Renderer>(id).Resolve();
            // IDs that do not resolve are skipped but stay in their level. A renderer named by
            // several levels is linked once.
            if (renderer == nullptr || std::find(m_Renderers.begin(), m_Renderers.end(), renderer) != m_Renderers.end())
                continue;
            // A renderer belongs to one group at a time. The other group must let go first,
            // because its RemoveRenderer sets the renderer's group to null and would undo the link
            // made below.
            if (renderer->GetLODGroup() != nullptr && renderer->GetLODGroup() != this)
                renderer->GetLODGroup()->RemoveRenderer(*renderer);
            m_Renderers.push_back(renderer);
            renderer->SetLODGroup(this);
        }
}

void LODGroup::SetLODs(std::vector<LOD> lods)
{
    ReleaseRenderers();
    if (lods.size() > kMaxLODLevels)
        lods.resize(kMaxLODLevels);
    m_LODs = std::move(lods);
    LinkRenderers();
    RefreshManagerRecord();
}

std::pair<uint32_t, uint32_t> LODGroup::GetRendererLODMask(const Renderer& renderer) const
{
    const int32_t id = renderer.GetInstanceID();
    uint32_t mask = 0;
    for (size_t i = 0; i < m_LODs.size(); ++i)
    {
        const dynamic_array<int32_t>& ids = m_LODs[i].renderers;
        // Each level that names the renderer sets its own bit: levels 0 and 2 give 1 + 4 = 5. A
        // renderer in no level gets 0.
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
            // The last entry fills the gap, so the order of the list is not kept. The levels still
            // hold the renderer's ID.
            m_Renderers[i] = m_Renderers.back();
            m_Renderers.pop_back();
            renderer.SetLODGroup(nullptr);
            return;
        }
}

MinMaxAABB LODGroup::CalculateLocalBounds() const
{
    MinMaxAABB result;
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryTransform() : nullptr;
    const Matrix4x4f worldToLocal = transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
    for (const LOD& lod : m_LODs)
        for (int32_t id : lod.renderers)
        {
            Renderer* renderer = PPtr<Renderer>(id).Resolve();
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr)
                continue;
            const AABB& local = renderer->GetLocalAABB();
            // Counting such a renderer would pull its origin into the bounds.
            if (local.m_Extent == Vector3f::zero && local.m_Center == Vector3f::zero)
                continue; // a renderer without known bounds
            Matrix4x4f toGroup;
            MultiplyMatrices4x4(worldToLocal, renderer->GetWorldMatrix(), toGroup);
            // All eight corners are transformed because a rotation between the two spaces can make
            // any of them the outermost one.
            Vector3f corners[8];
            GetAABBCorners(local, corners);
            for (const Vector3f& corner : corners)
                result.Encapsulate(toGroup.MultiplyPoint3(corner));
        }
    return result;
}
