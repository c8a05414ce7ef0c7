#pragma once

// One unit type of the definition database's seventh list: what a nation's stock holds, what a unit
// costs to order and to keep, and what it is made of. also called StockDefinition, UnitDefinition

#include <cstdint>

#include "Game/Model/Definitions/DefinitionRecord.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class WorldIndex;

// A number of units of the unit type under `key`: a unit type's components, a nation's starting stock.
class UnitCount : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnitCount)
public:
    static UnitCount* New(scriptrt::String* key, int32_t count);

    scriptrt::String* key = nullptr;
    int32_t count = 0;
};

// A name-and-value entry of a unit type's lists: a modifier against the unit type named, or the percent
// with which an attack of the owner picks a target of that type.
class UnitModifier : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnitModifier)
public:
    static UnitModifier* New(const char* name, int32_t value);

    scriptrt::String* name = nullptr;
    int32_t value = 0;
};

class UnitType : public DefinitionRecord
{
    SCRIPTRT_MANAGED_CLASS(UnitType)
public:
    // The kind that counts only toward a war that allows it.
    static constexpr int32_t kWarOnlyKind = 1;

    scriptrt::String* iconName = nullptr;
    int32_t kind = 0; // 0, 1 or 2
    float weight = 1.0f;
    bool core = false;
    int32_t primaryCost = 0;       // points per unit ordered
    int32_t basePrice = 0;         // cash per unit ordered, before the nation's adjustment
    int32_t baseBuildDays = 0;     // days from order to delivery, before the capability reduction
    float upkeep = 0.0f;           // running upkeep per unit in service
    int32_t budgetRequirement = 0; // budget committed per unit ordered or owned
    bool special = false;          // counted apart and spared by proportional cuts
    bool notPlannable = false;     // the computer unit planners neither order nor share it
    scriptrt::List<UnitCount*>* components = nullptr;
    bool itemNeeded = false;                            // a nation uses the type only with the item under itemKey
    scriptrt::String* itemKey = nullptr;                // the item registry's item
    scriptrt::List<UnitModifier*>* modifiers = nullptr; // battle modifiers against other unit types
    scriptrt::List<UnitModifier*>* targetPreferences = nullptr; // percent chance of attacking each listed type
    // The picture of iconName, found by the definition database when the session's world index is built;
    // none without one.
    VantoEngine::Sprite* icon = nullptr;
    // A locked type is shown but never ordered, listed as a component or given a tooltip.
    bool locked = false;
    // A side beaten by an operation that destroys flagged stacks loses units of this type.
    bool removalFlag = false;
    scriptrt::String* descriptionKey = nullptr;
    // The texts of descriptionKey and of the kind's category key, made with the display name.
    scriptrt::String* description = nullptr;
    scriptrt::String* categoryText = nullptr;

    VantoEngine::Sprite* GetIcon() const { return icon; }
    scriptrt::String* GetCategoryText() const { return categoryText; }
    // The text key of the kind's category (a kind outside 0..2 counts as 0).
    const char* GetCategoryKey() const;
    // A count per modifier whose name is a unit type of the index and whose value is above 0, appended in
    // list order under the found type's key.
    void AppendRequirements(const WorldIndex& index, scriptrt::List<UnitCount*>* out) const;
    // The count of the component entry of that unit type; 0 without one.
    int32_t GetComponentCount(const UnitType* component) const;

    // The first entry of the list named `name`; null when none.
    static const UnitModifier* FindEntry(scriptrt::List<UnitModifier*>* list, const scriptrt::String* name);
    // The listed modifier against `other`, else `fallback` (the war manager's default modifier).
    int32_t GetModifierAgainst(const UnitType* other, int32_t fallback) const;
    // The base record's check, then a line naming the type for an empty modifier list and one for an
    // empty component list, unless the type is special.
    void Validate() const;

    // displayName is the text of nameKey and the description that of descriptionKey (empty without one),
    // each the placeholder when its text is empty; the category is the text of the category key.
    void PrepareTexts(TextLookup text) override;
};
} // namespace Game
