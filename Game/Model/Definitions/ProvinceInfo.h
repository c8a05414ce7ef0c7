#pragma once

// The designer data of one province: its key (the province key everywhere provinces are matched or
// saved), names, base values, culture and the shares of population groups living in it. The world
// index resolves the names to records once it holds them. also called ProvinceDefinition

#include <cstddef>
#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Definitions/DefinitionRecord.h"

namespace Game
{
class Civilisation;
class NamedDefinition;
class Province;
class ProvinceAttributeA;
class ProvinceAttributeB;

// One population group of a province with its weight.
class ProvinceShare : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceShare)
public:
    scriptrt::String* name = nullptr;
    float weight = 1.0f;
    int32_t extra = 0;
};

// One terrain key of a province with its weight; a terrain draw walks them in order.
class TerrainWeight : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TerrainWeight)
public:
    scriptrt::String* key = nullptr;
    float weight = 1.0f;
};

class ProvinceInfo : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(ProvinceInfo)
public:
    static ProvinceInfo* New();

    // Designer data.
    bool markerFlag = false;
    int32_t basePopulation = 100; // the province's second value before the database's factor
    int32_t weight = 1;
    int32_t baseEconomy = 100;
    scriptrt::String* cultureKey = nullptr;
    scriptrt::String* spareKey = nullptr;
    scriptrt::List<ProvinceShare*>* shares = nullptr;
    scriptrt::String* extraDefinitionKey = nullptr; // its region: a record of the database's list 4
    int32_t spareValue1 = 0;
    int32_t spareValue2 = 0;
    int32_t thirdBaseValue = 5; // the province's level before the tier settings' factor
    bool hasTitle = false;
    scriptrt::String* titleKey = nullptr;
    // The terrains the war operations' draws may give the province: its candidates' keys (exactly one:
    // that terrain, without a draw) and the weighted keys a draw walks. Either null: the data has none.
    scriptrt::List<scriptrt::String*>* terrainCandidateKeys = nullptr;
    scriptrt::List<TerrainWeight*>* terrainWeights = nullptr;

    // Filled by Resolve and the text step.
    scriptrt::String* majorityShareName = nullptr;
    NamedDefinition* culture = nullptr;
    Civilisation* civilisation = nullptr;
    GameList<ProvinceAttributeB*> shareGroups; // one per share, in share order, possibly null
    ProvinceAttributeB* majorityGroup = nullptr;
    scriptrt::String* title = nullptr;
    Province* province = nullptr;                    // the province made from this definition, once made
    GameList<ProvinceAttributeA*> terrainCandidates; // the candidate keys' terrains, in order (unknown keys left out)
    ProvinceAttributeA* terrain = nullptr;           // the heaviest weighted key's terrain

    // The name of the share with the largest weight (ties keep the earlier); empty without shares.
    scriptrt::String* GetMajorityShareName() const;
    // Culture, civilisation and groups from the index; unknown names fall back to the database's first
    // entry of the list, with a log line naming the province.
    void Resolve(WorldIndex& index);
    void Link(WorldIndex& index) override { Resolve(index); }
    // Localises the texts: displayName from nameKey (the fallback name when the text is empty), and
    // the title when it has one.
    void PrepareTexts(TextLookup text) override;
    // The base record's check, then a line naming the province when it has no shares.
    void Validate() const;
    // The designer values and a deep copy of the shares, which replace its own; not the resolved
    // records.
    void CopyFrom(const ProvinceInfo& other);

    int32_t GetWeight() const { return weight; }
    // The terrain of the most heavily weighted key (ties keep the earlier), found when the definitions
    // were indexed; the database's first terrain when that key names none or there is no key.
    ProvinceAttributeA* GetTerrain() const { return terrain; }
    const GameList<ProvinceAttributeA*>& GetTerrainCandidates() const { return terrainCandidates; }
    // The definition has both terrain lists (a draw needs them).
    bool HasTerrainLists() const { return terrainCandidateKeys != nullptr && terrainWeights != nullptr; }
    // The key of the largest weight (ties keep the earlier); null without keys.
    scriptrt::String* GetHeaviestTerrainKey() const;
    NamedDefinition* GetCulture() const { return culture; }
    void SetCulture(NamedDefinition* record) { culture = record; }
    Civilisation* GetCivilisation() const { return civilisation; }
    void SetCivilisation(Civilisation* record) { civilisation = record; }
    ProvinceAttributeB* GetMajorityGroup() const { return majorityGroup; }
    const GameList<ProvinceAttributeB*>& GetShareGroups() const { return shareGroups; }
    int32_t ShareCount() const { return shares == nullptr ? 0 : shares->Count(); }

    // The key's hash (ManagedStringHash), kept with the key it was taken of: the claims of every pair of
    // nations test the keys of the one's provinces against the other's claims, each day.
    size_t GetKeyHash() const
    {
        if (hashedKey != key)
        {
            keyHash = ManagedStringHash{}(key);
            hashedKey = key;
        }
        return keyHash;
    }

private:
    void ResolveTerrains(WorldIndex& index);

    // The text whose hash keyHash is; held here, it stays alive, so no other text takes its address.
    mutable const scriptrt::String* hashedKey = nullptr;
    mutable size_t keyHash = 0;
};
} // namespace Game
