#pragma once

// One province of the world: its definition, owner and map view, two growing amounts (economic and
// second value), a stability that drifts daily toward a target made of several terms, a periodic
// event picked by calendar month from its region, a group drawn by weight from its shares, and the
// terrain a war operation aiming at it drew (its region, the base terrain, until one does). Nations
// step their provinces every game day; map modes, rules and screens read and write them.

#include <cstdint>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Map/MapPaintWrites.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BuildingDefinition;
class Construction;
class BinaryWriter;
class DefinitionRecord;
class Nation;
class NamedDefinition;
class ProvinceAttributeA;
class ProvinceInfo;
class ProvinceSeparatism;
class ProvinceView;
class UnitBonusEntry;
class StateHash;
class WorldCycleManager;
class WorldIndex;

// The parts of the stability modifier a province takes from its owner, in the order they add up.
struct ProvinceModifierTerms
{
    float policy = 0.0f;    // the tier settings' stability curve at the owner's policy level
    float drift = 0.0f;     // the component settings' curve 6 at the owner's second drift component
    float tierBonus = 0.0f; // the tier settings' bonus while the owner is above its economic tier's threshold
    float stage = 0.0f;     // the third term of the owner's stage record
    float war = 0.0f;       // the war manager's module-value curve for the owner
    float Sum() const { return policy + drift + tierBonus + stage + war; }
};

// What a province's owner-dependent terms take from the owner: the mismatch penalties its kind-20
// module charges (known once the session has relations) and the stability modifier.
struct ProvinceOwnerTerms
{
    const Nation* owner = nullptr;
    bool penaltiesKnown = false;
    float culturePenalty = 0.0f;
    float civilisationPenalty = 0.0f;
    float modifier = 0.0f;
};

// What the stability step of an owner's provinces reads of the owner and the day: the same for each of
// them, so a nation's day finds it once.
struct ProvinceStabilityDay
{
    const Nation* owner = nullptr; // live; the provinces of another owner find their own
    const WorldIndex* world = nullptr;
    int32_t day = 0;
    bool due = false; // a stability day of the database
    float step = 0.0f;
    float ownerTerm = 0.0f;
};

