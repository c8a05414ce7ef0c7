#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

class GameObject;
class Renderer;

// One level of detail: shown while the group's screen-relative height is above `screenRelativeHeight`.
struct LOD
{
    float screenRelativeHeight = 0.0f;
    // The fraction of the band over which the level cross-fades into the next coarser one.
    float fadeTransitionWidth = 0.0f;
    dynamic_array<int32_t> renderers{kMemRenderer};
};

enum LODFadeMode : int32_t
{
    kLODFadeNone = 0,
    kLODFadeCrossFade = 1,
    // Every level but the last fades by the group's position within its band.
    kLODFadePositionInBand = 2,
};

// A set of renderers split into at most eight levels, owned by its creator. The creator registers it with a
// manager (LODGroupManager::AddLODGroup) and refreshes its record when position, size or levels change.
class LODGroup
{
public:
    static constexpr int kMaxLODLevels = 8;

    LODGroup(int32_t instanceID, GameObject* owner);
    ~LODGroup();
    LODGroup(const LODGroup&) = delete;
    LODGroup& operator=(const LODGroup&) = delete;

    int32_t GetInstanceID() const { return m_InstanceID; }
    GameObject* GetGameObject() const { return m_GameObject; }
    int32_t GetFadeMode() const { return m_FadeMode; }
    void SetFadeMode(int32_t mode) { m_FadeMode = mode; }
    bool GetAnimateCrossFading() const { return m_AnimateCrossFading != 0; }
    void SetAnimateCrossFading(bool on) { m_AnimateCrossFading = on ? 1 : 0; }

    // Levels beyond the eighth are dropped. Renderers listed in a level point back at the group; those no
    // longer listed are released.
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

private:
    void ReleaseRenderers();

    int32_t m_InstanceID = 0;
    GameObject* m_GameObject = nullptr;
    int32_t m_FadeMode = kLODFadeNone;
    uint8_t m_AnimateCrossFading = 0;
    std::vector<LOD> m_LODs;
    uint32_t m_CullIndex = 0;
    dynamic_array<Renderer*> m_Renderers{kMemRenderer};
};
