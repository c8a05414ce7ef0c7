#include "Runtime/Networking/NetworkManager.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"

namespace
{
struct StoredAssetPrefab
{
    GUID first;
    PPtr<GameObject> second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

using StoredAssetPrefabs = std::vector<StoredAssetPrefab, stl_allocator<StoredAssetPrefab, kMemSerialization>>;
} // namespace

const TypeRecord* NetworkManager::GetType() const
{
    return &TypeOf::NetworkManager;
}

void NetworkManager::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    m_PrefabGuidIndex.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabGuidIndex[prefab] = guid;
}

void NetworkManager::Reset()
{
    GlobalGameManager::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    GlobalGameManager::Transfer(transfer);
    // Read into copies, so that a read that runs out of data changes nothing; a field the stored layout lacks
    // keeps its current value.
    int32_t debugLevel = m_DebugLevel;
    float sendRate = m_Sendrate;
    transfer.Transfer(debugLevel, "m_DebugLevel");
    transfer.Transfer(sendRate, "m_Sendrate");

    StoredAssetPrefabs prefabs; // in key order when written
    if constexpr (!kReading)
    {
        for (const auto& [guid, prefab] : m_AssetToPrefab)
            prefabs.push_back(StoredAssetPrefab{guid, PPtr<GameObject>(prefab)});
    }
    StoredMap<StoredAssetPrefabs> stored{prefabs};
    transfer.Transfer(stored, "m_AssetToPrefab", TransferMetaFlags::HideInEditor);
    bool readPrefabs = DidReadLastField(transfer);

    if constexpr (kReading)
    {
        SetStoredFormDamaged(ReadRanPastData(transfer));
        if (IsStoredFormDamaged())
            return;
        m_DebugLevel = debugLevel;
        m_Sendrate = sendRate;
    }
    else if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
        readPrefabs = false;
    if (readPrefabs)
    {
        // A repeated GUID keeps its first prefab.
        m_AssetToPrefab.clear();
        for (const StoredAssetPrefab& entry : prefabs)
            m_AssetToPrefab.emplace(entry.first, entry.second.GetInstanceID());
    }
}

VANTO_IMPLEMENT_TRANSFERS(NetworkManager);

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerByIndex(ManagerContext::kNetworkManager));
}

VANTO_REGISTER_CLASS(NetworkManager, NetworkManager);
