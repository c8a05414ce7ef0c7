#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Containers/LabelledString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

// A 2D sorting layer. Renderers store its unique identifier; 0 is the default layer.
struct SortingLayerEntry
{
    SortingLayerEntry() : name(kMemString) {}

    LabelledString name;
    uint32_t uniqueID = 1;
    uint8_t locked = 0; // not serialised

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Names the project's tags, the 32 object layers and the sorting layers, and turns names into numbers
// and back. Lives in slot 2 of the manager table. Duplicate registrations are logged and the first wins.
class TagManager final : public GlobalGameManager
{
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int32_t kFirstUserTag = 20000;
    static constexpr int32_t kLastUserTag = 30000;

    explicit TagManager(MemLabelIdentifier label);
    ~TagManager() override;

    const TypeRecord* GetType() const override;
    // Back to the built-in tags, layers and the single default sorting layer.
    void Reset() override;
    bool IgnoresReferencesInUnusedAssetCollection() const override { return true; }

    // -1 when the name is not registered; names compare exactly.
    int32_t StringToTag(const char* name) const;
    // The registered name, or a shared empty string.
    const LabelledString& TagToString(int32_t tag) const;
    // -1 when the name is not registered.
    int32_t StringToLayer(const char* name) const;
    // The layer's name; any number outside 0..31 is reported and answers a shared empty string.
    const LabelledString& LayerToString(int32_t layer) const;

    void RegisterTag(int32_t tag, const char* name);
    void RegisterLayer(int32_t layer, const char* name);

    // 0 for identifier 0 and for identifiers no layer has; else the layer's position relative to the
    // default layer.
    int32_t GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    bool HasSortingLayerUniqueID(uint32_t uniqueID) const;
    // Puts a "Default" layer with identifier 0 in front when none has that identifier.
    void EnsureDefaultSortingLayer();

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int32_t GetDefaultSortingLayerPosition() const { return m_DefaultSortingLayerPosition; }

    VANTO_DECLARE_TRANSFERS;

private:
    struct StringLess
    {
        bool operator()(const LabelledString& a, const LabelledString& b) const { return a.Less(b); }
    };
    using StringToNumberMap = std::map<LabelledString, int32_t, StringLess,
                                       stl_allocator<std::pair<const LabelledString, int32_t>, kMemPermanent>>;
    using NumberToStringMap = std::map<int32_t, LabelledString, std::less<int32_t>,
                                       stl_allocator<std::pair<const int32_t, LabelledString>, kMemPermanent>>;

    struct LayerName
    {
        LabelledString text{kMemString};
    };

    void ReportDuplicate(const char* prefix, const char* name) const;
    void UpdateDefaultSortingLayerPosition();

    StringToNumberMap* m_TagByName;
    NumberToStringMap* m_NameByTag;
    StringToNumberMap* m_LayerByName;
    LayerName m_LayerNames[kLayerCount]; // an empty name marks a layer without one
    std::vector<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerPosition = 0;
};

// Slot 2 of the manager table; null before the global managers are loaded.
TagManager* GetTagManager();
// True for 0; else whether the tag manager has a sorting layer with that identifier.
bool IsValidSortingLayerID(uint32_t uniqueID);
