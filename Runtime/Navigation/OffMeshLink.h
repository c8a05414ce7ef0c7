#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;

// A link between two transforms that the navigation manager puts into the mesh as an off-mesh link, and
// rebuilds when it is told to or, with auto update positions, when an end object moved farther than the
// link's radius. While added to the managers it is in the manager's link list. Main thread only.
class OffMeshLink final : public Behaviour
{
public:
    explicit OffMeshLink(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    // From the manager's agent slot while the world is playing: rebuilds only when needed.
    void UpdateLink();
    // Puts the link into the mesh anew from its end objects' positions; nothing unless enabled on an active
    // game object. Without a mesh the ends' positions are kept as they are.
    void RebuildLink();
    void RemoveLink();
    // The next update rebuilds the link.
    void SetNeedsRebuild() { m_NeedsRebuild = true; }

    // The setters make the next update rebuild the link.
    void SetStart(Transform* start);
    void SetEnd(Transform* end);
    void SetCostOverride(float cost);
    void SetArea(int32_t area);
    void SetBidirectional(bool bidirectional);
    void SetActivated(bool activated);
    void SetAutoUpdatePositions(bool autoUpdate) { m_AutoUpdatePositions = autoUpdate; }

    Transform* GetStart() const { return m_Start.Resolve(); }
    Transform* GetEnd() const { return m_End.Resolve(); }
    float GetCostOverride() const { return m_CostOverride; }
    int32_t GetArea() const { return m_Area; }
    bool GetBidirectional() const { return m_Bidirectional; }
    bool GetActivated() const { return m_Activated; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    bool NeedsRebuild() const { return m_NeedsRebuild; }

    // 0 while the link is not in the mesh.
    dtNavRef GetLink() const { return m_Link; }
    // As placed in the mesh, or the end objects' positions when no link could be added.
    const Vector3f& GetStartPosition() const { return m_StartPosition; }
    const Vector3f& GetEndPosition() const { return m_EndPosition; }
    float GetRadius() const { return m_Radius; }
    int32_t& ManagerIndex() { return m_ManagerIndex; }

private:
    void AddToManager() override;
    void RemoveFromManager() override;
    bool EndMoved(const PPtr<Transform>& end, const Vector3f& placed) const;

    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    float m_CostOverride;
    // Area 1 gets no mesh link.
    int32_t m_Area;
    bool m_AutoUpdatePositions;
    bool m_Bidirectional;
    bool m_Activated;

    dtNavRef m_Link = 0;
    Vector3f m_StartPosition{0.0f, 0.0f, 0.0f};
    Vector3f m_EndPosition{0.0f, 0.0f, 0.0f};
    float m_Radius = 0.0f;
    bool m_NeedsRebuild = true;
    int32_t m_ManagerIndex = -1;
};
