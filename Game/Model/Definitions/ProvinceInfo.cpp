/*
 * Links a province definition to the records its keys name, prepares its texts and copies its
 * designer data. Link calls Resolve, which settles the majority share's name first, then looks up
 * culture, civilisation and groups in the index, and ends with ResolveTerrains. A culture,
 * majority group or terrain that is not found is replaced by the first record of the matching
 * database list. The results are kept as pointers, so later changes to keys, shares or weights
 * reach them only at the next Resolve.
 */
#include "Game/Model/Definitions/ProvinceInfo.h"

#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives null for a missing or empty list, so even a fallback can leave the resolved pointer null.
template <class T> T* FirstFallbackRecord(scriptrt::List<T*>* list)
{
    return list != nullptr && list->Count() > 0 ? (*list)[0] : nullptr;
}

// Starts each log line with the province's key, as in: province "p2": followed by the text.
std::string ProvinceInfoLine(const scriptrt::String* key, const char* text)
{
    return "province \"" + scriptrt::StringToUTF8(key) + "\": " + text;
}
} // namespace

ProvinceInfo* ProvinceInfo::New()
{
    // The runtime creates the object from its registered class, hence the cast from the general
    // object type.
    return static_cast<ProvinceInfo*>(scriptrt::ObjectNew(StaticClass()));
}

scriptrt::String* ProvinceInfo::GetMajorityShareName() const
{
    const ProvinceShare* best = nullptr;
    // Starting below every finite weight lets a share with a negative weight win when it is the
    // only one; starting at 0 would ignore it.
    float bestWeight = -std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < ShareCount(); ++i)
    {
        const ProvinceShare* share = (*shares)[i];
        // The strict comparison keeps the earlier share on a tie: weights 0.3, 0.5, 0.5 pick the
        // second share, because the third is not greater.
        if (share != nullptr && share->weight > bestWeight)
        {
            best = share;
            bestWeight = share->weight;
        }
    }
    // The name is tested only after the winner is chosen, so a heaviest share without a name gives
    // an empty text, not the name of the runner-up.
    return best != nullptr && best->name != nullptr ? best->name : scriptrt::StringNew("");
}

scriptrt::String* ProvinceInfo::GetHeaviestTerrainKey() const
{
    scriptrt::String* best = nullptr;
    float bestWeight = -std::numeric_limits<float>::infinity();
    for (int32_t i = 0; terrainWeights != nullptr && i < terrainWeights->Count(); ++i)
    {
        const TerrainWeight* entry = (*terrainWeights)[i];
        // Here an entry without a key cannot win, unlike a nameless share in GetMajorityShareName:
        // a null key of weight 0.9 loses to a named one of 0.2.
        if (entry != nullptr && entry->key != nullptr && entry->weight > bestWeight)
        {
            best = entry->key;
            bestWeight = entry->weight;
        }
    }
    return best;
}

void ProvinceInfo::ResolveTerrains(WorldIndex& index)
{
    // Emptied first, because Resolve may run again on the same record and would otherwise append
    // the candidates a second time.
    terrainCandidates.clear();
    for (int32_t i = 0; terrainCandidateKeys != nullptr && i < terrainCandidateKeys->Count(); ++i)
    {
        scriptrt::String* candidateKey = (*terrainCandidateKeys)[i];
        // Unknown keys are logged and left out, so positions can differ from the key list: of
        // three keys with the second unknown, the third key's terrain lands at index 1.
        if (ProvinceAttributeA* found = candidateKey != nullptr ? index.FindTerrain(candidateKey) : nullptr)
            terrainCandidates.push_back(found);
        else
            GameLog::Info(ProvinceInfoLine(key, Keys::kUnknownCandidateTerrainText) +
                          scriptrt::StringToUTF8(candidateKey));
    }
    scriptrt::String* heaviest = GetHeaviestTerrainKey();
    terrain = heaviest != nullptr ? index.FindTerrain(heaviest) : nullptr;
    if (terrain == nullptr)
    {
        // Only a key that names no terrain is logged; a province without any weighted key takes
        // the fallback silently.
        if (heaviest != nullptr)
            GameLog::Info(ProvinceInfoLine(key, Keys::kUnknownTerrainText) + scriptrt::StringToUTF8(heaviest));
        terrain = FirstFallbackRecord(index.GetDatabase().attributesA);
    }
}

