#include "Runtime/AssetBundles/AssetBundle.h"

#include <cstring>
#include <type_traits>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
// One stored container entry.
struct ContainerPair
{
    EngineString first;
    AssetInfo second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(first, "first");
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};

// The entry of class version 1: the asset without a preload run.
struct OldContainerPair
{
    EngineString first;
    PPtr<Object> second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(first, "first");
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};

bool WritesBack(const ReferenceRemapper& transfer)
{
    return transfer.IsWriteBack();
}
template <class TransferFunction> bool WritesBack(const TransferFunction&)
{
    return kIsReadingTransfer<TransferFunction>;
}

void LowerAscii(EngineString& text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

// Identifier 0 is the tables' empty key: a null asset is never a named asset.
constexpr int32_t kEmptyInstanceID = 0;
} // namespace

AssetBundle::AssetBundle(MemLabelIdentifier label)
    : NamedObject(label), m_PreloadTable(kMemFile), m_Container(), m_NameWithoutExtensionLookup(), m_FileNameLookup()
{
    SetHideFlags(kHideFlags);
}

AssetBundle::~AssetBundle()
{
    if (m_PreloadByInstanceID != nullptr)
        VantoDelete(m_PreloadByInstanceID, kMemFile);
    if (m_TypeByInstanceID != nullptr)
        VantoDelete(m_TypeByInstanceID, kMemFile);
}

const TypeRecord* AssetBundle::GetType() const
{
    return &TypeOf::AssetBundle;
}

template <class TransferFunction> void AssetBundle::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kClassVersion);
    // A stored form without the field yields 0, which the load operation refuses.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_RuntimeCompatibility = 0;

    bool firstVersion = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        firstVersion = transfer.IsVersionAtMost(1);
    if (firstVersion)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            std::vector<OldContainerPair, stl_allocator<OldContainerPair, kMemTempAlloc>> pairs;
            StoredMap<decltype(pairs)> stored{pairs};
            transfer.Transfer(stored, "m_Container");
            if (DidReadLastField(transfer))
            {
                m_Container.clear();
                for (OldContainerPair& pair : pairs)
                    m_Container.emplace(std::move(pair.first), AssetInfo{0, 0, pair.second});
            }
            PPtr<Object> mainAsset;
            transfer.Transfer(mainAsset, "m_MainAsset");
            if (DidReadLastField(transfer))
                m_MainAsset = AssetInfo{0, 0, mainAsset};
        }
        RebuildLookups();
        return;
    }

    NamedObject::Transfer(transfer);
    transfer.TransferSTLStyleArray(m_PreloadTable, "m_PreloadTable");

    std::vector<ContainerPair, stl_allocator<ContainerPair, kMemTempAlloc>> pairs;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        pairs.reserve(m_Container.size());
        for (const auto& entry : m_Container)
            pairs.push_back(ContainerPair{entry.first, entry.second});
    }
    StoredMap<decltype(pairs)> stored{pairs};
    transfer.Transfer(stored, "m_Container");
    if (WritesBack(transfer) && DidReadLastField(transfer))
    {
        // Equal keys keep their stored order: a multimap inserts behind equal keys.
        m_Container.clear();
        for (ContainerPair& pair : pairs)
            m_Container.emplace(std::move(pair.first), pair.second);
    }

    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");

    EngineString name(m_AssetBundleName.c_str());
    transfer.TransferString(name, "m_AssetBundleName");
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (DidReadLastField(transfer))
            m_AssetBundleName.Assign(name.c_str(), kMemFile);
    }

    std::vector<StringElement, stl_allocator<StringElement, kMemTempAlloc>> dependencies;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const ConstantString& dependency : m_Dependencies)
            dependencies.push_back(StringElement{EngineString(dependency.c_str())});
    }
    transfer.TransferSTLStyleArray(dependencies, "m_Dependencies");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (DidReadLastField(transfer))
        {
            m_Dependencies.clear();
            for (const StringElement& dependency : dependencies)
                m_Dependencies.emplace_back(dependency.text.c_str(), kMemFile);
        }
    }

    transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
    transfer.Align();

    RebuildLookups();
}

