#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/ReferenceRemapper.h"

class Object;
struct AssetCollectionState;
namespace scriptrt
{
class ManagedObject;
struct LivenessState;
} // namespace scriptrt

// Destroys every loaded asset that nothing references any more: marks from the roots (scene
// components, objects kept loaded by hide flag 32, the project-wide managers, what modules declare
// and, with managed references, what managed static fields reach), then destroys what stayed
// unmarked. Scene objects (game objects, transforms) and asset bundles are never collected.
// Main thread only.
void UnloadUnusedAssets(bool includeManagedReferences);

// Replaces the collection, for tests of its callers; null restores it.
using UnusedAssetCollector = void (*)(bool includeManagedReferences);
void SetUnusedAssetCollector(UnusedAssetCollector collector);

// The marking side of one collection. Modules registered on the engine callback array
// `unusedAssetCollection` receive it and mark what they keep alive with MarkInstanceID. As the
// functor of a reference transfer it marks every reference the transfer visits.
class GenericSlowGarbageCollector final : public GenerateIDFunctor
{
public:
    GenericSlowGarbageCollector(AssetCollectionState& state, bool includeManagedReferences);
    ~GenericSlowGarbageCollector() override;
    GenericSlowGarbageCollector(const GenericSlowGarbageCollector&) = delete;
    GenericSlowGarbageCollector& operator=(const GenericSlowGarbageCollector&) = delete;

    // 0, identifiers of objects not in the collection, and objects already reached are ignored.
    void MarkInstanceID(int32_t instanceID);
    // Marks and answers the identifier unchanged.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

    // With managed references, walks the managed heap from `root` and marks the engine objects it
    // reaches; nothing without them or for null.
    void MarkFromManagedObject(scriptrt::ManagedObject* root);

    // Scans the roots and everything they reach.
    void MarkFromRoots();
    // Walks the managed heap from the loaded classes' static fields (managed references only).
    void MarkFromManagedStatics();
    // Ends the managed walk and scans what it reported last.
    void EndManagedWalk();

private:
    void ScanObject(uint32_t index);
    static void ReportManaged(scriptrt::ManagedObject** objects, size_t count, void* userData);

    AssetCollectionState& m_State;
    dynamic_array<uint32_t> m_Pending;
    ReferenceRemapper m_Remapper;
    scriptrt::LivenessState* m_Walk = nullptr;
};
