/*
 * Keeps what defines a nation: its names, province and claim keys, traits and flag, with the code
 * to copy, save and hash them. Stored data are text keys, which Resolve, RebindTraits and
 * RebindClaims bind to records and provinces of the world index. A claim has two live sides,
 * claimedProvinces here and claimsAgainstUs in the holder's definition, and a change of claim or
 * holder must reach both before the flags are refreshed. A generated flag is stored as a template
 * index and three colours, from which its texture and sprite can be painted again. Read and
 * CopyFrom bring the keys only for claims, so RebindClaims has to follow once the provinces have
 * their owners.
 */
#include "Game/Model/Nations/NationDefinition.h"

#include "Game/Model/Definitions/UnitType.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/BriefingEntry.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationColourPalette.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the definition that wait for their classes: the rebel flag sprites of CopyFrom (campaigns)
// and the scenario's default module entries of SetUpFromProvince (scenarios list none yet).

namespace Game
{
namespace
{
// Made at first use and then shared, so unset text fields can hold an empty string instead of null
// without a new object for each.
scriptrt::String* DefinitionEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

std::string DefinitionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// A display text through the scene's text table; without one a key is its own text.
scriptrt::String* DefinitionText(scriptrt::String* key)
{
    if (key == nullptr)
        return DefinitionEmptyText();
    // Without a live table the key is returned, and a null from the table becomes the empty text,
    // so callers get a string in either case and need no null check.
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* text = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
    return text != nullptr ? text : DefinitionEmptyText();
}

WorldIndex* DefinitionWorldIndex()
{
    // Gives null when no session runs, so callers have to check before they look anything up.
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldIndex() : nullptr;
}

// Linear search that returns the position of the first match, or -1 for no match or a null list.
// DropClaim uses the position to remove the entry.
int32_t DefinitionFindEntry(const NationDefinition::KeyList* list, const scriptrt::String* key)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        // The cast is there only to index the list through a const pointer; nothing is written.
        const ProvinceKeyEntry* entry = (*const_cast<NationDefinition::KeyList*>(list))[i];
        if (entry != nullptr && scriptrt::StringEquals(entry->key, key))
            return i;
    }
    return -1;
}

NationDefinition::KeyList* DefinitionCopyList(const NationDefinition::KeyList* source)
{
    // The copy gets entries of its own, so changing a value or removing an entry in one list
    // leaves the other alone. Null entries are dropped, so the copy can be shorter than its source
    // and positions may shift. A null source gives an empty list.
    auto* copy = NationDefinition::KeyList::New();
    for (int32_t i = 0; source != nullptr && i < source->Count(); ++i)
    {
        const ProvinceKeyEntry* entry = (*const_cast<NationDefinition::KeyList*>(source))[i];
        if (entry != nullptr)
            copy->Add(ProvinceKeyEntry::NewCopy(*entry));
    }
    return copy;
}

void DefinitionWriteList(BinaryWriter& writer, NationDefinition::KeyList* list)
{
    // A null list is written as a count of 0, and a null entry below as one with an empty key. The
    // count then matches the entries that follow; skipping an entry would make DefinitionReadList
    // take the next field for it.
    const int32_t count = list != nullptr ? list->Count() : 0;
    writer.WriteInt32(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const ProvinceKeyEntry* entry = (*list)[i];
        if (entry != nullptr)
            entry->Write(writer);
        else
            ProvinceKeyEntry::New(DefinitionEmptyText())->Write(writer);
    }
}

// A count beyond what the bytes left can hold fails the reader (each entry takes at least 5 bytes).
NationDefinition::KeyList* DefinitionReadList(BinaryReader& reader)
{
    auto* list = NationDefinition::KeyList::New();
    const int32_t count = reader.ReadInt32();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 12 bytes
    // left, 12 / 5 = 2, so a count of 3 fails at once instead of running the loop on damaged data.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / 5)
    {
        reader.MarkFailed();
        return list;
    }
    // The loop also ends as soon as a read fails. The caller gets a list in either case and learns
    // of the failure from the reader, not from a null.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ProvinceKeyEntry* entry = ProvinceKeyEntry::New(nullptr);
        entry->Read(reader);
        list->Add(entry);
    }
    return list;
}

void DefinitionWriteColour(BinaryWriter& writer, const VantoEngine::Color& colour)
{
    // DefinitionReadColour takes the three floats in this same order; changing one side alone
    // would swap channels in saved games.
    writer.WriteFloat(colour.r);
    writer.WriteFloat(colour.g);
    writer.WriteFloat(colour.b);
}

// Alpha is not stored: it reads back as 1.
VantoEngine::Color DefinitionReadColour(BinaryReader& reader)
{
    VantoEngine::Color colour;
    colour.r = reader.ReadFloat();
    colour.g = reader.ReadFloat();
    colour.b = reader.ReadFloat();
    colour.a = 1.0f;
    return colour;
}

void DefinitionHashList(StateHash& hash, NationDefinition::KeyList* list)
{
    // The count goes in before the entries so that neighbouring lists stay apart: one key among
    // the home provinces and none among the claims must not feed the same data as the reverse.
    const int32_t count = list != nullptr ? list->Count() : 0;
    hash.AddInt(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const ProvinceKeyEntry* entry = (*list)[i];
        hash.AddText(entry != nullptr ? entry->key : nullptr);
        hash.AddInt(entry != nullptr ? entry->value : 0);
    }
}

// A palette colour other than `other`, drawn uniformly; `other` itself when the palette has none.
VantoEngine::Color DefinitionPickDifferent(scriptrt::List<VantoEngine::Color>* palette, VantoEngine::Color other)
{
    // Candidates are gathered before drawing, so a call uses one random number, or none when
    // nothing differs from the given colour. A colour listed twice in the palette is two
    // candidates and so twice as likely.
    GameList<VantoEngine::Color> candidates;
    for (int32_t i = 0; palette != nullptr && i < palette->Count(); ++i)
    {
        if (!((*palette)[i] == other))
            candidates.push_back((*palette)[i]);
    }
    if (candidates.empty())
        return other;
    // The size is passed as the upper bound and the result is used as an index, so the bound has
    // to be exclusive: three candidates give 0, 1 or 2.
    return candidates[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
}

NamedDefinition* NewTraitRecord()
{
    // Gives a blank record, which Read fills from the stream and Write puts in the place of a null
    // trait.
    return static_cast<NamedDefinition*>(scriptrt::ObjectNew(NamedDefinition::StaticClass()));
}
} // namespace

// ---- ProvinceKeyEntry ----

ProvinceKeyEntry* ProvinceKeyEntry::New(scriptrt::String* key, int32_t value)
{
    auto* entry = static_cast<ProvinceKeyEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    entry->value = value;
    return entry;
}

ProvinceKeyEntry* ProvinceKeyEntry::NewCopy(const ProvinceKeyEntry& other)
{
    // The new entry is separate, but its key is the same string object as the source's.
    return New(other.key, other.value);
}

