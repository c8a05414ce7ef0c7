/*
 * Stores, wakes and takes down the databases behind a terrain, and tells the game objects that use
 * it about changes. After a read, AfterDataRead prepares what can be made on the loading thread,
 * and AwakeFromLoad does the rest and notifies the users. The user list is a sorted set of
 * identifiers that is not stored.
 */
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReadIntegrity.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"

namespace
{
// Bit 0, passed with every database; references reached through them carry it into the remap.
constexpr uint32_t kDatabaseMetaFlag = 1;
} // namespace

// The detail database keeps hold of the tree database, so the header must go on declaring the
// trees before the details: members are built in that order.
TerrainData::TerrainData(MemLabelIdentifier label)
    : NamedObject(label), m_SplatDatabase(this), m_TreeDatabase(*this), m_DetailDatabase(*this, m_TreeDatabase),
      m_Heightmap(this)
{
}

const TypeRecord* TerrainData::GetType() const
{
    return &TypeOf::TerrainData;
}

template <class TransferFunction> void TerrainData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // The order of these calls is the stored layout. The trees have no call of their own, as they
    // are stored within the detail database.
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kDatabaseMetaFlag);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kDatabaseMetaFlag);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kDatabaseMetaFlag);
    // A read cut short keeps nothing of what it read: the data is as new, an empty heightmap among it.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (ReadRanPastData(transfer))
            ResetDatabases();
    }
}

VANTO_IMPLEMENT_TRANSFERS(TerrainData);

// The user list is left alone, so terrains stay registered after a failed read.
void TerrainData::ResetDatabases()
{
    m_SplatDatabase.ResetStoredFields();
    m_TreeDatabase.ResetStoredFields();
    m_DetailDatabase.ResetStoredFields();
    m_Heightmap.ResetStoredFields();
}

void TerrainData::NotifyUsers(TerrainChangedFlags flags)
{
    // A receiver may enable or disable terrains, which edits the set: walk a copy.
    dynamic_array<int32_t> users(m_Users);
    for (const int32_t user : users)
    {
        // An identifier whose object has gone resolves to null and is skipped.
        GameObject* gameObject = PPtr<GameObject>(user).Resolve();
        if (gameObject == nullptr)
            continue;
        if (auto* terrain = static_cast<Terrain*>(gameObject->QueryComponentByType(&TypeOf::Terrain)))
            terrain->OnTerrainChanged(flags);
        // The terrain's handling may have destroyed the game object.
        if (PPtr<GameObject>(user).Resolve() == gameObject)
            gameObject->SendMessageAny(kOnTerrainChanged, MessageData(static_cast<int32_t>(flags), &TypeOf::Int));
    }
}

// Keeps the list ascending and free of duplicates: adding 5 to {3, 7} inserts it before the 7, and
// adding 7 again changes nothing.
void TerrainData::AddUser(int32_t gameObject)
{
    int32_t* position = std::lower_bound(m_Users.begin(), m_Users.end(), gameObject);
    if (position == m_Users.end() || *position != gameObject)
        m_Users.insert(position, gameObject);
}

// Relies on the ascending order; an identifier that is not listed is ignored.
void TerrainData::RemoveUser(int32_t gameObject)
{
    int32_t* position = std::lower_bound(m_Users.begin(), m_Users.end(), gameObject);
    if (position != m_Users.end() && *position == gameObject)
        m_Users.erase(position);
}

void TerrainData::CleanupBeforeDestroy()
{
    // Users hear of the end first, while the databases are still whole.
    NotifyUsers(kTerrainDataDestroyed);
    if (TerrainManager* manager = GetTerrainManager())
        manager->DetachTreeDatabase(m_TreeDatabase);
    m_SplatDatabase.DestroyBaseMaps();
    m_DetailDatabase.DestroyAtlas();
    m_TreeDatabase.Cleanup();
    NamedObject::CleanupBeforeDestroy();
}

void TerrainData::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    m_SplatDatabase.AwakeFromLoad();
    m_DetailDatabase.RefreshPrototypes();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainFlushRenderers);
    // Comes last, since it makes the colliders again, and their tree shapes need the refreshed
    // prototypes.
    m_Heightmap.AwakeFromLoad();
}

void TerrainData::AfterDataRead()
{
    // On the loading thread when loaded asynchronously: the base map is generated but registered by the awake.
    m_SplatDatabase.RegenerateBaseMap(true);
    // Only marked here; the refresh itself waits for AwakeFromLoad.
    m_DetailDatabase.SetPrototypesDirty();
    m_DetailDatabase.CreateAtlasFromPreloadData();
}

void TerrainData::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // A plain stream read computes nothing, so the heightmap's error table may first be built
    // here.
    m_Heightmap.CheckConsistency();
    m_TreeDatabase.ValidateTrees();
    m_DetailDatabase.RemoveInvalidLayers();
}

VANTO_REGISTER_CLASS(TerrainData, TerrainData);
