#pragma once

#include <cstdint>

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/PPtr.h"

class LODGroup;
class Material;
class Mesh;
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
// Transfer in their place. Beside them, one run-time record per prototype says how its prefab is drawn.
class TreeDatabase
{
public:
    // What the tree renderers need of one prototype, built from its prefab.
    struct Prototype
    {
        enum Kind : int32_t
        {
            kNotDrawable = 0,
            kMeshTree = 1,
            kLODTree = 2,
        };

        Prototype() = default;
        ~Prototype() { DestroyMaterials(); }
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;
        Prototype(Prototype&& other) noexcept;
        Prototype& operator=(Prototype&& other) noexcept;

        // Validates the prefab and fills the record; a prefab that cannot be a tree leaves it not drawable.
        void Set(GameObject& prefab, bool ignorePrefabScale, float bendFactor);
        // The copies of material `index`; false when its shader has no billboard shader.
        bool SetMaterial(size_t index, Material& material);
        void DestroyMaterials();

    private:
        // Every level's renderers checked, then the group's bounds; false (after the warning) when not a tree.
        bool SetLODTree(LODGroup& group, GameObject& prefab);
        void ApplyPrefabScale(GameObject& prefab, bool ignorePrefabScale);

    public:
        PPtr<GameObject> prefab;
        int32_t kind = kNotDrawable;
        int32_t lodGroup = 0;
        int32_t billboardRenderer = 0;
        PPtr<Mesh> mesh;
        AABB bounds = AABB::zero;
        Vector3f scale{1.0f, 1.0f, 1.0f};
        std::vector<float> inverseAlphaCutoff;
        std::vector<Material*> materials;
        std::vector<ColorRGBAf> materialColors;
        std::vector<Material*> billboardMaterials;
        float treeHeight = 1.0f;
        float treeVisibleHeight = 1.0f;
        float treeWidth = 1.0f;
        float treeAspectRatio = 1.0f;
        float bendFactor = 0.0f;
    };

    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}
    ~TreeDatabase() { Cleanup(); }
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // The run-time records of the prototypes are rebuilt; the terrains drawing the data drop their renderers.
    void RefreshPrototypes();
    // Back to the fields of a new database.
    void ResetStoredFields();
    // Tree positions are clamped into the unit cube and trees naming no prototype are removed, each removed
    // index reported once.
    void ValidateTrees();
    // Destroys the material copies of every record.
    void Cleanup();
    const std::vector<Prototype>& GetPrototypeRecords() const { return m_Records; }
    TerrainData& GetOwner() const { return m_Owner; }

    dynamic_array<TreeInstance> m_Instances{kMemTerrain};
    dynamic_array<TreePrototype> m_Prototypes{kMemTerrain};
    // Set only by the type-tree read of old detail data: prototypes then use unit scale, not the prefab's.
    bool m_IgnorePrefabScale = false;

private:
    TerrainData& m_Owner;
    std::vector<Prototype> m_Records;
};
