#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

class GameObject;
class Renderer;

// One level of detail: shown while the group's screen-relative height is above `screenRelativeHeight`.
struct LOD
{
    float screenRelativeHeight = 0.0f;
    // The fraction of the band over which the level cross-fades into the next coarser one.
    float fadeTransitionWidth = 0.0f;
    dynamic_array<int32_t> renderers{kMemRenderer};

    static const char* GetTypeString() { return "LOD"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

enum LODFadeMode : int32_t
{
    kLODFadeNone = 0,
    kLODFadeCrossFade = 1,
    // Every level but the last fades by the group's position within its band.
    kLODFadePositionInBand = 2,
};

// A set of renderers split into at most eight levels. As a component of a scene object it registers itself with
// the global manager while enabled and active; built by code (the terrain's trees, tests) it is owned by its
// creator, who registers it with a manager of its own (LODGroupManager::AddLODGroup).
class LODGroup final : public Behaviour
{
public:
    static constexpr int kMaxLODLevels = 8;

    explicit LODGroup(MemLabelIdentifier label);
    LODGroup(int32_t instanceID, GameObject* owner);
    ~LODGroup() override;
    LODGroup(const LODGroup&) = delete;
    LODGroup& operator=(const LODGroup&) = delete;

    static const char* GetClassStringStatic() { return "LODGroup"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetFadeMode() const { return m_FadeMode; }
    void SetFadeMode(int32_t mode) { m_FadeMode = mode; }
    bool GetAnimateCrossFading() const { return m_AnimateCrossFading != 0; }
    void SetAnimateCrossFading(bool on) { m_AnimateCrossFading = on ? 1 : 0; }
    // The point the camera's distance is measured to and the group's size, both in the group's local space.
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    // In world space: the reference point through the transform, the size by the largest scale axis.
    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;

    // Levels beyond the eighth are dropped. Renderers listed in a level point back at the group; those no
    // longer listed are released. A registered group refreshes its record in the global manager.
    void SetLODs(std::vector<LOD> lods);
    int GetLODCount() const { return static_cast<int>(m_LODs.size()); }
    const LOD& GetLOD(int index) const { return m_LODs[static_cast<size_t>(index)]; }

    uint32_t GetCullIndex() const { return m_CullIndex; }
    void SetCullIndex(uint32_t index) { m_CullIndex = index; }

    // (level mask, group index): bit i set when the renderer is listed in level i.
    std::pair<uint32_t, uint32_t> GetRendererLODMask(const Renderer& renderer) const;
    // Renderer clean-up: the last listed renderer takes its place.
    void RemoveRenderer(Renderer& renderer);
    int GetRendererCount() const { return static_cast<int>(m_Renderers.size()); }

    // The levels' renderer bounds in the group's local space; empty (min +inf, max -inf) without any.
    MinMaxAABB CalculateLocalBounds() const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void LinkRenderers();
    void ReleaseRenderers();
    // The renderers' scene entries carry the group's record index.
    void RequeueRenderers();
    void RefreshManagerRecord();

    Vector3f m_LocalReferencePoint = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Size = 1.0f;
    int32_t m_FadeMode = kLODFadeNone;
    uint8_t m_AnimateCrossFading = 0;
    std::vector<LOD> m_LODs;
    uint32_t m_CullIndex = 0;
    dynamic_array<Renderer*> m_Renderers{kMemRenderer};
};
