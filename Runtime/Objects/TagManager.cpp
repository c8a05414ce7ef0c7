#include "Runtime/Objects/TagManager.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kTagManagerVersion = 2;

struct BuiltinName
{
    int32_t number;
    const char* name;
};

// Registration order matters: a duplicate keeps the first.
const BuiltinName kBuiltinTags[] = {
    {0, "Untagged"},   {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};

const BuiltinName kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};

const LabelledString& SharedEmptyString()
{
    static const LabelledString s_Empty(kMemString);
    return s_Empty;
}

// Looks a name up without copying it.
LabelledString BorrowedKey(const char* name)
{
    LabelledString key(kMemTempAlloc);
    key.AssignBorrowed(name, std::strlen(name));
    return key;
}

} // namespace

template <class TransferFunction> void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    EngineString text(name.CStr(), name.Size());
    transfer.TransferString(text, "name");
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (DidReadLastField(transfer))
            name.Assign(text.data(), text.size());
    }
    transfer.Transfer(uniqueID, "uniqueID");
    transfer.Align();
}

TagManager::TagManager(MemLabelIdentifier label)
    : GlobalGameManager(label), m_TagByName(VANTO_NEW(StringToNumberMap, kMemResource)()),
      m_NameByTag(VANTO_NEW(NumberToStringMap, kMemResource)()),
      m_LayerByName(VANTO_NEW(StringToNumberMap, kMemResource)())
{
    Reset();
}

TagManager::~TagManager()
{
    VantoDelete(m_TagByName, kMemResource);
    VantoDelete(m_NameByTag, kMemResource);
    VantoDelete(m_LayerByName, kMemResource);
    for (LayerName& layer : m_LayerNames)
        layer.text.Clear();
}

const TypeRecord* TagManager::GetType() const
{
    return &TypeOf::TagManager;
}

void TagManager::Reset()
{
    m_TagByName->clear();
    m_NameByTag->clear();
    m_LayerByName->clear();
    for (LayerName& layer : m_LayerNames)
        layer.text.Clear();
    m_SortingLayers.clear();

    SortingLayerEntry& defaultLayer = m_SortingLayers.emplace_back();
    defaultLayer.name.Assign("Default", 7);
    defaultLayer.uniqueID = 0;
    m_DefaultSortingLayerPosition = 0;

    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

int32_t TagManager::StringToTag(const char* name) const
{
    const auto found = m_TagByName->find(BorrowedKey(name));
    return found != m_TagByName->end() ? found->second : -1;
}

const LabelledString& TagManager::TagToString(int32_t tag) const
{
    const auto found = m_NameByTag->find(tag);
    return found != m_NameByTag->end() ? found->second : SharedEmptyString();
}

int32_t TagManager::StringToLayer(const char* name) const
{
    const auto found = m_LayerByName->find(BorrowedKey(name));
    return found != m_LayerByName->end() ? found->second : -1;
}

const LabelledString& TagManager::LayerToString(int32_t layer) const
{
    if (layer < 0 || layer >= kLayerCount)
    {
        ReportLogMessage("Layer index out of bounds", 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return SharedEmptyString();
    }
    return m_LayerNames[layer].text;
}

void TagManager::ReportDuplicate(const char* prefix, const char* name) const
{
    const LabelledString message = (prefix + LabelledString(name, kMemTempAlloc)) + " already registered";
    ReportLogMessage(message.CStr(), 0, "", __LINE__, kLogModeLog, GetInstanceID(), 0, 0);
}

void TagManager::RegisterTag(int32_t tag, const char* name)
{
    const auto byName = m_TagByName->emplace(LabelledString(name, kMemString), tag);
    if (!byName.second && name[0] != '\0')
        ReportDuplicate("Default GameObject Tag: ", name);
    const auto byTag = m_NameByTag->emplace(tag, LabelledString(name, kMemString));
    if (!byTag.second)
        ReportDuplicate("Default GameObject Tag for name: ", name);
}

void TagManager::RegisterLayer(int32_t layer, const char* name)
{
    VANTO_ASSERT(layer >= 0 && layer < kLayerCount);
    const auto byName = m_LayerByName->emplace(LabelledString(name, kMemString), layer);
    if (!byName.second && name[0] != '\0')
        ReportDuplicate("Default GameObject BitMask: ", name);
    LabelledString& current = m_LayerNames[layer].text;
    if (!current.Empty())
        ReportDuplicate("Default GameObject BitMask for name: ", name);
    else
        current.Assign(name, std::strlen(name));
}

int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerPosition;
    }
    return 0;
}

