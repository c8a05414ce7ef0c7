/*
 * Keeps the path table and the dependency lists of loadable assets, and answers lookups, preloads
 * and dependency listings from them. Both structures hold plain instance identifiers, which turn
 * into object references only inside Transfer: it copies them to stored forms, passes those
 * through, and rebuilds the members after a read or a remap. FindDependency searches the
 * dependency records by bisection, and both closure walks reach their records through it, so the
 * records need to be ordered by object. Looking up a path loads nothing; the caller gets
 * identifiers and decides when to load and preload.
 */
#include "Runtime/Resources/ResourceManager.h"

#include <algorithm>
#include <set>
#include <type_traits>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// Shape in which one m_Container entry is transferred. The identifier travels as a PPtr so that
// the transfer handles it as an object reference and not as a plain integer.
struct StoredResource
{
    StringElement first;
    PPtr<Object> second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct StoredDependency
{
    PPtr<Object> m_Object;
    ResourceManager::Vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Object, "m_Object");
        transfer.TransferSTLStyleArray(m_Dependencies, "m_Dependencies");
    }
};

using VisitedSet = std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemTempAlloc>>;

// Decides from the type alone, without resolving the identifier: a loaded object answers for
// itself, otherwise the persistent manager's record does. The comparison is exact, so a type
// derived from NovaScript doesn't count, and neither does an unknown (null) type.
bool IsScript(int32_t instanceID)
{
    const TypeRecord* type = nullptr;
    if (Object* loaded = FindObjectInRegistry(instanceID))
        type = loaded->GetType();
    else
        type = GetPersistentManager().GetSerializedClassOfInstanceID(instanceID);
    return type == &TypeOf::NovaScript;
}

Object* LoadByReference(int32_t instanceID)
{
    return ResolvePPtr(instanceID);
}
} // namespace

ResourceManager::ResourceManager(MemLabelIdentifier label) : GlobalGameManager(label) {}

const TypeRecord* ResourceManager::GetType() const
{
    return &TypeOf::ResourceManager;
}

ResourceManager::Range ResourceManager::GetResourcesWithPath(const char* path) const
{
    EngineString key(path != nullptr ? path : "");
    // Only the bytes of 'A' to 'Z' change, so multi-byte UTF-8 characters pass through intact:
    // "Sprites/HERO" is looked up as "sprites/hero". A null path is looked up as the empty string.
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return m_Container.equal_range(key);
}

void ResourceManager::AddResource(const char* path, int32_t instanceID)
{
    m_Container.emplace(EngineString(path), instanceID);
}

void ResourceManager::SetDependentAssets(Vector<Dependency> dependentAssets)
{
    m_DependentAssets = std::move(dependentAssets);
    SortDependencies();
}

void ResourceManager::SortDependencies()
{
    // Stable, so if two records name the same object, the one given first stays first, and that is
    // the one FindDependency returns.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const Dependency& a, const Dependency& b) { return a.object < b.object; });
}

const ResourceManager::Dependency* ResourceManager::FindDependency(int32_t instanceID) const
{
    // lower_bound gives the first record not below the identifier, which may belong to another
    // object. With records for -6, 3 and 12, asking for 5 lands on 12, and the equality test turns
    // that into null.
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                  [](const Dependency& dependency, int32_t identifier)
                                  { return dependency.object < identifier; });
    return found != m_DependentAssets.end() && found->object == instanceID ? &*found : nullptr;
}

