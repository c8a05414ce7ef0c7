#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/PPtr.h"

class TerrainData;

// One tree: where it stands in the terrain's normalised space and which prototype it shows.
struct TreeInstance
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    float rotation = 0.0f;
    ColorRGBA32 color{0, 0, 0, 0};
    ColorRGBA32 lightmapColor{0, 0, 0, 0};
    int32_t index = 0;
    // Not stored: kept for the tree renderer.
    float temporaryDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// The trees of a terrain. Its two arrays are stored inside the detail database's record, which calls
// Transfer in their place.
class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}

    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // The run-time records of the prototypes are rebuilt; the terrains drawing the data drop their renderers.
    void RefreshPrototypes();
    // Back to the fields of a new database.
    void ResetStoredFields();
    // Tree positions are clamped into the unit cube and trees naming no prototype are removed.
    void ValidateTrees();

    dynamic_array<TreeInstance> m_Instances{kMemTerrain};
    dynamic_array<TreePrototype> m_Prototypes{kMemTerrain};
    // Set only by the type-tree read of old detail data: prototypes then use unit scale, not the prefab's.
    bool m_IgnorePrefabScale = false;

private:
    TerrainData& m_Owner;
};