void ProvinceKeyEntry::Write(BinaryWriter& writer) const
{
    // Key, then value, the order in which Read takes them. The smallest entry has an empty key,
    // and DefinitionReadList relies on that size for its limit.
    writer.WriteText(key);
    writer.WriteInt32(value);
}

void ProvinceKeyEntry::Read(BinaryReader& reader)
{
    key = reader.ReadText();
    value = reader.ReadInt32();
}

// ---- NationDefinition ----

NationDefinition* NationDefinition::New()
{
    auto* definition = static_cast<NationDefinition*>(scriptrt::ObjectNew(StaticClass()));
    // Texts start as the shared empty string and lists as new empty ones, so a fresh definition
    // can be listed, written and hashed before any data is loaded into it.
    definition->enabled = true;
    definition->key = DefinitionEmptyText();
    definition->displayName = DefinitionEmptyText();
    definition->nameKey = DefinitionEmptyText();
    definition->previousKey = DefinitionEmptyText();
    definition->secondaryTextKey = DefinitionEmptyText();
    definition->originKey = DefinitionEmptyText();
    definition->endTitleKey = DefinitionEmptyText();
    definition->endTextKey = DefinitionEmptyText();
    definition->goalSets = scriptrt::List<ScenarioGoals*>::New();
    definition->goalSetKey = DefinitionEmptyText();
    definition->flagSourceKey = DefinitionEmptyText();
    definition->capitalKey = DefinitionEmptyText();
    definition->briefingEntries = scriptrt::List<BriefingEntry*>::New();
    definition->briefingTitleKey = DefinitionEmptyText();
    definition->briefingTextKey = DefinitionEmptyText();
    definition->selectedBriefingKey = DefinitionEmptyText();
    definition->homeProvinceKeys = KeyList::New();
    definition->claimKeys = KeyList::New();
    definition->traitKeys = KeyList::New();
    definition->moduleEntries = scriptrt::List<UnitCount*>::New();
    definition->startingItemKeys = scriptrt::List<scriptrt::String*>::New();
    return definition;
}

scriptrt::String* NationDefinition::GetOriginalKey() const
{
    // Gives the key held before the latest ChangeKey, or the present key when it has not been
    // changed.
    return IsEmptyText(previousKey) ? key : previousKey;
}

void NationDefinition::ChangeKey(scriptrt::String* newKey)
{
    // Setting the same key again must do nothing, otherwise previousKey would be overwritten with
    // the present key and the earlier one lost.
    if (IsEmptyText(newKey) || scriptrt::StringEquals(newKey, key))
        return;
    // The old key has to be saved before it is replaced. It also becomes originKey, the key
    // RefreshDisplayName looks up for names built from a province.
    previousKey = key;
    originKey = key;
    key = newKey;
}

void NationDefinition::SetDisplayName(scriptrt::String* name)
{
    // An empty name is refused with a log line, and the present name stays.
    if (IsEmptyText(name))
    {
        GameLog::Info(std::string(Keys::kNationEmptyNameText) + DefinitionUtf8(key));
        return;
    }
    if (scriptrt::StringEquals(name, displayName))
        return;
    // A name counts as custom only while it differs from the text of nameKey in the language
    // shown. Typing the standard name again clears the mark, so RefreshDisplayName follows the
    // text table once more.
    customName = !scriptrt::StringEquals(name, DefinitionText(nameKey));
    displayName = name;
}

void NationDefinition::DisplayNameFromText()
{
    // Replaces the name without looking at customName, so a caller that wants to keep the player's
    // own name has to test it first, as RefreshDisplayName does. A missing text gives a visible
    // fixed name rather than a blank one.
    scriptrt::String* text = DefinitionText(nameKey);
    displayName = IsEmptyText(text) ? scriptrt::StringNew(Keys::kMissingNameText) : text;
}

void NationDefinition::RefreshDisplayName()
{
    // Names from the text table are renewed unless the player chose one. The two province kinds
    // are built below from the origin province's current name, and other kinds keep the name they
    // have.
    if (nameKind == kNameFromText)
    {
        if (!customName)
            DisplayNameFromText();
        return;
    }
    if (nameKind != kNameOfProvince && nameKind != kNameAfterProvince)
        return;
    WorldIndex* index = DefinitionWorldIndex();
    ProvinceInfo* origin = index != nullptr && originKey != nullptr ? index->FindByKey(originKey) : nullptr;
    // Without a session, an origin key or a matching province, the old name stays rather than
    // becoming half a name.
    if (origin == nullptr)
        return;
    const std::string provinceName = DefinitionUtf8(origin->displayName);
    if (nameKind == kNameOfProvince)
    {
        const std::string text = DefinitionUtf8(DefinitionText(scriptrt::StringNew(Keys::kNationOfProvinceTextKey)));
        // This kind puts a space between text and province name, while the other joins them
        // directly. A text "T" and a province "P" give "T P" here and "TP" there, so the second
        // text must bring its own space if it needs one.
        displayName = scriptrt::StringNew((text + " " + provinceName).c_str());
    }
    else
    {
        const std::string text = DefinitionUtf8(DefinitionText(scriptrt::StringNew(Keys::kNationAfterProvinceTextKey)));
        displayName = scriptrt::StringNew((text + provinceName).c_str());
    }
}

scriptrt::String* NationDefinition::GetCapitalKey() const
{
    // Falls back from the set capital to the first home province and then to the empty text, and
    // does not return null. The order of homeProvinceKeys therefore matters: moving its first
    // entry can move the capital.
    if (!IsEmptyText(capitalKey))
        return capitalKey;
    if (homeProvinceKeys != nullptr && homeProvinceKeys->Count() > 0 && (*homeProvinceKeys)[0] != nullptr &&
        (*homeProvinceKeys)[0]->key != nullptr)
        return (*homeProvinceKeys)[0]->key;
    return DefinitionEmptyText();
}

namespace
{
// The claims between the holder and the other nations are part of their pairs' definition factors.
void DefinitionRefreshRelations(Nation* holder)
{
    // Has to run after claimKeys has changed, since the factors are worked out from the claims as
    // they stand. Without a session or a live holder there is no pair to update.
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    if (Nation::IsAlive(holder) && VantoEngine::IsAlive(relations))
        relations->RecomputeDefinitionFactorsFor(holder);
}
} // namespace

