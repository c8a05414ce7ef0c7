#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

// The assets the game loads by path at run time: a table from lower-case path to object, and for
// each such object the objects it needs loaded with it. Manager 12, read from the project-wide
// managers. The unused-asset collection never follows its references, so a resource stays loaded
// only while something else refers to it.
class ResourceManager final : public GlobalGameManager
{
public:
    template <class T> using Vector = std::vector<T, stl_allocator<T, kMemResource>>;
    // Path to instance identifier; entries of one path keep the order they were inserted in.
    using Container = std::multimap<EngineString, int32_t, std::less<EngineString>,
                                    stl_allocator<std::pair<const EngineString, int32_t>, kMemResource>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    struct Dependency
    {
        int32_t object = 0;
        Vector<int32_t> dependencies;
    };

    explicit ResourceManager(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    bool IgnoresReferencesInUnusedAssetCollection() const override { return true; }

    Range GetAllResources() const { return {m_Container.begin(), m_Container.end()}; }
    // Lower-cases the query (ASCII letters only); stored paths are matched exactly.
    Range GetResourcesWithPath(const char* path) const;

    // Loads the object's dependency closure in two passes: first only the scripts (so that
    // objects which need their script find it loaded when read), then everything. `load` resolves
    // one identifier; the default loads through the registry and the persistent manager.
    using LoadFunction = Object* (*)(int32_t instanceID);
    void PreloadDependencies(int32_t instanceID, LoadFunction load = nullptr) const;
    // Appends the identifier and, depth first, its dependency closure, skipping identifiers
    // already in `result`. Loads nothing.
    void CollectDependencies(int32_t instanceID, Vector<int32_t>& result) const;

    // Building the table (the data tool and tests); dependencies are sorted on every read.
    void AddResource(const char* path, int32_t instanceID);
    void SetDependentAssets(Vector<Dependency> dependentAssets);
    const Vector<Dependency>& GetDependentAssets() const { return m_DependentAssets; }

    VANTO_DECLARE_TRANSFERS;

private:
    const Dependency* FindDependency(int32_t instanceID) const;
    void SortDependencies();

    Vector<Dependency> m_DependentAssets;
    Container m_Container;
};

// Null before the project-wide managers are loaded.
ResourceManager* GetResourceManager();