void ProvinceInfo::Resolve(WorldIndex& index)
{
    // Must come before the majority group lookup below, which searches by this name.
    majorityShareName = GetMajorityShareName();
    DefinitionDatabase& database = index.GetDatabase();

    // A found culture alone decides the civilisation, which becomes null if the culture has no
    // civilisation key. Only when the culture itself is missing do both come from the first
    // records of their lists, and these two need not belong together.
    culture = cultureKey != nullptr ? index.FindByName(cultureKey) : nullptr;
    if (culture != nullptr)
    {
        civilisation = culture->civilisationKey != nullptr ? index.FindCivilisation(culture->civilisationKey) : nullptr;
    }
    else
    {
        GameLog::Info(ProvinceInfoLine(key, Keys::kUnknownCultureText));
        culture = FirstFallbackRecord(database.namedDefinitions);
        civilisation = FirstFallbackRecord(database.civilisations);
    }

    majorityGroup = index.FindAttributeB(majorityShareName);
    if (majorityGroup == nullptr)
    {
        GameLog::Info(ProvinceInfoLine(key, Keys::kUnknownMajorityGroupText));
        majorityGroup = FirstFallbackRecord(database.attributesB);
    }

    shareGroups.clear();
    for (int32_t i = 0; i < ShareCount(); ++i)
    {
        const ProvinceShare* share = (*shares)[i];
        // A share without a known group still adds a null, so that shareGroups[i] belongs to share
        // i; readers have to test each entry.
        shareGroups.push_back(share != nullptr && share->name != nullptr ? index.FindAttributeB(share->name) : nullptr);
    }
    ResolveTerrains(index);
}

void ProvinceInfo::PrepareTexts(TextLookup text)
{
    TakeTextOrFallback(text);
    // The title has no fallback name: an empty text leaves it empty but not null. Without hasTitle
    // the field is not touched.
    if (hasTitle)
        title = LookUpText(text, titleKey);
}

// Not virtual in the base, so a call through a DefinitionRecord pointer or reference runs only the
// key check and skips the one for shares.
void ProvinceInfo::Validate() const
{
    DefinitionRecord::Validate();
    if (ShareCount() == 0)
        GameLog::Info(ProvinceInfoLine(key, Keys::kProvinceWithoutSharesText));
}

void ProvinceInfo::CopyFrom(const ProvinceInfo& other)
{
    // The record's own key is not copied, so the copy keeps its identity. Culture, civilisation,
    // groups and terrain also stay as they were until the next Resolve.
    baseEconomy = other.baseEconomy;
    extraDefinitionKey = other.extraDefinitionKey;
    spareValue1 = other.spareValue1;
    spareValue2 = other.spareValue2;
    cultureKey = other.cultureKey;
    spareKey = other.spareKey;
    enabled = other.enabled;
    displayName = other.displayName;
    nameKey = other.nameKey;
    majorityShareName = other.majorityShareName;
    thirdBaseValue = other.thirdBaseValue;
    basePopulation = other.basePopulation;
    weight = other.weight;
    // The copy's shares replace its own: appending them would grow the list on every relink.
    auto* copied = scriptrt::List<ProvinceShare*>::New();
    for (int32_t i = 0; i < other.ShareCount(); ++i)
    {
        const ProvinceShare* from = (*other.shares)[i];
        // A null entry in the source still yields a new share, which keeps the count and the
        // positions equal in both lists.
        auto* share = static_cast<ProvinceShare*>(scriptrt::ObjectNew(ProvinceShare::StaticClass()));
        if (from != nullptr)
        {
            // The pointer to the name is copied, not its characters; giving the copy's share
            // another name later leaves the source's share alone.
            share->name = from->name;
            share->weight = from->weight;
            share->extra = from->extra;
        }
        copied->Add(share);
    }
    // Assigned only after the loop, so the source's shares are still readable throughout when both
    // records are the same object.
    shares = copied;
    // Fresh lists as well, so that the copy never shares a list with the record it was taken of.
    terrainCandidateKeys = nullptr;
    if (other.terrainCandidateKeys != nullptr)
    {
        terrainCandidateKeys = scriptrt::List<scriptrt::String*>::New();
        for (int32_t i = 0; i < other.terrainCandidateKeys->Count(); ++i)
            terrainCandidateKeys->Add((*other.terrainCandidateKeys)[i]);
    }
    terrainWeights = nullptr;
    if (other.terrainWeights != nullptr)
    {
        terrainWeights = scriptrt::List<TerrainWeight*>::New();
        for (int32_t i = 0; i < other.terrainWeights->Count(); ++i)
        {
            const TerrainWeight* from = (*other.terrainWeights)[i];
            auto* entry = static_cast<TerrainWeight*>(scriptrt::ObjectNew(TerrainWeight::StaticClass()));
            if (from != nullptr)
            {
                entry->key = from->key;
                entry->weight = from->weight;
            }
            terrainWeights->Add(entry);
        }
    }
}