void NationDefinition::AddClaim(Province* province, Nation* holder)
{
    if (province == nullptr || province->GetInfo() == nullptr)
        return;
    scriptrt::String* provinceKey = province->GetInfo()->key;
    // A claim already listed changes nothing, so repeated calls neither double the key nor
    // recompute the relations.
    if (DefinitionFindEntry(claimKeys, provinceKey) >= 0)
        return;
    if (claimKeys == nullptr)
        claimKeys = KeyList::New();
    claimKeys->Add(ProvinceKeyEntry::New(provinceKey));
    DefinitionRefreshRelations(holder);
    // With no live holder, or with this nation holding the province itself, there is no second
    // side to tell. The key alone is kept, and a later RebindClaims can build the live lists from
    // it.
    if (Nation::IsAlive(holder) && holder != nation)
    {
        claimedProvinces.push_back(province);
        // The holder's flags follow the claims against it, as a load rebuilds them.
        if (NationDefinition* holderDefinition = holder->GetDefinition())
        {
            // The claim is recorded first because the holder's flags are worked out from its
            // claimsAgainstUs; refreshed earlier, they would miss this one.
            holderDefinition->RecordClaimAgainst(province, nation);
            holderDefinition->RefreshClaimFlags();
        }
        RefreshClaimFlags();
    }
}

void NationDefinition::DropClaim(Province* province, Nation* newHolder)
{
    if (province == nullptr || province->GetInfo() == nullptr)
        return;
    // The position stays valid only while the list is unchanged, so the entry is removed right
    // after the search and before anything else runs.
    const int32_t at = DefinitionFindEntry(claimKeys, province->GetInfo()->key);
    if (at < 0)
        return;
    RemoveListItemAt(*claimKeys, at);
    DefinitionRefreshRelations(newHolder);
    // Undoes what AddClaim recorded on both sides, then refreshes both nations' flags. newHolder
    // has to be the nation whose definition carries the record, since that is the only one
    // searched.
    if (Nation::IsAlive(newHolder) && newHolder != nation)
    {
        const auto found = std::find(claimedProvinces.begin(), claimedProvinces.end(), province);
        if (found != claimedProvinces.end())
            claimedProvinces.erase(found);
        if (NationDefinition* holderDefinition = newHolder->GetDefinition())
        {
            holderDefinition->ForgetClaimAgainst(province, nation);
            holderDefinition->RefreshClaimFlags();
        }
        RefreshClaimFlags();
    }
}

void NationDefinition::RecordClaimAgainst(Province* province, Nation* claimant)
{
    // A nation has no claim against itself. RebindClaims and HandOverClaimsAgainst rely on this
    // test and pass claimants on without checking.
    if (province == nullptr || !Nation::IsAlive(claimant) || claimant == nation)
        return;
    GameList<Province*>* claimed = claimsAgainstUs.Find(claimant);
    if (claimed == nullptr)
    {
        claimsAgainstUs.Set(claimant, GameList<Province*>());
        // Looked up again because the list to extend is the one stored in the map, not the empty
        // one passed to Set.
        claimed = claimsAgainstUs.Find(claimant);
    }
    // Each province is listed once per claimant, so running RebindClaims again adds no duplicates.
    if (std::find(claimed->begin(), claimed->end(), province) == claimed->end())
        claimed->push_back(province);
}

void NationDefinition::ForgetClaimAgainst(Province* province, Nation* claimant)
{
    if (province == nullptr || !Nation::IsAlive(claimant) || claimant == nation)
        return;
    GameList<Province*>* claimed = claimsAgainstUs.Find(claimant);
    if (claimed == nullptr)
        return;
    const auto found = std::find(claimed->begin(), claimed->end(), province);
    if (found != claimed->end())
        claimed->erase(found);
    // The claimant's entry goes with its last province. The list pointer must not be used after
    // this, because Remove takes away the list it points to.
    if (claimed->empty())
        claimsAgainstUs.Remove(claimant);
}

void NationDefinition::HandOverClaimsAgainst(Province* province, NationDefinition& receiver)
{
    if (province == nullptr || &receiver == this)
        return;
    // Claimants are collected before anything moves, because ForgetClaimAgainst can remove map
    // entries and that would upset the loop over the map.
    GameList<Nation*> claimants;
    for (const auto& [claimant, claimed] : claimsAgainstUs)
        if (std::find(claimed.begin(), claimed.end(), province) != claimed.end())
            claimants.push_back(claimant);
    for (Nation* claimant : claimants)
    {
        // If B takes a province that B and C claim, both claims leave this definition, but only
        // C's arrives at B, whose definition refuses its own nation as claimant. Flags are not
        // refreshed here, so the caller has to do that for both sides afterwards.
        ForgetClaimAgainst(province, claimant);
        receiver.RecordClaimAgainst(province, claimant);
    }
}

void NationDefinition::RebindClaims()
{
    // Only this nation's own list is rebuilt from the keys. claimsAgainstUs is left alone because
    // other nations' calls fill it, and clearing it here would lose what they have already
    // recorded.
    claimedProvinces.clear();
    WorldIndex* index = nullptr;
    if (Nation::IsAlive(nation) && nation->GetWorldRegistry() != nullptr)
        index = nation->GetWorldRegistry()->GetWorldIndex();
    // The index of the nation's own registry comes first; the session's serves when the nation has
    // no registry or the registry no index.
    if (index == nullptr)
        index = DefinitionWorldIndex();
    for (int32_t i = 0; index != nullptr && claimKeys != nullptr && i < claimKeys->Count(); ++i)
    {
        const ProvinceKeyEntry* entry = (*claimKeys)[i];
        ProvinceInfo* info = entry != nullptr && entry->key != nullptr ? index->FindByKey(entry->key) : nullptr;
        Province* province = info != nullptr ? info->province : nullptr;
        if (province == nullptr)
            continue;
        // A province is listed even when it has no owner or this nation owns it, because
        // HasUnheldClaims compares owners later. The owners must already be set when this runs, or
        // the claims are not recorded against them.
        claimedProvinces.push_back(province);
        Nation* owner = province->GetOwner();
        if (Nation::IsAlive(owner) && owner->GetDefinition() != nullptr)
            owner->GetDefinition()->RecordClaimAgainst(province, nation);
    }
}

void NationDefinition::RefreshClaimFlags()
{
    // Needs a live nation, since both flags and both components belong to it. A definition without
    // one is skipped.
    if (!Nation::IsAlive(nation))
        return;
    // HasClaimsAgainst also removes claimants that have left play, so a refresh tidies the map as
    // well as reading it.
    nation->SetHasClaimsHeldByOthers(HasClaimsAgainst());
    nation->SetHasUnheldClaims(HasUnheldClaims());
    // Then the third and the second component refresh, in that order.
    for (NationModule* component : {nation->GetKind15Module(), nation->GetKind14Module()})
    {
        if (component != nullptr)
            component->Refresh();
    }
}

void NationDefinition::RefreshHoldersFlags()
{
    // Tells the owners of the claimed provinces to work out their flags again, for instance after
    // this nation is marked removed, when HasClaimsAgainst drops its entry. An owner of several
    // claimed provinces is refreshed once for each.
    for (Province* province : claimedProvinces)
    {
        Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
        if (Nation::IsAlive(owner) && owner != nation && owner->GetDefinition() != nullptr)
            owner->GetDefinition()->RefreshClaimFlags();
    }
}

