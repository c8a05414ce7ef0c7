/*
 * Keeps a link between two transforms in step with the navigation mesh. Changes to the settings
 * only set m_NeedsRebuild; UpdateLink later acts on it, or on an end that has moved, and
 * RebuildLink replaces the manager's link. m_Link is the handle of the current link, with 0 for
 * none, and the recorded end positions and radius decide when movement matters. AddToManager and
 * RemoveFromManager bracket the time in which the manager knows the component.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
// A link with this area gets no connection: RebuildLink removes the old one and adds nothing.
constexpr int32_t kNotWalkableArea = 1;
} // namespace

OffMeshLink::OffMeshLink(MemLabelIdentifier label) : Behaviour(label)
{
    Reset();
}

const TypeRecord* OffMeshLink::GetType() const
{
    return &TypeOf::OffMeshLink;
}

void OffMeshLink::Reset()
{
    Behaviour::Reset();
    m_Start = PPtr<Transform>();
    m_End = PPtr<Transform>();
    m_CostOverride = -1.0f;
    m_Area = 0;
    m_AutoUpdatePositions = true;
    m_Bidirectional = true;
    m_Activated = true;
    m_NeedsRebuild = true;
}

template <class TransferFunction> void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    // Stored unsigned but held signed, so the value goes through a local. Writing leaves m_Area
    // unchanged, as the two conversions cancel out.
    uint32_t area = static_cast<uint32_t>(m_Area);
    transfer.Transfer(area, "m_AreaIndex");
    m_Area = static_cast<int32_t>(area);
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
    transfer.Transfer(m_Bidirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    // Pads after the three flags so that whatever follows in the stream starts aligned.
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(OffMeshLink);

void OffMeshLink::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    // Loading may have replaced any setting, so a link built from the earlier values is no longer
    // valid.
    m_NeedsRebuild = true;
}

void OffMeshLink::SetStart(Transform* start)
{
    // Like the other setters, this defers the work: several changes before the next UpdateLink
    // cost one rebuild.
    m_Start = PPtr<Transform>(start);
    m_NeedsRebuild = true;
}

void OffMeshLink::SetEnd(Transform* end)
{
    m_End = PPtr<Transform>(end);
    m_NeedsRebuild = true;
}

void OffMeshLink::SetCostOverride(float cost)
{
    m_CostOverride = cost;
    m_NeedsRebuild = true;
}

void OffMeshLink::SetArea(int32_t area)
{
    m_Area = area;
    m_NeedsRebuild = true;
}

void OffMeshLink::SetBidirectional(bool bidirectional)
{
    m_Bidirectional = bidirectional;
    m_NeedsRebuild = true;
}

void OffMeshLink::SetActivated(bool activated)
{
    m_Activated = activated;
    m_NeedsRebuild = true;
}

// Without a navigation manager a link stays off every list.
void OffMeshLink::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    m_NeedsRebuild = true;
    // m_ManagerIndex is the component's place in the manager's list, and UnregisterOffMeshLink
    // needs it later.
    manager->RegisterOffMeshLink(*this, m_ManagerIndex);
}

void OffMeshLink::RemoveFromManager()
{
    // The link is taken out of the mesh before the component leaves the list, after which
    // UpdateLink may no longer be called to tidy it.
    RemoveLink();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager != nullptr)
        manager->UnregisterOffMeshLink(m_ManagerIndex);
}

// An end object that does not resolve has not moved.
bool OffMeshLink::EndMoved(const PPtr<Transform>& end, const Vector3f& placed) const
{
    const Transform* transform = end.Resolve();
    // Compares squares to avoid a root. With a radius of 0.5 the limit is 0.25: a shift of 0.4
    // gives 0.16 and is ignored, while 0.6 gives 0.36 and triggers a rebuild.
    return transform != nullptr && SqrMagnitude(transform->GetPosition() - placed) > m_Radius * m_Radius;
}

void OffMeshLink::UpdateLink()
{
    // Setting changes rebuild even with automatic updates off; that switch governs only movement
    // of the ends.
    if (m_NeedsRebuild ||
        (m_AutoUpdatePositions && (EndMoved(m_Start, m_StartPosition) || EndMoved(m_End, m_EndPosition))))
        RebuildLink();
}

void OffMeshLink::RebuildLink()
{
    // Leaves m_NeedsRebuild as it is, so a pending change is still carried out once the component
    // is active and enabled.
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive() || !GetEnabled())
        return;
    // The old link goes before the new conditions are tested, so an end that no longer resolves
    // leaves no stale connection.
    RemoveLink();
    const Transform* start = m_Start.Resolve();
    const Transform* end = m_End.Resolve();
    NavMeshManager* manager = GetNavMeshManager();
    // Returns with m_NeedsRebuild untouched; if it was set, the next UpdateLink tries again, for
    // instance once a missing end resolves.
    if (start == nullptr || end == nullptr || m_Area == kNotWalkableArea || manager == nullptr)
        return;
    const Vector3f from = start->GetPosition();
    const Vector3f to = end->GetPosition();
    m_Link = manager->AddOffMeshLink(from.GetPtr(), to.GetPtr(), GetInstanceID(), m_Bidirectional ? 1u : 0u,
                                     static_cast<uint8_t>(m_Area));
    if (m_Link != 0)
    {
        // Cost and activation belong to the manager's link, not to AddOffMeshLink's arguments, so
        // they are applied again after each rebuild.
        manager->SetOffMeshLinkCostModifier(m_Link, m_CostOverride);
        manager->SetOffMeshLinkActivated(m_Link, m_Activated);
        (void)manager->GetOffMeshLinkEnds(m_Link, m_StartPosition.GetPtr(), m_EndPosition.GetPtr(), &m_Radius);
    }
    else
    {
        // The manager gave no link. Recording the wanted positions and clearing the flag below
        // avoids a new attempt on each update; the next waits for a setting to change or an end to
        // move.
        m_StartPosition = from;
        m_EndPosition = to;
    }
    m_NeedsRebuild = false;
}

void OffMeshLink::RemoveLink()
{
    if (m_Link == 0)
        return;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RemoveOffMeshLink(m_Link);
    // Cleared even when the manager is already gone, so the handle is never used again and a
    // second call does nothing.
    m_Link = 0;
}

VANTO_REGISTER_CLASS(OffMeshLink, OffMeshLink);
