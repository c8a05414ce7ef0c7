#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TreeDatabase.h"

// The asset behind terrains: one heightmap, the texture layers, the detail layers and the trees. Terrains
// that draw it are its users (their game objects' identifiers) and hear of every change through NotifyUsers.
class TerrainData final : public NamedObject
{
public:
    explicit TerrainData(MemLabelIdentifier label);

    static const char* GetClassStringStatic() { return "TerrainData"; }
    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void AfterDataRead() override;
    void CheckConsistency() override;
    VANTO_DECLARE_TRANSFERS;

    // For each user in ascending order that still resolves: its Terrain first, then the "OnTerrainChanged"
    // message to every component of the game object.
    void NotifyUsers(TerrainChangedFlags flags);
    void AddUser(int32_t gameObject);
    void RemoveUser(int32_t gameObject);
    const dynamic_array<int32_t>& GetUsers() const { return m_Users; }

    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    const TreeDatabase& GetTreeDatabase() const { return m_TreeDatabase; }

private:
    // Every database back to the state of a new object.
    void ResetDatabases();

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    dynamic_array<int32_t> m_Users{kMemTerrain};
};
