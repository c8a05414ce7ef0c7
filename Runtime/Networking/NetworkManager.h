#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Objects/GameManager.h"

// Asset GUIDs ordered word by word from word 0, each word unsigned.
struct GUIDWordOrder
{
    bool operator()(const GUID& a, const GUID& b) const
    {
        for (int word = 0; word < 4; ++word)
        {
            if (a.data[word] != b.data[word])
                return a.data[word] < b.data[word];
        }
        return false;
    }
};

// The legacy networking manager: manager 13 of the manager table. Only its stored settings exist in this
// build. A read that runs out of stored data keeps the settings held before and marks the manager damaged,
// so that the loader leaves its slot empty.
class NetworkManager : public GlobalGameManager
{
public:
    // Asset GUID to prefab game object (by instance identifier), for network instantiation.
    using AssetToPrefab =
        std::map<GUID, int32_t, GUIDWordOrder, stl_allocator<std::pair<const GUID, int32_t>, kMemManager>>;
    // The reverse: prefab instance identifier to asset GUID.
    using PrefabGuidIndex =
        std::map<int32_t, GUID, std::less<int32_t>, stl_allocator<std::pair<const int32_t, GUID>, kMemManager>>;

    explicit NetworkManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;
    // Rebuilds the reverse prefab index from the stored map.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Debug level 0, 15 sends a second, no prefabs.
    void Reset() override;

    VANTO_DECLARE_TRANSFERS;

    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    const AssetToPrefab& GetAssetToPrefab() const { return m_AssetToPrefab; }
    AssetToPrefab& GetAssetToPrefab() { return m_AssetToPrefab; }
    const PrefabGuidIndex& GetPrefabGuidIndex() const { return m_PrefabGuidIndex; }

private:
    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    AssetToPrefab m_AssetToPrefab;
    PrefabGuidIndex m_PrefabGuidIndex;
};

// Null when the global managers file holds none.
NetworkManager* GetNetworkManagerPtr();