class Province : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Province)
public:
    static constexpr float kValueMaximum = 1000000.0f;

    static Province* New();

    // The session's tier settings (the value minimums, the level factor, the stability curve and
    // bonus), or null: minimums 0, factor 1, no stability term.
    static const WorldCycleManager* GetTierSettings();

    // Values from the definition scaled by the database's factors, the region by the definition's
    // region key (the first region when it names none, logged), the first periodic event and drawn
    // group, the name. `month` is the calendar month (1-12) of the current day.
    void SetUp(ProvinceInfo& definition, WorldIndex& world, int32_t month);
    // Detached from owner and view.
    void Reset();

    // From the owner's day: nothing before the stored event day; else the stored day grows by the day
    // and a draw from the database's event day bounds, and the month's event is picked again.
    // Inline: on most days the test alone runs.
    void DailyEventStep(int32_t day, int32_t month)
    {
        if (day >= nextEventDay)
            DrawNextEvent(day, month);
    }
    // The region's events whose months cover `month` become the candidates; one is drawn. Without a
    // candidate the province has no picked event and nothing is drawn.
    void PickMonthEvent(int32_t month);
    // On the database's stability days and with an owner: one step toward the target, then into [0, 1].
    void DailyStabilityStep(int32_t day);
    // The same step with the owner's part found before (for a province of that owner and world).
    void DailyStabilityStep(const ProvinceStabilityDay& today);
    static ProvinceStabilityDay BeginStabilityDay(const Nation& owner, const WorldIndex& world, int32_t day);
    float GetStabilityTarget() const;
    // With definition, session, relations and owner: the penalties again from the owner's kind-20
    // module, for a culture and a civilisation the owner's definition does not list.
    void RecomputePenalties();
    // On the owner's kind-20 module's request: the stability terms of the owner's tier, drift
    // component and stage record.
    void RecomputeModifier();
    // The owner's part of the terms, the same for each of its provinces (a nation's day makes them once).
    static ProvinceOwnerTerms ComputeOwnerTerms(const Nation& owner);
    static ProvinceModifierTerms ComputeModifierTerms(const Nation& owner);
    // The terms that follow the owner: the penalties and the stability modifier.
    void UpdateDerivedValues(const ProvinceOwnerTerms& terms);
    // The province is its owner's capital (its view is the owner's capital view).
    bool IsCapital() const;
    // For the owner's capital only (any other answers 0, share 0): the amount the capital attracts
    // toward the nation, which every province of the owner takes as its attraction.
    int32_t ComputeCapitalAttraction(const Nation* nation, float& share);
    // A draw by weight among the definition's shares; the drawn share's group becomes the drawn record.
    void PickWeightedRecord();
    // Takes a restored province's values; records are found again by their saved keys through the
    // world index (a key that finds nothing leaves the field as it is, or drops the event), the
    // constructions and buildings through the building catalogue (unknown keys are dropped).
    void CopyFrom(const Province& saved);
    // The saved constructions and buildings whose keys the catalogue finds; the player's constructions
    // are announced again.
    void RestoreBuildings(const Province& saved, const scriptrt::List<BuildingDefinition*>* catalogue);

    // The binary form; ReadBinary fills a new province from it (keys, not records).
    void WriteBinary(BinaryWriter& writer) const;
    void ReadBinary(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;

    void SetSecondValue(float value);
    void SetEconomicValue(float value);
    void SetStability(float value);
    void SetLevel(int32_t value);
    void SetAttraction(int32_t value);
    void SetInfluence(int32_t value);
    // The province's unhappiness, never below 0. The rules only read it (rebellions, conditions, the
    // nation's average, the map's mode 4); none sets it, so in play it stays 0.
    void SetUnhappiness(float value) { unhappiness = value > 0.0f ? value : 0.0f; }
    float GetUnhappiness() const { return unhappiness; }
    // The change of the unhappiness over the province's last daily step: 0 before its first step. Not
    // saved: the first day after a load gives 0 again and the next the change over that day.
    float GetUnhappinessChange() const { return unhappinessChange; }
    // Each day of the owner's: the change since the previous day's step becomes the day's change.
    void DailyUnhappinessStep()
    {
        unhappinessChange = hasUnhappinessDay ? unhappiness - unhappinessAtDay : 0.0f;
        unhappinessAtDay = unhappiness;
        hasUnhappinessDay = true;
    }
    // The definition takes the culture and its civilisation; null changes nothing.
    void SetCulture(NamedDefinition* culture);

    float GetSecondValue() const { return secondValue; }
    float GetEconomicValue() const { return economicValue; }
    float GetEconomy() const { return economicValue; }
    float GetStability() const { return stability; }
    int32_t GetLevel() const { return level; }
    int32_t GetAttraction() const { return attraction; }
    float GetModifier() const { return modifier; }
    float GetPenaltyTotal() const { return penaltyTotal; }
    float GetCivilisationPenalty() const { return civilisationPenalty; }
    int32_t GetInfluence() const { return influence; }
    int32_t GetNextEventDay() const { return nextEventDay; }
    ProvinceInfo* GetInfo() const { return info; }
    // The three setters below count a change for the map's daily paint (MapPaintWrites).
    void SetInfo(ProvinceInfo* definition) { SetNoted(info, definition); }
    Nation* GetOwner() const { return owner; }
    void SetOwner(Nation* nation) { SetNoted(owner, nation); }
    ProvinceView* GetView() const { return view; }
    void SetView(ProvinceView* mapView) { SetNoted(view, mapView); }
    // The province's separatism record, or none.
    ProvinceSeparatism* GetSeparatism() const { return record; }
    void SetSeparatism(ProvinceSeparatism* value) { record = value; }
    ProvinceAttributeA* GetRegion() const { return region; }
    // The region's bonus of the kind (attack or defence) for the unit type, or null.
    UnitBonusEntry* FindUnitBonus(const scriptrt::String* unitTypeKey, bool attackKind) const;
    // The province's own terrain (its region) and the terrain the last draw gave it (the base one until
    // a draw, or a load, gives another).
    ProvinceAttributeA* GetBaseTerrain() const { return region; }
    ProvinceAttributeA* GetCurrentTerrain() const { return currentTerrain; }
    void SetCurrentTerrain(ProvinceAttributeA* terrain) { currentTerrain = terrain; }
    // A war operation aims at the province: with exactly one candidate terrain of its definition that one
    // becomes current, without a random value; otherwise one engine random value r walks the weighted keys
    // until r is below their running sum, and the key reached (found by the world index) becomes current.
    // No key reached, or one naming no terrain: the current terrain stays. False, with a log line and
    // nothing drawn, for a province without a definition or without terrain lists.
    bool DrawTerrain();
    // The first entry for the unit type key in the launcher (attack) or opponent (defence) list of the
    // definition's terrain (ProvinceInfo::GetTerrain), or null.
    UnitBonusEntry* GetInfoTerrainModifier(const scriptrt::String* unitTypeKey, bool launcher) const;
    DefinitionRecord* GetPickedEvent() const { return pickedEvent; }
    DefinitionRecord* GetDrawnRecord() const { return drawnRecord; }
    const GameList<DefinitionRecord*>& GetMonthEvents() const { return monthEvents; }
    // The key a saved province was read with (null for a province made in this game).
    scriptrt::String* GetInfoKey() const { return infoKey; }
    // The province's key: its definition's, or the saved key while it has no definition.
    scriptrt::String* GetKey() const;
    scriptrt::String* GetName() const { return name; }

    // The buildings standing and the constructions running, each by building key.
    bool HasBuilding(const scriptrt::String* buildingKey) const;
    void AddBuilding(scriptrt::String* buildingKey);
    Construction* FindConstruction(const scriptrt::String* buildingKey) const;
    void AddConstruction(Construction* construction) { constructions.push_back(construction); }
    void RemoveConstruction(const Construction* construction);
    const GameList<Construction*>& GetConstructions() const { return constructions; }
    const GameList<scriptrt::String*>& GetBuildings() const { return buildings; }
    // The nation may start the building here: the province has neither it nor a construction of it, the
    // building is not locked for the nation, no other construction runs, and (unless `skipCosts`) the
    // nation can pay its primary and budget costs.
    bool CanBuild(const Nation* nation, const BuildingDefinition* definition, bool skipCosts) const;
    bool CanOwnerBuild(const BuildingDefinition* definition, bool skipCosts) const;

    // Stability x 100 with one decimal and the percent suffix; the second value x 0.01 likewise.
    scriptrt::String* FormatStabilityPercent() const;
    scriptrt::String* FormatSecondValue() const;

    scriptrt::String* name = nullptr;
    ProvinceInfo* info = nullptr;
    Nation* owner = nullptr;
    ProvinceView* view = nullptr;
    ProvinceSeparatism* record = nullptr;
    WorldIndex* world = nullptr; // where records are found by key
    float secondValue = 10.0f;
    float economicValue = 10.0f;
    float modifier = 0.0f; // not saved
    float penaltyTotal = 0.0f;
    float termA = 0.0f;
    float civilisationPenalty = 0.0f;
    float termC = 0.0f;
    float stability = 0.0f;
    int32_t level = 10;
    int32_t infoWeight = 0;
    int32_t attraction = 0;
    int32_t influence = 0;    // the map's influence mode stores it
    float unhappiness = 0.0f; // not saved: nothing in play sets it
    float unhappinessAtDay = 0.0f;
    float unhappinessChange = 0.0f;
    bool hasUnhappinessDay = false;
    int32_t nextEventDay = 0;
    GameList<scriptrt::String*> savedEventKeys;
    // What a save read of the constructions (key, days left) and buildings; CopyFrom resolves them.
    GameList<scriptrt::String*> savedConstructionKeys;
    GameList<int32_t> savedConstructionDays;
    GameList<scriptrt::String*> savedBuildingKeys;
    GameList<DefinitionRecord*> monthEvents;
    GameList<scriptrt::String*> buildings;
    GameList<Construction*> constructions;
    scriptrt::String* infoKey = nullptr;
    scriptrt::String* pickedEventKey = nullptr;
    DefinitionRecord* pickedEvent = nullptr;
    scriptrt::String* regionKey = nullptr;
    ProvinceAttributeA* region = nullptr;
    ProvinceAttributeA* currentTerrain = nullptr;
    scriptrt::String* currentTerrainKey = nullptr; // what a save read; CopyFrom resolves it
    scriptrt::String* drawnRecordKey = nullptr;
    DefinitionRecord* drawnRecord = nullptr;
    scriptrt::String* cultureKey = nullptr;

private:
    WorldIndex& World() const { return Checked::Ref(world, "the province's world index"); }
    template <class T> static void SetNoted(T*& field, T* value)
    {
        if (field == value)
            return;
        field = value;
        MapPaintWrites::Note();
    }
    // The saved current terrain found again; the base terrain for an empty key, or (logged) for a key that
    // names no terrain; no key read keeps the current one.
    void RestoreCurrentTerrain(scriptrt::String* key);
    // DailyEventStep on and after the stored day.
    void DrawNextEvent(int32_t day, int32_t month);
    // Defined inline where the daily derived values use it.
    inline void ApplyPenalties(const ProvinceOwnerTerms& terms);
};
} // namespace Game