bool TagManager::HasSortingLayerUniqueID(uint32_t uniqueID) const
{
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        if (entry.uniqueID == uniqueID)
            return true;
    }
    return false;
}

void TagManager::EnsureDefaultSortingLayer()
{
    if (HasSortingLayerUniqueID(0))
        return;
    SortingLayerEntry& defaultLayer = *m_SortingLayers.emplace(m_SortingLayers.begin());
    defaultLayer.name.Assign("Default", 7);
    defaultLayer.uniqueID = 0;
    m_DefaultSortingLayerPosition = 0;
}

void TagManager::UpdateDefaultSortingLayerPosition()
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerPosition = static_cast<int32_t>(i);
            return;
        }
    }
}

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kTagManagerVersion);

    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    else
    {
        constexpr bool kReads = kIsReadingTransfer<TransferFunction>;
        if constexpr (kReads)
            Reset();

        StringElements tags;
        if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
        {
            const bool skipEmpty = transfer.IsFlagSet(TransferFlags::FileIdentifiers);
            const auto end = m_NameByTag->upper_bound(kLastUserTag);
            for (auto it = m_NameByTag->lower_bound(kFirstUserTag); it != end; ++it)
            {
                if (skipEmpty && it->second.Empty())
                    continue;
                tags.push_back(StringElement{EngineString(it->second.CStr(), it->second.Size())});
            }
        }
        transfer.TransferSTLStyleArray(tags, "tags");
        if constexpr (kReads)
        {
            if (DidReadLastField(transfer))
            {
                for (size_t i = 0; i < tags.size(); ++i)
                    RegisterTag(kFirstUserTag + static_cast<int32_t>(i), tags[i].text.c_str());
            }
        }

        bool readSeparateLayers = false;
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            readSeparateLayers = transfer.IsVersion(1);
        if (readSeparateLayers)
        {
            if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            {
                for (int layer = 0; layer < kLayerCount; ++layer)
                {
                    char fieldName[32];
                    std::snprintf(fieldName, sizeof(fieldName),
                                  layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
                    const LabelledString& current = m_LayerNames[layer].text;
                    EngineString name(current.CStr(), current.Size());
                    transfer.TransferString(name, fieldName);
                    if (layer >= kFirstUserLayer && transfer.DidReadLastProperty())
                        RegisterLayer(layer, name.c_str());
                }
            }
        }
        else
        {
            StringElements layers;
            for (const LayerName& layer : m_LayerNames)
                layers.push_back(StringElement{EngineString(layer.text.CStr(), layer.text.Size())});
            transfer.TransferSTLStyleArray(layers, "layers");
            if constexpr (kReads)
            {
                // Layers 0 to 7 are built in and never taken from a file; names past 32 are dropped.
                if (DidReadLastField(transfer))
                {
                    const size_t count = layers.size() < size_t(kLayerCount) ? layers.size() : size_t(kLayerCount);
                    for (size_t layer = kFirstUserLayer; layer < count; ++layer)
                        RegisterLayer(static_cast<int32_t>(layer), layers[layer].text.c_str());
                }
            }
        }

        transfer.TransferSTLStyleArray(m_SortingLayers, "m_SortingLayers");
        if constexpr (kReads)
        {
            EnsureDefaultSortingLayer();
            UpdateDefaultSortingLayerPosition();
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(TagManager);

TagManager* GetTagManager()
{
    return static_cast<TagManager*>(GetManagerByIndex(ManagerContext::kTagManager));
}

bool IsValidSortingLayerID(uint32_t uniqueID)
{
    if (uniqueID == 0)
        return true;
    const TagManager* tagManager = GetTagManager();
    return tagManager != nullptr && tagManager->HasSortingLayerUniqueID(uniqueID);
}

VANTO_REGISTER_CLASS(TagManager, TagManager);
