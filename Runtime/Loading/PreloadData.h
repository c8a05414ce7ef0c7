#pragma once

#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

// Lists the assets of a file that must be loaded together.
class PreloadData : public NamedObject
{
public:
    using AssetList = std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemSerialization>>;

    explicit PreloadData(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    const AssetList& GetAssets() const { return m_Assets; }
    AssetList& GetAssets() { return m_Assets; }

    VANTO_DECLARE_TRANSFERS;

private:
    AssetList m_Assets;
};