void AssetBundle::RebuildLookups()
{
    m_NameWithoutExtensionLookup.clear();
    m_FileNameLookup.clear();
    if (m_PreloadByInstanceID != nullptr)
        VantoDelete(m_PreloadByInstanceID, kMemFile);
    if (m_TypeByInstanceID != nullptr)
        VantoDelete(m_TypeByInstanceID, kMemFile);
    m_PreloadByInstanceID = VANTO_NEW(InfoByInstanceID, kMemFile)(kMemFile, m_Container.size() * 2);
    m_PreloadByInstanceID->SetEmptyKey(kEmptyInstanceID, nullptr);
    m_TypeByInstanceID = VANTO_NEW(TypeByInstanceID, kMemFile)(kMemFile, m_Container.size() * 2);
    m_TypeByInstanceID->SetEmptyKey(kEmptyInstanceID, nullptr);

    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.reserve(m_Container.size());
    for (const auto& entry : m_Container)
    {
        const EngineString fileName = GetLastPathNameComponent(entry.first);
        m_NameWithoutExtensionLookup.emplace(DeletePathNameExtension(fileName), entry.second);
        m_FileNameLookup.emplace(fileName, entry.second);
        const int32_t instanceID = entry.second.asset.GetInstanceID();
        if (instanceID == kEmptyInstanceID)
            continue;
        instanceIDs.push_back(instanceID);
        // The first entry of an identifier listed twice keeps its run.
        m_PreloadByInstanceID->Insert(instanceID, &entry.second);
    }

    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager == nullptr || instanceIDs.empty())
        return;
    dynamic_array<const TypeRecord*> classes(kMemTempAlloc);
    classes.resize_initialized(instanceIDs.size(), nullptr);
    persistentManager->GetSerializedClassesOfInstanceIDs(instanceIDs.data(), instanceIDs.size(), classes.data());
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        m_TypeByInstanceID->Insert(instanceIDs[i], classes[i]);
}

AssetBundle::Range AssetBundle::FindAssetsByName(const char* name) const
{
    EngineString lowered(name);
    LowerAscii(lowered);
    Range range = m_Container.equal_range(lowered);
    if (range.first != range.second || lowered.find('/') != EngineString::npos)
        return range;
    range = m_NameWithoutExtensionLookup.equal_range(lowered);
    if (range.first != range.second)
        return range;
    return m_FileNameLookup.equal_range(lowered);
}

bool AssetBundle::AppendPreloadForAsset(int32_t instanceID, dynamic_array<int32_t>& instanceIDs) const
{
    if (m_PreloadByInstanceID == nullptr || instanceID == kEmptyInstanceID)
        return false;
    auto found = m_PreloadByInstanceID->Find(instanceID);
    if (found == m_PreloadByInstanceID->end())
        return false;
    AppendPreloadRun(*found->second, instanceIDs);
    return true;
}

void AssetBundle::AppendPreloadRun(const AssetInfo& info, dynamic_array<int32_t>& instanceIDs) const
{
    // Runs that point outside the table come from damaged data: only the part inside is appended.
    const int64_t begin = info.preloadIndex;
    const int64_t end = begin + info.preloadSize;
    const int64_t tableSize = static_cast<int64_t>(m_PreloadTable.size());
    for (int64_t i = begin < 0 ? 0 : begin; i < end && i < tableSize; ++i)
        instanceIDs.push_back(m_PreloadTable[static_cast<size_t>(i)].GetInstanceID());
}

const TypeRecord* AssetBundle::GetContainedObjectType(int32_t instanceID) const
{
    if (m_TypeByInstanceID == nullptr || instanceID == kEmptyInstanceID)
        return nullptr;
    auto found = m_TypeByInstanceID->Find(instanceID);
    return found != m_TypeByInstanceID->end() ? found->second : nullptr;
}

VANTO_IMPLEMENT_TRANSFERS(AssetBundle);

VANTO_REGISTER_CLASS(AssetBundle, AssetBundle);
