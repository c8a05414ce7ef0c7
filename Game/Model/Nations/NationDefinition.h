#pragma once

// Who a nation is and how it starts: its key and names, colour and flag, starting values, the
// provinces it starts with and claims, its traits, module entries and starting items, and the
// bookkeeping of claims between nations. The scenario carries one per historical nation; the game
// makes more for nations born from provinces and for rebels. The nation refers to its definition and
// the definition back to its nation. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Object;
class Texture2D;
} // namespace VantoEngine

namespace Game
{
class BinaryReader;
class BriefingEntry;
class BinaryWriter;
class NamedDefinition;
class Nation;
class NationModuleTemplates;
class Province;
class ScenarioGoals;
class StateHash;
class UnitCount;
class WorldIndex;

// A province key with a number (0 when the game makes the entry).
class ProvinceKeyEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceKeyEntry)
public:
    static ProvinceKeyEntry* New(scriptrt::String* key, int32_t value = 0);
    static ProvinceKeyEntry* NewCopy(const ProvinceKeyEntry& other);

    scriptrt::String* key = nullptr;
    int32_t value = 0;

    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
};

class NationDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(NationDefinition)
public:
    using KeyList = scriptrt::List<ProvinceKeyEntry*>;
    using ClaimMap = OrderedMap<Nation*, GameList<Province*>>;

    // How displayName is built.
    enum NameKind : int32_t
    {
        kNameFromText = 0,    // the text of the name key
        kNameFromPattern = 1, // the registry's name pattern over originKey
        kNameOfProvince = 2,  // a fixed format over a fixed text and the origin province's name
        kNameAfterProvince = 3,
    };

    static constexpr int32_t kFlagWidth = 128;
    static constexpr int32_t kFlagHeight = 64;

    // The defaults of the class, every list and the claims dictionary made.
    static NationDefinition* New();

    // Designer data (the base holds key, displayName, the name key `nameKey` and enabled).
    bool customName = false;
    VantoEngine::Object* startFlagTexture = nullptr;
    VantoEngine::Object* flagTexture = nullptr;
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Object* flagSprite = nullptr;
    scriptrt::String* previousKey = nullptr;
    int32_t startModule13Value = 0;
    int32_t startModule14Value = 0;
    int32_t nationPeriod = 6;
    int32_t startModule15Value = 0;
    bool hasOwnStartValues = false;
    int32_t startPrimaryValue = 0;
    int32_t startSlot1Value = 100;
    int32_t startSlot2Value = 10;
    int32_t startLevel = 0;
    bool hasArmyUnits = false; // the army starts with armyUnits instead of the scenario's default
    int32_t armyUnits = 0;
    float slot8Rate = 0.3f;
    float slot7Rate = 0.1f;
    scriptrt::String* secondaryTextKey = nullptr;
    KeyList* homeProvinceKeys = nullptr;
    KeyList* claimKeys = nullptr;
    KeyList* traitKeys = nullptr;
    // The scenario's keyed object the nation's set-up was last switched to (its nation's set-up key names
    // it); null until a switch. Not saved: a load finds it again by the key.
    VantoEngine::Object* setupReference = nullptr;
    // The module host's set-up entries: the units of each unit type the nation starts with. Typed, so
    // that scene data carries them (a list of plain managed objects is not serialized).
    scriptrt::List<UnitCount*>* moduleEntries = nullptr;
    scriptrt::List<scriptrt::String*>* startingItemKeys = nullptr;
    bool hasGeneratedFlag = false;
    int32_t flagTemplateIndex = 0;
    VantoEngine::Color flagColour1{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color flagColour2{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color flagColour3{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t flagColourChoice1 = 0;
    int32_t flagColourChoice2 = 0;
    int32_t flagColourChoice3 = 0;
    int32_t nameKind = kNameFromText;
    int32_t namePatternIndex = -1;
    scriptrt::String* originKey = nullptr;
    scriptrt::String* endTitleKey = nullptr;
    scriptrt::String* endTextKey = nullptr;
    bool hasOwnEndTexts = false;
    scriptrt::List<ScenarioGoals*>* goalSets = nullptr;
    scriptrt::String* goalSetKey = nullptr;
    scriptrt::String* flagSourceKey = nullptr;
    // The home province of the capital; empty: the first home province.
    scriptrt::String* capitalKey = nullptr;
    // The briefings the nation choice offers, the nation's own briefing title and text (used while
    // hasOwnBriefing is set), and the key of the briefing the player chose (empty: none).
    scriptrt::List<BriefingEntry*>* briefingEntries = nullptr;
    scriptrt::String* briefingTitleKey = nullptr;
    scriptrt::String* briefingTextKey = nullptr;
    bool hasOwnBriefing = false;
    scriptrt::String* selectedBriefingKey = nullptr;

    // State.
    GameList<NamedDefinition*> traits;
    ClaimMap claimsAgainstUs; // claimant -> the provinces of this nation it claims
    GameList<Province*> claimedProvinces;
    Nation* nation = nullptr;

    // Names and keys.
    scriptrt::String* GetOriginalKey() const;
    // Empty or unchanged keys are ignored; otherwise the old key becomes previous and origin key.
    void ChangeKey(scriptrt::String* newKey);
    // Empty only logs; a name differing from the name key's text makes the name the player's own.
    void SetDisplayName(scriptrt::String* name);
    void DisplayNameFromText();
    // The name kinds 0 (while not the player's own) and 2 and 3 (whenever the origin province exists).
    void RefreshDisplayName();
    // capitalKey, or the first home province's key when it is empty (the empty text without either).
    scriptrt::String* GetCapitalKey() const;

    // Claims and provinces.
    void AddClaim(Province* province, Nation* holder);
    void DropClaim(Province* province, Nation* newHolder);
    void RecordClaimAgainst(Province* province, Nation* claimant);
    void ForgetClaimAgainst(Province* province, Nation* claimant);
    // The province leaves this nation for `receiver`: the claims against it go with it (none that the
    // receiver holds on itself), as a load rebinds them against the province's new owner.
    void HandOverClaimsAgainst(Province* province, NationDefinition& receiver);
    void RebindClaims();
    void RefreshClaimFlags();
    void RefreshHoldersFlags();
    // Claimants whose lists are empty or that left play are dropped on the way; every claimant is
    // visited.
    bool HasClaimsAgainst();
    bool HasUnheldClaims() const;
    // also called ListsAnyProvinceOf
    bool ClaimsAnyProvinceOf(const Nation* other) const;
    bool Contains(const scriptrt::String* provinceKey) const;
    // The provinces whose definition key Contains holds, counted up to `limit`. The answer per key
    // object is remembered while the claim keys hold: the relations and planners ask it of every
    // province of every other nation daily, and a key's text never changes.
    int32_t CountClaimed(const GameList<Province*>& provinces, int32_t limit) const;
    // Whether the claim list holds any entry (without one, CountClaimed is 0 for every list).
    bool HasClaimKeys() const { return claimKeys != nullptr && claimKeys->Count() != 0; }
    bool ListsHomeProvince(const scriptrt::String* provinceKey) const;

    // Traits.
    bool HasTraitKey(const scriptrt::String* traitKey) const;
    bool HasTrait(const NamedDefinition* trait) const;
    bool HasCivilisationKey(const scriptrt::String* civilisationKey) const;
    bool HasCivilisation(const DefinitionRecord* civilisation) const;
    const GameList<NamedDefinition*>& GetSharedTraitList() const { return traits; }
    // The traits as the world's own records of their keys, bound to their civilisations: a saved
    // definition's are bare copies, which share a key but never a civilisation with anyone.
    void RebindTraits(WorldIndex* index);

    // Set-up. Validate logs each problem (and a capitalKey that is not a home province falls back to
    // the first home province); Resolve binds the traits through the index (an unknown trait key is
    // skipped with a warning naming the definition and the key) and takes the name's text.
    void Validate();
    void Resolve(WorldIndex& index);
    // A painted flag of width x height: a template drawn from the templates (the session's interface
    // when null) and three palette colours, the first other than black, each next other than the one
    // before; the template's green pixels take the second colour, its red ones the third, all others
    // the first. Without templates it only warns; a template that is no 2D texture keeps the choices
    // and paints nothing.
    void GenerateFlag(int32_t width, int32_t height, const NationModuleTemplates* templates);
    // A nation made from the province: its display name, the province's culture as its one trait, a
    // map colour unlike the origin's, and a generated flag.
    void SetUpFromProvince(Province* province, const Nation* originNation, scriptrt::String* name);
    // Paints the flag again (class size) from the stored template index and colours; nothing for an
    // index outside the templates.
    void RebuildFlag(const NationModuleTemplates* templates);
    // The painted texture becomes the flag, with a sprite over the whole of it around its centre. The
    // definition owns both: the flag and sprite it painted before go unless they are these again.
    void SetPaintedFlag(VantoEngine::Texture2D* flag, int32_t width, int32_t height);
    // A chosen flag texture with its sprite (the class flag size, within a smaller texture); a missing
    // texture only warns.
    void SetFlagTexture(VantoEngine::Texture2D* texture, bool generated);
    // The player's flag choice: a template with three colours (and their palette indices, kept only
    // when storeChoices is set), or none for the definition's own flag.
    struct FlagChoice
    {
        int32_t templateIndex = 0;
        VantoEngine::Color colours[3];
        int32_t choices[3] = {0, 1, 2};
        bool storeChoices = false;
    };
    // The player's customisation in one step: the shown flag becomes the definition's (its own when
    // `choice` is null, which marks the flag as no longer generated; a template's painted texture the
    // definition then owns), the template and colours are kept so that a load repaints them, and a
    // name that is not empty becomes the display name.
    void ApplyCustomisation(scriptrt::String* name, VantoEngine::Texture2D* shown, const FlagChoice* choice);
    // Paints a new flag at the class size, when the definition shows a flag sprite.
    void RegenerateFlag(const NationModuleTemplates* templates);
    // A definition of its own with every field of this one (its lists copied), for a game that must not
    // write this one: it paints its own flag when it repaints, and leaves this one's painted flag alone.
    NationDefinition* NewCopy() const;
    // A copy of the source's names, key lists, traits (by name through the session's index) and flag
    // fields for `owner`.
    void CopyFrom(const NationDefinition& source, Nation* owner);
    // True when the reference exists; otherwise false with a warning naming the owner and this nation.
    bool CheckReference(VantoEngine::Object* owner, VantoEngine::Object* reference) const;

    // The stream form; Read fills a new definition. A stream that ends before the colour choices is an
    // older layout (choices 0, 1, 2 and no later fields); one that ends before capitalKey has none.
    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;

    Nation* GetNation() const { return nation; }

    // Goals: the first set, the first set of a key (null for an empty key), the set of goalSetKey.
    ScenarioGoals* GetFirstGoalSet() const;
    ScenarioGoals* FindGoalSet(const scriptrt::String* setKey) const;
    ScenarioGoals* GetCurrentGoalSet() const { return FindGoalSet(goalSetKey); }
    void SetNation(Nation* value) { nation = value; }
    scriptrt::String* GetNameTextKey() const { return nameKey; }
    void SetNameTextKey(scriptrt::String* value) { nameKey = value; }

private:
    // Paints the template into the definition's own flag when that has the size (a repaint makes nothing
    // new, and whoever shows the sprite, a rebel its owner's, keeps a live one), else into a new texture.
    void PaintFlag(VantoEngine::Object* image, int32_t width, int32_t height);
    void ShowFlag(VantoEngine::Texture2D* flag, int32_t width, int32_t height, bool painted);

    // What the definition made itself and so destroys when it replaces them: a chosen texture, or a sprite
    // given from elsewhere (a rebel shows its owner's), is none of these.
    VantoEngine::Texture2D* paintedFlag = nullptr;
    VantoEngine::Object* paintedSprite = nullptr;

    // The claim keys' texts for Contains, which the planners and relations ask of every pair of nations
    // daily: read again whenever claimKeys is another list or its version moved (every change to a
    // runtime list moves it). No answer per province is kept beside it: one per province of the world
    // for every definition grew with nations times provinces, and was made again after every load.
    struct ClaimKeySet
    {
        const KeyList* list = nullptr;
        int32_t version = 0;
        std::unordered_set<const scriptrt::String*, ManagedStringHash, ManagedStringEqual,
                           GameListAllocator<const scriptrt::String*>>
            keys;
        // The keys' hashes, sorted, and one bit per hash of the low six bits: a province key whose (kept)
        // hash is not among them is not claimed, and most are not, so their texts are neither hashed
        // again nor compared, and the bit alone turns most of them away.
        GameList<size_t> hashes;
        uint64_t hashBits = 0;
        static uint64_t HashBit(size_t hash) { return uint64_t{1} << (hash & 63u); }
        bool HasHash(size_t hash) const
        {
            return (hashBits & HashBit(hash)) != 0 && std::binary_search(hashes.begin(), hashes.end(), hash);
        }
    };
    ClaimKeySet& GetClaimKeySet() const;
    mutable ClaimKeySet claimKeySet;
};
} // namespace Game
