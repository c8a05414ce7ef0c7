#pragma once

// A building a nation can construct in one of its provinces: what it costs, how long it takes, the
// budget it holds while it is being built, the item that must be unlocked first, and what it raises in
// its province once built. The scenario's building catalogue lists them.
// also called the project template (the catalogue: the project-template manager), ConstructionDefinition

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Definitions/DefinitionRecord.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class BuildingEffect;
class NationItemEntry;
class Nation;
class Province;

class DefinitionDatabase;

// What the buildings ask of the screens: the player's completion popup (title, message, image, button
// caption; its button centres the map on the province), and the catalogue's list filled at the start of
// play. Unset headless: nothing is shown.
struct BuildingScreens
{
    void (*showCompletion)(scriptrt::String* title, scriptrt::String* message, scriptrt::String* imageName,
                           scriptrt::String* caption, Province* province) = nullptr;
    void (*fillCatalogueList)(const DefinitionDatabase& catalogue) = nullptr;
};

class BuildingDefinition : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(BuildingDefinition)
public:
    static BuildingScreens Screens;

    // The copy a construction and a finished building keep: every field but the icon and the required
    // entry key, with copies of the effects. Null gives the defaults and an empty effect list.
    static BuildingDefinition* Copy(const BuildingDefinition* other);

    scriptrt::String* imageName = nullptr;              // the completion popup's image
    VantoEngine::Sprite* icon = nullptr;                // list items and the build button
    int32_t price = 0;                                  // the resource cost: cash, refunded on cancel
    int32_t primaryCost = 0;                            // points, never refunded
    int32_t buildDays = 0;                              // from start to completion
    int32_t budgetRequirement = 0;                      // committed while the construction runs
    scriptrt::String* requiredEntryKey = nullptr;       // the nation's item that must be completed first
    scriptrt::List<BuildingEffect*>* effects = nullptr; // applied to the province once built, in order

    // The nation's item state that keeps the building locked: none without a nation or required key, and
    // none when the nation has no state of the key or has completed it (status 2).
    NationItemEntry* GetBlockingState(Nation* nation) const;
    bool IsLocked(Nation* nation) const { return GetBlockingState(nation) != nullptr; }
    // The nation's primary value, and its free budget, reach the cost (equal suffices). Cash is no part
    // of it: the price is paid from the treasury, which borrows a shortfall.
    bool HasPrimaryCost(Nation* nation) const;
    bool HasBudgetCost(Nation* nation) const;
    // also called IsAffordable
    bool CanAfford(Nation* nation) const { return HasPrimaryCost(nation) && HasBudgetCost(nation); }
    // The nation's provinces, in their order, where the building may start, costs aside.
    GameList<Province*> GetBuildableProvinces(Nation* nation) const;

    // Each effect applied to the province in order, the building added to its list, the current owner's
    // totals recomputed; the completion popup when the owner at the start was the player's nation.
    void Complete(Province* province) const;
    // The session's map camera moves to the province and selects it; nothing without either.
    static void CenterOnProvince(Province* province);

    // The catalogue's definition with the key; none for no catalogue or no match.
    static BuildingDefinition* Find(const scriptrt::List<BuildingDefinition*>* catalogue, const scriptrt::String* key);

    void PrepareTexts(TextLookup text) override { displayName = LookUpText(text, nameKey); }

private:
    void ShowCompletion(Province& province) const;
};
} // namespace Game