bool NationDefinition::HasClaimsAgainst()
{
    // The walk does not stop at the first open claim, because it also has to find the claimants to
    // drop.
    bool held = false;
    GameList<Nation*> gone;
    for (const auto& [claimant, claimed] : claimsAgainstUs)
    {
        // A destroyed claimant has left play as surely as one marked removed.
        if (claimed.empty() || !Nation::IsAlive(claimant) || claimant->IsRemoved())
        {
            gone.push_back(claimant);
            continue;
        }
        for (const Province* province : claimed)
        {
            // The owner is compared with the claimant: a claim is settled once the claimant owns
            // the province. With two claimed provinces, one already the claimant's, the other
            // still makes the result true.
            if (province != nullptr && province->GetOwner() != claimant)
                held = true;
        }
    }
    // Removed after the walk, since taking entries out during it would disturb the loop over the
    // map.
    for (Nation* claimant : gone)
        claimsAgainstUs.Remove(claimant);
    return held;
}

bool NationDefinition::HasUnheldClaims() const
{
    for (const Province* province : claimedProvinces)
    {
        // A province without an owner counts as unheld too, because null differs from this nation.
        if (province != nullptr && province->GetOwner() != nation)
            return true;
    }
    return false;
}

bool NationDefinition::ClaimsAnyProvinceOf(const Nation* other) const
{
    // A limit of 1 ends the count at the first claimed province, which is enough for a yes or no.
    return other != nullptr && CountClaimed(other->GetProvinces(), 1) > 0;
}

bool NationDefinition::Contains(const scriptrt::String* provinceKey) const
{
    // The key set leaves out null keys and needs a list, so these two cases go through the plain
    // search instead.
    if (provinceKey == nullptr || claimKeys == nullptr)
        return DefinitionFindEntry(claimKeys, provinceKey) >= 0;
    const auto& keys = GetClaimKeySet().keys;
    return !keys.empty() && keys.find(provinceKey) != keys.end();
}

int32_t NationDefinition::CountClaimed(const GameList<Province*>& provinces, int32_t limit) const
{
    // Most nations claim nothing, and the relations ask about every pair: no walk of the provinces then.
    if (!HasClaimKeys())
        return 0;
    ClaimKeySet* set = &GetClaimKeySet();
    int32_t count = 0;
    for (const Province* province : provinces)
    {
        // Tested before each province, so a limit of 0 gives 0 without looking at one. A negative
        // limit is never met, and then the whole list is counted.
        if (count == limit)
            break;
        const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
        if (info == nullptr)
            continue;
        // A null key has no place in the key set, so Contains sends it to the plain search.
        if (info->key == nullptr)
        {
            count += Contains(info->key) ? 1 : 0;
            continue;
        }
        // The hash test turns away most provinces cheaply, and the set lookup then confirms,
        // because two keys can share a hash. GetKeyHash has to agree with ManagedStringHash, which
        // filled the set; otherwise claimed provinces would be missed.
        if (set->HasHash(info->GetKeyHash()) && set->keys.find(info->key) != set->keys.end())
            ++count;
    }
    return count;
}

NationDefinition::ClaimKeySet& NationDefinition::GetClaimKeySet() const
{
    // The cache holds while both the list object and its version are the same, so replacing
    // claimKeys, as Read does, and editing it both lead to a rebuild. Changing the key inside an
    // existing entry is not noticed here. claimKeys must not be null, which callers test first.
    if (claimKeySet.list != claimKeys || claimKeySet.version != claimKeys->version)
    {
        claimKeySet.list = claimKeys;
        claimKeySet.version = claimKeys->version;
        claimKeySet.keys.clear();
        for (int32_t i = 0; i < claimKeys->Count(); ++i)
            if (const ProvinceKeyEntry* entry = (*claimKeys)[i]; entry != nullptr && entry->key != nullptr)
                claimKeySet.keys.insert(entry->key);
        claimKeySet.hashes.clear();
        claimKeySet.hashBits = 0;
        // Hashes come from the set and not from the list, so a key listed twice gives one hash.
        for (const scriptrt::String* key : claimKeySet.keys)
        {
            const size_t hash = ManagedStringHash{}(key);
            claimKeySet.hashes.push_back(hash);
            // Gathers one bit mask over the keys: a hash whose bit is missing belongs to none of
            // them, while a bit that is present proves nothing yet.
            claimKeySet.hashBits |= ClaimKeySet::HashBit(hash);
        }
        std::sort(claimKeySet.hashes.begin(), claimKeySet.hashes.end());
    }
    return claimKeySet;
}

bool NationDefinition::ListsHomeProvince(const scriptrt::String* provinceKey) const
{
    return DefinitionFindEntry(homeProvinceKeys, provinceKey) >= 0;
}

bool NationDefinition::HasTraitKey(const scriptrt::String* traitKey) const
{
    return DefinitionFindEntry(traitKeys, traitKey) >= 0;
}

bool NationDefinition::HasTrait(const NamedDefinition* trait) const
{
    if (trait == nullptr)
        return false;
    // Compares keys and not pointers, so a trait read from a save matches the index's record of
    // the same key even before RebindTraits has replaced it.
    return std::any_of(traits.begin(), traits.end(),
                       [trait](const NamedDefinition* own)
                       { return own != nullptr && scriptrt::StringEquals(own->key, trait->key); });
}

bool NationDefinition::HasCivilisationKey(const scriptrt::String* civilisationKey) const
{
    return std::any_of(traits.begin(), traits.end(),
                       [civilisationKey](const NamedDefinition* own)
                       { return own != nullptr && scriptrt::StringEquals(own->civilisationKey, civilisationKey); });
}

bool NationDefinition::HasCivilisation(const DefinitionRecord* civilisation) const
{
    // Compares pointers, so the traits must already be bound to the civilisation records the
    // caller uses. HasCivilisationKey compares texts and does not depend on that.
    return civilisation != nullptr && std::any_of(traits.begin(), traits.end(),
                                                  [civilisation](const NamedDefinition* own)
                                                  { return own != nullptr && own->civilisation == civilisation; });
}

void NationDefinition::Validate()
{
    // The base checks run first. Missing data below is only reported, and the one field this
    // method changes is a capital that is not among the home provinces.
    DefinitionRecord::Validate();
    const std::string self = "nation \"" + DefinitionUtf8(key) + "\": ";
    if (IsEmptyText(secondaryTextKey))
        GameLog::Info(self + Keys::kNationNoSecondaryTextKey);
    if (homeProvinceKeys == nullptr || homeProvinceKeys->Count() == 0)
        GameLog::Info(self + Keys::kNationNoHomeProvinces);
    if (traitKeys == nullptr || traitKeys->Count() == 0)
        GameLog::Info(self + Keys::kNationNoTraits);
    if (moduleEntries == nullptr || moduleEntries->Count() == 0)
        GameLog::Info(self + Keys::kNationNoModuleEntries);
    if (!IsEmptyText(capitalKey) && !ListsHomeProvince(capitalKey))
    {
        GameLog::Warning(self + "capitalKey \"" + DefinitionUtf8(capitalKey) + "\" " + Keys::kNationCapitalNotHome);
        // Emptied so that GetCapitalKey falls back to the first home province instead of naming
        // one the nation does not list.
        capitalKey = DefinitionEmptyText();
    }
    for (int32_t i = 0; goalSets != nullptr && i < goalSets->Count(); ++i)
        if (const ScenarioGoals* set = (*goalSets)[i]; VantoEngine::IsAlive(const_cast<ScenarioGoals*>(set)))
            set->CheckDeadlines();
    // The start of play and the objective-set choice then find no set: told as the data is checked.
    if (!IsEmptyText(goalSetKey) && FindGoalSet(goalSetKey) == nullptr)
        GameLog::Warning(self + "goalSetKey \"" + DefinitionUtf8(goalSetKey) + "\" " + Keys::kNationUnknownGoalSet);
}