void ResourceManager::PreloadDependencies(int32_t instanceID, LoadFunction load) const
{
    if (load == nullptr)
        load = &LoadByReference;
    // The closure is walked twice, each time with its own visited set: scripts first, then
    // everything.
    for (bool scriptsOnly : {true, false})
    {
        // Has to be new for each pass: with the set left by the scripts pass, the second walk
        // would stop at the root and load nothing.
        VisitedSet visited;
        struct Walk
        {
            const ResourceManager& manager;
            VisitedSet& visited;
            LoadFunction load;
            bool scriptsOnly;

            void Visit(int32_t identifier)
            {
                if (visited.count(identifier) != 0)
                    return;
                const Dependency* record = manager.FindDependency(identifier);
                // An identifier without a record has nothing below it, so it ends the branch and
                // is not marked.
                if (record == nullptr)
                    return;
                // Marked before descending, so a cycle such as A to C to A ends when A is reached
                // again.
                visited.insert(identifier);
                for (int32_t dependency : record->dependencies)
                {
                    // The load comes before the visited test in Visit, so an identifier reached
                    // along two paths is passed to `load` twice, while its record is expanded
                    // once. The root itself is loaded only if something in its closure refers back
                    // to it.
                    if (!scriptsOnly || IsScript(dependency))
                        load(dependency);
                    Visit(dependency);
                }
            }
        } walk{*this, visited, load, scriptsOnly};
        walk.Visit(instanceID);
    }
}

void ResourceManager::CollectDependencies(int32_t instanceID, Vector<int32_t>& result) const
{
    // `result` doubles as the visited set, which ends cycles and lets a caller gather several
    // roots into one list. An identifier already present is skipped with everything below it. The
    // search is linear in the size of the list.
    if (std::find(result.begin(), result.end(), instanceID) != result.end())
        return;
    result.push_back(instanceID);
    if (const Dependency* record = FindDependency(instanceID))
    {
        for (int32_t dependency : record->dependencies)
            CollectDependencies(dependency, result);
    }
}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    constexpr bool kReads = kIsReadingTransfer<TransferFunction>;
    constexpr bool kRemaps = std::is_same_v<TransferFunction, ReferenceRemapper>;

    Vector<StoredResource> resources;
    Vector<StoredDependency> dependencies;
    // A remap isn't a read, so it fills the temporaries here as a write does and also takes the
    // rebuilding branches below.
    if constexpr (!kReads)
    {
        for (const auto& [path, instanceID] : m_Container)
            resources.push_back(StoredResource{StringElement{path}, PPtr<Object>(instanceID)});
        for (const Dependency& dependency : m_DependentAssets)
        {
            StoredDependency stored;
            stored.m_Object = PPtr<Object>(dependency.object);
            for (int32_t identifier : dependency.dependencies)
                stored.m_Dependencies.push_back(PPtr<Object>(identifier));
            dependencies.push_back(std::move(stored));
        }
    }

    StoredMap<Vector<StoredResource>> container{resources};
    transfer.Transfer(container, "m_Container");
    if constexpr (kReads || kRemaps)
    {
        // The members are replaced only if the field was really read; otherwise they keep their
        // contents.
        if (DidReadLastField(transfer))
        {
            m_Container.clear();
            // Equal keys go in after those already present, so entries sharing a path keep their
            // stored order.
            for (StoredResource& resource : resources)
                m_Container.emplace(std::move(resource.first.text), resource.second.GetInstanceID());
        }
    }

    transfer.TransferSTLStyleArray(dependencies, "m_DependentAssets");
    if constexpr (kReads || kRemaps)
    {
        if (DidReadLastField(transfer))
        {
            m_DependentAssets.clear();
            for (StoredDependency& stored : dependencies)
            {
                Dependency dependency;
                dependency.object = stored.m_Object.GetInstanceID();
                for (const PPtr<Object>& identifier : stored.m_Dependencies)
                    dependency.dependencies.push_back(identifier.GetInstanceID());
                m_DependentAssets.push_back(std::move(dependency));
            }
            // A remap keeps the order it found.
            if constexpr (kReads)
                SortDependencies();
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(ResourceManager);

VANTO_REGISTER_CLASS(ResourceManager, ResourceManager);

ResourceManager* GetResourceManager()
{
    // The cast is unchecked: the slot must hold a ResourceManager or null, and null comes back as
    // null.
    return static_cast<ResourceManager*>(GetManagerByIndex(ManagerContext::kResourceManager));
}