SCRIPTRT_CLASS(ProvinceShare, "Game.dll", "Game", "ProvinceShare", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &ProvinceShare::name);
    c.AddField("weight", &ProvinceShare::weight);
    c.AddField("extra", &ProvinceShare::extra);
}

SCRIPTRT_CLASS(TerrainWeight, "Game.dll", "Game", "TerrainWeight", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &TerrainWeight::key);
    c.AddField("weight", &TerrainWeight::weight);
}

SCRIPTRT_CLASS(ProvinceInfo, "Game.dll", "Game", "ProvinceInfo", DefinitionRecord)
{
    c.Serializable();
    c.AddField("markerFlag", &ProvinceInfo::markerFlag);
    c.AddField("basePopulation", &ProvinceInfo::basePopulation);
    c.AddField("weight", &ProvinceInfo::weight);
    c.AddField("baseEconomy", &ProvinceInfo::baseEconomy);
    c.AddField("cultureKey", &ProvinceInfo::cultureKey);
    c.AddField("spareKey", &ProvinceInfo::spareKey);
    c.AddField("shares", &ProvinceInfo::shares);
    c.AddField("extraDefinitionKey", &ProvinceInfo::extraDefinitionKey);
    c.AddField("spareValue1", &ProvinceInfo::spareValue1);
    c.AddField("spareValue2", &ProvinceInfo::spareValue2);
    c.AddField("thirdBaseValue", &ProvinceInfo::thirdBaseValue);
    c.AddField("hasTitle", &ProvinceInfo::hasTitle);
    c.AddField("titleKey", &ProvinceInfo::titleKey);
    c.AddField("terrainCandidateKeys", &ProvinceInfo::terrainCandidateKeys);
    c.AddField("terrainWeights", &ProvinceInfo::terrainWeights);
    // The fields registered with this flag hold results and links, not designer data: Resolve and
    // PrepareTexts fill them, except province, which is not set here. The lists shareGroups and
    // terrainCandidates are not registered at all.
    constexpr uint32_t kRuntime = scriptrt::kFieldPublicNotSerialized;
    c.AddField("majorityShareName", &ProvinceInfo::majorityShareName, kRuntime);
    c.AddField("culture", &ProvinceInfo::culture, kRuntime);
    c.AddField("civilisation", &ProvinceInfo::civilisation, kRuntime);
    c.AddField("majorityGroup", &ProvinceInfo::majorityGroup, kRuntime);
    c.AddField("title", &ProvinceInfo::title, kRuntime);
    c.AddField("province", &ProvinceInfo::province, kRuntime);
    c.AddField("terrain", &ProvinceInfo::terrain, kRuntime);
}
} // namespace Game