void NationDefinition::Resolve(WorldIndex& index)
{
    // Emptied first so that a second call does not double the traits.
    traits.clear();
    for (int32_t i = 0; traitKeys != nullptr && i < traitKeys->Count(); ++i)
    {
        const ProvinceKeyEntry* entry = (*traitKeys)[i];
        NamedDefinition* trait = entry != nullptr && entry->key != nullptr ? index.FindByName(entry->key) : nullptr;
        if (trait == nullptr)
        {
            GameLog::Warning("nation \"" + DefinitionUtf8(key) + "\": trait \"" +
                             DefinitionUtf8(entry != nullptr ? entry->key : nullptr) + "\" " +
                             Keys::kNationUnknownTrait);
            // An unknown key is reported and skipped. traits can therefore be shorter than
            // traitKeys, and a position in one must not be used in the other.
            continue;
        }
        // The link is set on the index's own record, which other nations with the same trait also
        // use. A trait without a civilisation key has its link cleared.
        trait->SetCivilisation(trait->civilisationKey != nullptr ? index.FindCivilisation(trait->civilisationKey)
                                                                 : nullptr);
        traits.push_back(trait);
    }
    DisplayNameFromText();
    // Paints the stored template and colours again without drawing random numbers, so a generated
    // flag looks the same after each load.
    if (hasGeneratedFlag)
        RebuildFlag(nullptr);
}

namespace
{
const NationModuleTemplates* DefinitionFlagTemplates(const NationModuleTemplates* templates)
{
    // Templates passed by the caller win over those of the session. The result can still be null,
    // and both flag methods test for it.
    if (templates != nullptr)
        return templates;
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetModuleTemplates() : nullptr;
}

// The template's green pixels take the second colour, its red ones the third, every other the first.
// Into `reused` when given (of the size), else into a new texture.
VantoEngine::Texture2D* DefinitionPaintFlag(VantoEngine::Object* image, int32_t width, int32_t height,
                                            VantoEngine::Color first, VantoEngine::Color second,
                                            VantoEngine::Color third, VantoEngine::Texture2D* reused)
{
    // The images are listed as plain objects, so the class is tested before the cast below. Null
    // tells PaintFlag to leave the present flag as it is.
    if (image == nullptr || width <= 0 || height <= 0 ||
        !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(image), VantoEngine::Texture2D::StaticClass(), false))
        return nullptr;
    auto* source = static_cast<VantoEngine::Texture2D*>(image);
    const VantoEngine::Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const VantoEngine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    // A reused texture has to be of exactly this size: the loops set each pixel of width by
    // height, so nothing of the older flag remains.
    VantoEngine::Texture2D* flag = reused != nullptr ? reused : VantoEngine::Texture2D::New(width, height);
    for (int32_t x = 0; x < width; ++x)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            const VantoEngine::Color pixel = source->GetPixel(x, y);
            flag->SetPixel(x, y, pixel == green ? second : pixel == red ? third : first);
        }
    }
    flag->Apply();
    return flag;
}
} // namespace

