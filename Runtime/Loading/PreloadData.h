/*
 * Declares a named object that holds two lists, asset pointers and dependency names, which callers
 * fill or read in place and which its transfer functions store.
 */
#pragma once

#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

// Lists the assets of a file that must be loaded together, and the asset bundles they come from.
class PreloadData : public NamedObject
{
public:
    using AssetList = std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemSerialization>>;
    using Dependencies = std::vector<EngineString, stl_allocator<EngineString, kMemSerialization>>;

    explicit PreloadData(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;
    bool IgnoresReferencesInUnusedAssetCollection() const override { return true; }

    const AssetList& GetAssets() const { return m_Assets; }
    // Hands out the member itself, so a change made through it is what the next write stores.
    // Adding elements can invalidate iterators a caller still holds.
    AssetList& GetAssets() { return m_Assets; }
    const Dependencies& GetDependencies() const { return m_Dependencies; }
    Dependencies& GetDependencies() { return m_Dependencies; }

    VANTO_DECLARE_TRANSFERS;

private:
    AssetList m_Assets;
    Dependencies m_Dependencies;
};
