#pragma once

// The scenario's designer definitions in seven lists, the tuning factors other rules read, and for
// each list an array of its entries' names in list order that the designer-facing selection lists
// read (kept in step by SyncNames1..7).

#include <cstdint>
#include <limits>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class BuildingDefinition;
class BuildingEffectKindInfo;
class Civilisation;
class DefinitionRecord;
class NamedDefinition;
class ProvinceAttributeA;
class ProvinceAttributeB;
class ProvinceAttributeC;
class ProvinceInfo;
class UnitType;

// Factors and periods of the database that the province and nation rules read.
class DefinitionTuning : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DefinitionTuning)
public:
    float secondFactor = 1.0f;     // scales a new province's second value
    float economicFactor = 1.0f;   // scales a new province's economic value
    int32_t eventMinimumDays = 30; // a province's next periodic event: drawn from min .. max - 1 days on
    int32_t eventMaximumDays = 90;
    int32_t stabilityPeriod = 1; // days between stability drifts (0: day 0 only, -1: every day)
    float stabilityStep = 0.01f; // the largest drift of one step
    // A nation's monthly score: points per province figure and per percent of province growth.
    float provinceScoreFactor = 1.0f;
    float growthScoreFactor = 1.0f;
    // No nation item costs more points than this.
    int32_t maximumPrimaryCost = std::numeric_limits<int32_t>::max();
};

// How the map shows the selected province: its base colour brightened by the same amount in red, green
// and blue, and the province shader's two effect values.
class MapColourSettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MapColourSettings)
public:
    static constexpr float kDefaultBrightening = 0.15f;
    static constexpr float kDefaultEffectA = 1.0f;
    static constexpr float kDefaultEffectB = 0.3f;

    float selectionBrightening = kDefaultBrightening;
    float selectionEffectA = kDefaultEffectA;
    float selectionEffectB = kDefaultEffectB;
};

class DefinitionDatabase : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DefinitionDatabase)
public:
    template <class T> using RecordList = scriptrt::List<T*>;
    using NameArray = scriptrt::TypedArray<scriptrt::String*>;

    static constexpr int32_t kListCount = 7;

    // The seven definition lists, in their order.
    RecordList<ProvinceInfo>* provinces = nullptr;
    RecordList<Civilisation>* civilisations = nullptr;
    RecordList<NamedDefinition>* namedDefinitions = nullptr; // the cultures
    RecordList<ProvinceAttributeA>* attributesA = nullptr;   // the regions
    RecordList<ProvinceAttributeB>* attributesB = nullptr;   // the population groups
    RecordList<ProvinceAttributeC>* attributesC = nullptr;
    RecordList<UnitType>* unitTypes = nullptr; // the stock definitions
    DefinitionTuning* tuning = nullptr;
    MapColourSettings* mapColours = nullptr;
    // The building catalogue: what nations may construct in their provinces.
    RecordList<BuildingDefinition>* buildings = nullptr;
    // The catalogue's display record of each building effect kind.
    RecordList<BuildingEffectKindInfo>* buildingEffectKinds = nullptr;
    // The label list: the name patterns of nations made from a province whose key a scenario nation
    // has, text keys whose "{0}" stands for the province's name.
    scriptrt::List<scriptrt::String*>* namePatterns = nullptr;
    // The definitions' pictures, each under its sprite's name, which a definition's icon name gives.
    scriptrt::List<VantoEngine::Sprite*>* icons = nullptr;
    // The name arrays, one per list; each starts with one empty slot.
    NameArray* nameArrays[kListCount] = {};

    int32_t GetNamePatternCount() const { return namePatterns != nullptr ? namePatterns->Count() : 0; }
    // The label as the prefix it puts before the province's name (looked up in the text table when
    // translate, every "{0}" removed); the empty text for an index outside the list.
    scriptrt::String* GetLabel(int32_t index, bool translate) const;
    // The first index of the name in the array (ordinal); -1 for a null array, a null or empty name,
    // or no match, so an empty slot is never found.
    static int32_t IndexOfName(NameArray* names, scriptrt::String* name);
    // The first index of the name in the list; -1 for a null name, for an empty name in a list with
    // entries, and for no match.
    static int32_t FindNameIndex(scriptrt::List<scriptrt::String*>* names, scriptrt::String* name);
    // The catalogue's building with the key, or null.
    BuildingDefinition* FindBuilding(const scriptrt::String* key) const;
    // The first display record of the effect kind, or null.
    BuildingEffectKindInfo* FindEffectKind(int32_t kind) const;
    // The screens' list of the catalogue made afresh (once, at the start of play); nothing headless.
    void BuildListPanel() const;
    // The first picture named `name` (ordinal); null for a null or empty name or no match.
    VantoEngine::Sprite* FindIcon(const scriptrt::String* name) const;
    // Gives every unit type the picture its icon name names (none when no picture has that name).
    void ResolveIcons();

    // The lists start empty, the tuning with its defaults and each name array with one empty slot,
    // unless scene data filled them.
    void Awake();

    // Resize the array to its list's count (leading entries kept), copy each entry's name, answer it.
    // Also called GetNames (one accessor per list).
    NameArray* SyncNames1(); // from provinces
    NameArray* SyncNames2(); // from namedDefinitions
    NameArray* SyncNames3(); // from attributesA
    NameArray* SyncNames4(); // from attributesC
    NameArray* SyncNames5(); // from attributesB
    NameArray* SyncNames6(); // from unitTypes
    NameArray* SyncNames7(); // from civilisations

private:
    template <class T> NameArray* SyncNames(int32_t array, RecordList<T>* list);
};
} // namespace Game