void NationDefinition::GenerateFlag(int32_t width, int32_t height, const NationModuleTemplates* templates)
{
    templates = DefinitionFlagTemplates(templates);
    scriptrt::List<VantoEngine::Object*>* images = templates != nullptr ? templates->flagImages : nullptr;
    // Without templates the method leaves before any field changes, so an earlier flag keeps its
    // mark, colours and texture.
    if (images == nullptr || images->Count() == 0)
    {
        GameLog::Warning("nation \"" + DefinitionUtf8(key) + "\": " + Keys::kNationNoFlagTemplates);
        return;
    }
    hasGeneratedFlag = true;
    flagTemplateIndex = VantoEngine::Random::Range(0, images->Count());
    scriptrt::List<VantoEngine::Color>* palette = templates->colours;
    // Each colour avoids only the one before it, and the first avoids black. From black, red and
    // white the draws can be red, white, red: the third may repeat the first. The order of the
    // draws decides which random number goes to which choice, so reordering them changes the flags
    // a given random sequence gives.
    flagColour1 = DefinitionPickDifferent(palette, VantoEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    flagColour2 = DefinitionPickDifferent(palette, flagColour1);
    flagColour3 = DefinitionPickDifferent(palette, flagColour2);
    PaintFlag((*images)[flagTemplateIndex], width, height);
}

void NationDefinition::PaintFlag(VantoEngine::Object* image, int32_t width, int32_t height)
{
    // A flag painted here earlier is painted over in place when its size fits. A texture set
    // through SetFlagTexture is never painted over, because paintedFlag is null then.
    VantoEngine::Texture2D* own =
        VantoEngine::IsAlive(paintedFlag) && paintedFlag->get_width() == width && paintedFlag->get_height() == height
            ? paintedFlag
            : nullptr;
    if (VantoEngine::Texture2D* flag =
            DefinitionPaintFlag(image, width, height, flagColour1, flagColour2, flagColour3, own))
        SetPaintedFlag(flag, width, height);
}

void NationDefinition::SetPaintedFlag(VantoEngine::Texture2D* flag, int32_t width, int32_t height)
{
    // Marks the texture as this definition's own, so it is destroyed when another flag takes its
    // place. A caller must not pass one that something else still needs.
    ShowFlag(flag, width, height, true);
}

void NationDefinition::ShowFlag(VantoEngine::Texture2D* flag, int32_t width, int32_t height, bool painted)
{
    // The same texture shown at the same size keeps its sprite.
    if (flagTexture == flag && flagSprite == paintedSprite && VantoEngine::IsAlive(paintedSprite))
    {
        // A repaint in place changes only the texture's pixels, so a sprite of the same texture
        // and size can stay and those who hold it need no update.
        const VantoEngine::Rect rect = static_cast<VantoEngine::Sprite*>(paintedSprite)->get_rect();
        if (rect.get_width() == static_cast<float>(width) && rect.get_height() == static_cast<float>(height))
            return;
    }
    // Only a sprite made by this method is destroyed. One that was assigned from outside differs
    // from paintedSprite and is left alone.
    if (flagSprite == paintedSprite && VantoEngine::IsAlive(paintedSprite))
        VantoEngine::Object::DestroyImmediate(paintedSprite);
    // After a repaint in place the old and the new texture are the same object, and destroying it
    // would lose the flag just painted.
    if (VantoEngine::IsAlive(paintedFlag) && paintedFlag != flag)
        VantoEngine::Object::DestroyImmediate(paintedFlag);
    // For a texture that belongs to others the field becomes null, so the next change of flag does
    // not destroy it.
    paintedFlag = painted ? flag : nullptr;
    flagTexture = flag;
    // The sprite covers the given size from the texture's corner, with its pivot in the middle.
    flagSprite = VantoEngine::Sprite::Create(
        flag, VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
        VantoEngine::Vector2{0.5f, 0.5f});
    paintedSprite = flagSprite;
}

void NationDefinition::SetFlagTexture(VantoEngine::Texture2D* texture, bool generated)
{
    if (!VantoEngine::IsAlive(texture))
    {
        GameLog::Warning("nation \"" + DefinitionUtf8(key) + "\": " + Keys::kNationNoFlagTexture);
        return;
    }
    // Decides what Resolve does later: when true it repaints from the stored template and colours,
    // when false it leaves the texture set here.
    hasGeneratedFlag = generated;
    // The sprite must not reach beyond the texture, so each side takes the smaller of the standard
    // size and the texture's own: an image narrower than kFlagWidth keeps its width.
    ShowFlag(texture, std::min(kFlagWidth, texture->get_width()), std::min(kFlagHeight, texture->get_height()), false);
}

void NationDefinition::ApplyCustomisation(scriptrt::String* name, VantoEngine::Texture2D* shown,
                                          const FlagChoice* choice)
{
    // A null choice means the flag was not generated. Then only the mark changes and the texture
    // passed in is not used.
    if (choice == nullptr)
        hasGeneratedFlag = false;
    else
    {
        hasGeneratedFlag = true;
        flagTemplateIndex = choice->templateIndex;
        flagColour1 = choice->colours[0];
        flagColour2 = choice->colours[1];
        flagColour3 = choice->colours[2];
        // Without storeChoices the new colours are taken, but the earlier choice numbers stay.
        if (choice->storeChoices)
        {
            flagColourChoice1 = choice->choices[0];
            flagColourChoice2 = choice->choices[1];
            flagColourChoice3 = choice->choices[2];
        }
        // The texture passes into this definition's ownership here, unless it is the one already
        // shown.
        if (VantoEngine::IsAlive(shown) && shown != flagTexture)
            SetPaintedFlag(shown, std::min(kFlagWidth, shown->get_width()), std::min(kFlagHeight, shown->get_height()));
    }
    if (!IsEmptyText(name))
        SetDisplayName(name);
}

void NationDefinition::RegenerateFlag(const NationModuleTemplates* templates)
{
    // Draws a new template and new colours, but only where a flag is already shown; a nation
    // without a live sprite stays without one.
    if (VantoEngine::IsAlive(flagSprite))
        GenerateFlag(kFlagWidth, kFlagHeight, templates);
}

void NationDefinition::SetUpFromProvince(Province* province, const Nation* originNation, scriptrt::String* name)
{
    // The traits become just the province's culture, or none if it has no culture.
    traits.clear();
    // Set directly and not through SetDisplayName, so customName keeps its value and an empty name
    // is not refused.
    displayName = name;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    if (info != nullptr && info->culture != nullptr)
        traits.push_back(info->culture);
    // The new nation's colour is picked to differ from that of the nation it comes from. With no
    // live origin nation the colour stays as it was.
    if (const NationDefinition* origin = Nation::IsAlive(originNation) ? originNation->GetDefinition() : nullptr)
        colour =
            NationColourPalette::GetInstance().PickColourUnlike(origin->colour.r, origin->colour.g, origin->colour.b);
    GenerateFlag(kFlagWidth, kFlagHeight, nullptr);
}

ScenarioGoals* NationDefinition::GetFirstGoalSet() const
{
    return goalSets != nullptr && goalSets->Count() > 0 ? (*goalSets)[0] : nullptr;
}

ScenarioGoals* NationDefinition::FindGoalSet(const scriptrt::String* setKey) const
{
    if (IsEmptyText(setKey) || goalSets == nullptr)
        return nullptr;
    // Destroyed sets are passed over, and the first live one with the key wins. Validate uses the
    // same search to report a key that leads nowhere.
    for (int32_t i = 0; i < goalSets->Count(); ++i)
        if (ScenarioGoals* set = (*goalSets)[i]; VantoEngine::IsAlive(set) && scriptrt::StringEquals(set->key, setKey))
            return set;
    return nullptr;
}

void NationDefinition::RebuildFlag(const NationModuleTemplates* templates)
{
    templates = DefinitionFlagTemplates(templates);
    scriptrt::List<VantoEngine::Object*>* images = templates != nullptr ? templates->flagImages : nullptr;
    // The stored index may not fit the templates at hand, for example when fewer are listed now.
    // The present flag then stays.
    if (images == nullptr || flagTemplateIndex < 0 || flagTemplateIndex >= images->Count())
        return;
    PaintFlag((*images)[flagTemplateIndex], kFlagWidth, kFlagHeight);
}

NationDefinition* NationDefinition::NewCopy() const
{
    NationDefinition* copy = New();
    // Copies the list but shares its elements, nulls included. The key lists use
    // DefinitionCopyList instead, because their entries must be separate.
    const auto copyList = [](auto* source)
    {
        using List = std::remove_pointer_t<decltype(source)>;
        List* list = List::New();
        for (int32_t i = 0; source != nullptr && i < source->Count(); ++i)
            list->Add((*source)[i]);
        return list;
    };
    copy->key = key;
    copy->displayName = displayName;
    copy->nameKey = nameKey;
    copy->enabled = enabled;
    copy->customName = customName;
    copy->startFlagTexture = startFlagTexture;
    copy->flagTexture = flagTexture;
    copy->colour = colour;
    // The copy shows the same texture and sprite but does not take over paintedFlag and
    // paintedSprite. So it does not count them as its own, and changing its flag does not destroy
    // what the source still shows.
    copy->flagSprite = flagSprite;
    copy->previousKey = previousKey;
    copy->startModule13Value = startModule13Value;
    copy->startModule14Value = startModule14Value;
    copy->nationPeriod = nationPeriod;
    copy->startModule15Value = startModule15Value;
    copy->hasOwnStartValues = hasOwnStartValues;
    copy->startPrimaryValue = startPrimaryValue;
    copy->startSlot1Value = startSlot1Value;
    copy->startSlot2Value = startSlot2Value;
    copy->startLevel = startLevel;
    copy->hasArmyUnits = hasArmyUnits;
    copy->armyUnits = armyUnits;
    copy->slot8Rate = slot8Rate;
    copy->slot7Rate = slot7Rate;
    copy->secondaryTextKey = secondaryTextKey;
    copy->homeProvinceKeys = DefinitionCopyList(homeProvinceKeys);
    copy->claimKeys = DefinitionCopyList(claimKeys);
    copy->traitKeys = DefinitionCopyList(traitKeys);
    copy->moduleEntries = copyList(moduleEntries);
    copy->startingItemKeys = copyList(startingItemKeys);
    copy->hasGeneratedFlag = hasGeneratedFlag;
    copy->flagTemplateIndex = flagTemplateIndex;
    copy->flagColour1 = flagColour1;
    copy->flagColour2 = flagColour2;
    copy->flagColour3 = flagColour3;
    copy->flagColourChoice1 = flagColourChoice1;
    copy->flagColourChoice2 = flagColourChoice2;
    copy->flagColourChoice3 = flagColourChoice3;
    copy->nameKind = nameKind;
    copy->namePatternIndex = namePatternIndex;
    copy->originKey = originKey;
    copy->endTitleKey = endTitleKey;
    copy->endTextKey = endTextKey;
    copy->hasOwnEndTexts = hasOwnEndTexts;
    copy->goalSets = copyList(goalSets);
    copy->goalSetKey = goalSetKey;
    copy->flagSourceKey = flagSourceKey;
    copy->capitalKey = capitalKey;
    copy->briefingEntries = copyList(briefingEntries);
    copy->briefingTitleKey = briefingTitleKey;
    copy->briefingTextKey = briefingTextKey;
    copy->hasOwnBriefing = hasOwnBriefing;
    copy->selectedBriefingKey = selectedBriefingKey;
    // The bound traits, the live claims and the nation come along, so the copy can answer about
    // claims and traits without being bound again.
    copy->traits = traits;
    copy->claimsAgainstUs = claimsAgainstUs;
    copy->claimedProvinces = claimedProvinces;
    copy->nation = nation;
    return copy;
}

void NationDefinition::CopyFrom(const NationDefinition& source, Nation* owner)
{
    // Takes over fewer fields than NewCopy: start values, goal sets and briefing data stay as they
    // are here. The live claim lists are not touched either; RebindClaims has to build them from
    // the copied keys.
    nation = owner;
    key = source.key;
    displayName = source.displayName;
    customName = source.customName;
    colour = source.colour;
    nameKey = source.nameKey;
    nameKind = source.nameKind;
    namePatternIndex = source.namePatternIndex;
    originKey = source.originKey;
    // Has to come after the name fields above, which it reads. A custom text name is kept, and a
    // province name is built again from this world's province when it can be found.
    RefreshDisplayName();
    homeProvinceKeys = DefinitionCopyList(source.homeProvinceKeys);
    claimKeys = DefinitionCopyList(source.claimKeys);
    traitKeys = DefinitionCopyList(source.traitKeys);
    capitalKey = source.capitalKey;
    traits = source.traits;
    // The source's records may come from another index, so they are exchanged for this world's
    // records of the same keys.
    RebindTraits(DefinitionWorldIndex());
    // Only the flag's description is copied. Nothing is painted until RebuildFlag is called.
    hasGeneratedFlag = source.hasGeneratedFlag;
    flagTemplateIndex = source.flagTemplateIndex;
    flagColour1 = source.flagColour1;
    flagColour2 = source.flagColour2;
    flagColour3 = source.flagColour3;
    flagColourChoice1 = source.flagColourChoice1;
    flagColourChoice2 = source.flagColourChoice2;
    flagColourChoice3 = source.flagColourChoice3;
    flagSourceKey = source.flagSourceKey;
}

void NationDefinition::RebindTraits(WorldIndex* index)
{
    // Works from the trait records already held, where Resolve works from traitKeys, so it also
    // serves traits that came from a save or from a province's culture.
    GameList<NamedDefinition*> bound;
    for (NamedDefinition* trait : traits)
    {
        if (trait == nullptr)
            continue;
        // Without an index, or for a trait without a key, the record is kept as it is. With an
        // index, a key it does not know drops the trait, and this is not logged.
        NamedDefinition* found = index != nullptr && trait->key != nullptr ? index->FindByName(trait->key) : trait;
        if (found == nullptr)
            continue;
        if (index != nullptr)
            found->SetCivilisation(found->civilisationKey != nullptr ? index->FindCivilisation(found->civilisationKey)
                                                                     : nullptr);
        bound.push_back(found);
    }
    traits = std::move(bound);
}

bool NationDefinition::CheckReference(VantoEngine::Object* owner, VantoEngine::Object* reference) const
{
    if (VantoEngine::IsAlive(reference))
        return true;
    // The owner serves only to name the place in the warning, so a dead or null one gives an empty
    // name and does not change the result.
    const std::string ownerName = VantoEngine::IsAlive(owner) ? DefinitionUtf8(owner->get_name()) : std::string();
    GameLog::Warning(std::string(Keys::kNationMissingReference) + ownerName + " / " + DefinitionUtf8(displayName));
    return false;
}

void NationDefinition::Write(BinaryWriter& writer) const
{
    // The order here is the save format, and Read has to follow it step by step. New fields can
    // only go at the end, because Read tells the older layouts by where the data stop. Live claims
    // are not written; they follow from the keys.
    writer.WriteText(key);
    writer.WriteText(displayName);
    writer.WriteBool(customName);
    writer.WriteInt32(nameKind);
    writer.WriteInt32(namePatternIndex);
    writer.WriteText(nameKey);
    writer.WriteText(originKey);
    DefinitionWriteColour(writer, colour);
    DefinitionWriteList(writer, homeProvinceKeys);
    DefinitionWriteList(writer, claimKeys);
    DefinitionWriteList(writer, traitKeys);
    writer.WriteInt32(static_cast<int32_t>(traits.size()));
    for (const NamedDefinition* trait : traits)
    {
        // A null trait is written as a blank record to keep the count above true.
        if (trait != nullptr)
            trait->Write(writer);
        else
            NewTraitRecord()->Write(writer);
    }
    writer.WriteBool(hasGeneratedFlag);
    writer.WriteInt32(flagTemplateIndex);
    DefinitionWriteColour(writer, flagColour1);
    DefinitionWriteColour(writer, flagColour2);
    DefinitionWriteColour(writer, flagColour3);
    writer.WriteInt32(flagColourChoice1);
    writer.WriteInt32(flagColourChoice2);
    writer.WriteInt32(flagColourChoice3);
    writer.WriteText(flagSourceKey);
    writer.WriteText(capitalKey);
}

void NationDefinition::Read(BinaryReader& reader)
{
    // The key lists and traits are replaced, but nothing is bound: RebindTraits and RebindClaims
    // have to run afterwards. A failure is left in the reader for the caller to check.
    key = reader.ReadText();
    displayName = reader.ReadText();
    customName = reader.ReadBool();
    nameKind = reader.ReadInt32();
    namePatternIndex = reader.ReadInt32();
    nameKey = reader.ReadText();
    originKey = reader.ReadText();
    colour = DefinitionReadColour(reader);
    homeProvinceKeys = DefinitionReadList(reader);
    claimKeys = DefinitionReadList(reader);
    traitKeys = DefinitionReadList(reader);
    traits.clear();
    // A culture record takes at least three empty texts, an integer and three floats.
    const int32_t traitCount = reader.ReadCount(3 + 4 + 3 * 4);
    for (int32_t i = 0; i < traitCount && !reader.Failed(); ++i)
    {
        NamedDefinition* trait = NewTraitRecord();
        // A record that cannot be read is left out, so the list holds no half-filled trait.
        if (trait->Read(reader))
            traits.push_back(trait);
    }
    hasGeneratedFlag = reader.ReadBool();
    flagTemplateIndex = reader.ReadInt32();
    flagColour1 = DefinitionReadColour(reader);
    flagColour2 = DefinitionReadColour(reader);
    flagColour3 = DefinitionReadColour(reader);
    // The older layout ends here.
    if (!reader.Failed() && reader.Remaining() == 0)
    {
        // The three choices start at different numbers. Finding the end of the data here means the
        // older layout only if the definition is the last thing in its reader, so nothing may be
        // written behind it in the same block.
        flagColourChoice1 = 0;
        flagColourChoice2 = 1;
        flagColourChoice3 = 2;
        flagSourceKey = DefinitionEmptyText();
        capitalKey = DefinitionEmptyText();
        return;
    }
    flagColourChoice1 = reader.ReadInt32();
    flagColourChoice2 = reader.ReadInt32();
    flagColourChoice3 = reader.ReadInt32();
    flagSourceKey = reader.ReadText();
    // Data may also end just before the capital. It is then empty, and GetCapitalKey answers with
    // the first home province.
    capitalKey = !reader.Failed() && reader.Remaining() == 0 ? DefinitionEmptyText() : reader.ReadText();
}

void NationDefinition::AddToStateHash(StateHash& hash) const
{
    // Covers what has to be equal between two copies of the same game. Colours, the flag texture
    // and the colour choices stay out, so a difference in them does not change the hash.
    hash.AddText(key);
    hash.AddText(previousKey);
    // The name as the keys make it in the language shown; only the player's own text is state.
    hash.AddText(nameKey);
    // Two games in different languages show different standard names but must give the same hash.
    // The flag is added just below, so a custom name and a standard one are still told apart.
    if (customName)
        hash.AddText(displayName);
    hash.AddBool(customName);
    hash.AddInt(nameKind);
    hash.AddInt(namePatternIndex);
    hash.AddText(originKey);
    DefinitionHashList(hash, homeProvinceKeys);
    DefinitionHashList(hash, claimKeys);
    // The number of traits goes in before their keys, which keeps their end apart from the fields
    // that follow.
    hash.AddInt(static_cast<int64_t>(traits.size()));
    for (const NamedDefinition* trait : traits)
        hash.AddText(trait != nullptr ? trait->key : nullptr);
    hash.AddBool(hasGeneratedFlag);
    hash.AddInt(flagTemplateIndex);
    hash.AddText(capitalKey);
}

SCRIPTRT_CLASS(ProvinceKeyEntry, "Game.dll", "Game", "ProvinceKeyEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    // The strings are the names under which the fields are registered, spelt like the members;
    // renaming a member means looking at its string too.
    c.AddField("key", &ProvinceKeyEntry::key);
    c.AddField("value", &ProvinceKeyEntry::value);
}

SCRIPTRT_CLASS(NationDefinition, "Game.dll", "Game", "NationDefinition", DefinitionRecord)
{
    // The bound traits, the live claims and the nation are not registered here, as they are found
    // again from keys. paintedFlag and paintedSprite are missing as well: they only record which
    // texture and sprite this definition made itself.
    c.Serializable();
    c.AddField("customName", &NationDefinition::customName);
    c.AddField("flagTexture", &NationDefinition::flagTexture);
    // Registered so that the painted sprite, held by nothing else, outlives the collection of unused
    // assets a scene load runs.
    c.AddField("flagSprite", &NationDefinition::flagSprite);
    c.AddField("colour", &NationDefinition::colour);
    c.AddField("hasGeneratedFlag", &NationDefinition::hasGeneratedFlag);
    c.AddField("flagTemplateIndex", &NationDefinition::flagTemplateIndex);
    c.AddField("flagColour1", &NationDefinition::flagColour1);
    c.AddField("flagColour2", &NationDefinition::flagColour2);
    c.AddField("flagColour3", &NationDefinition::flagColour3);
    c.AddField("startModule13Value", &NationDefinition::startModule13Value);
    c.AddField("startModule14Value", &NationDefinition::startModule14Value);
    c.AddField("nationPeriod", &NationDefinition::nationPeriod);
    c.AddField("startModule15Value", &NationDefinition::startModule15Value);
    c.AddField("hasOwnStartValues", &NationDefinition::hasOwnStartValues);
    c.AddField("startPrimaryValue", &NationDefinition::startPrimaryValue);
    c.AddField("startSlot1Value", &NationDefinition::startSlot1Value);
    c.AddField("startSlot2Value", &NationDefinition::startSlot2Value);
    c.AddField("startLevel", &NationDefinition::startLevel);
    c.AddField("hasArmyUnits", &NationDefinition::hasArmyUnits);
    c.AddField("armyUnits", &NationDefinition::armyUnits);
    c.AddField("slot8Rate", &NationDefinition::slot8Rate);
    c.AddField("slot7Rate", &NationDefinition::slot7Rate);
    c.AddField("secondaryTextKey", &NationDefinition::secondaryTextKey);
    c.AddField("homeProvinceKeys", &NationDefinition::homeProvinceKeys);
    c.AddField("claimKeys", &NationDefinition::claimKeys);
    c.AddField("traitKeys", &NationDefinition::traitKeys);
    c.AddField("moduleEntries", &NationDefinition::moduleEntries);
    c.AddField("startingItemKeys", &NationDefinition::startingItemKeys);
    c.AddField("nameKind", &NationDefinition::nameKind);
    c.AddField("originKey", &NationDefinition::originKey);
    c.AddField("endTitleKey", &NationDefinition::endTitleKey);
    c.AddField("endTextKey", &NationDefinition::endTextKey);
    c.AddField("hasOwnEndTexts", &NationDefinition::hasOwnEndTexts);
    c.AddField("goalSets", &NationDefinition::goalSets);
    c.AddField("goalSetKey", &NationDefinition::goalSetKey);
    c.AddField("flagSourceKey", &NationDefinition::flagSourceKey);
    c.AddField("capitalKey", &NationDefinition::capitalKey);
    c.AddField("briefingEntries", &NationDefinition::briefingEntries);
    c.AddField("briefingTitleKey", &NationDefinition::briefingTitleKey);
    c.AddField("briefingTextKey", &NationDefinition::briefingTextKey);
    c.AddField("hasOwnBriefing", &NationDefinition::hasOwnBriefing);
}
} // namespace Game
