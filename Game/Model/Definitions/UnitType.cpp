/*
 * Answers questions about a unit type from its own lists and turns its text keys into display
 * texts. Entries refer to other types by key text, not by pointer, so the lookups compare strings
 * and AppendRequirements needs the world index to reach the type itself. Lists may be null or hold
 * null entries, and the lookups pass over both. The category text is filled by PrepareTexts, which
 * has to run before GetCategoryText has anything to give.
 */
#include "Game/Model/Definitions/UnitType.h"

#include <iterator>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/World/WorldIndex.h"
#include "ScriptingAPI/Logging/Debug.h"

namespace Game
{
// The key string is kept as passed, so the entry shares it with the caller; UnitModifier::New
// makes a new string from its plain text instead.
UnitCount* UnitCount::New(scriptrt::String* key, int32_t count)
{
    auto* entry = static_cast<UnitCount*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    entry->count = count;
    return entry;
}

UnitModifier* UnitModifier::New(const char* name, int32_t value)
{
    auto* entry = static_cast<UnitModifier*>(scriptrt::ObjectNew(StaticClass()));
    entry->name = scriptrt::StringNew(name);
    entry->value = value;
    return entry;
}

// A null list or name stops the loop before its first step. When two entries have the same name,
// the earlier one wins and the later is never reached.
const UnitModifier* UnitType::FindEntry(scriptrt::List<UnitModifier*>* list, const scriptrt::String* name)
{
    for (int32_t i = 0; list != nullptr && name != nullptr && i < list->Count(); ++i)
        if (const UnitModifier* entry = (*list)[i]; entry != nullptr && scriptrt::StringEquals(entry->name, name))
            return entry;
    return nullptr;
}

int32_t UnitType::GetModifierAgainst(const UnitType* other, int32_t fallback) const
{
    const UnitModifier* entry = other != nullptr ? FindEntry(modifiers, other->key) : nullptr;
    // The fallback stands in for a missing entry, not for a value of 0: an entry listed with 0
    // gives 0 even when the fallback is 10.
    return entry != nullptr ? entry->value : fallback;
}

void UnitType::Validate() const
{
    // Runs before the test for special, so special types still get the base check.
    DefinitionRecord::Validate();
    if (special)
        return;
    const std::string name = key != nullptr ? scriptrt::StringToUTF8(key) : std::string();
    if (modifiers == nullptr || modifiers->Count() == 0)
        VantoEngine::Debug::Log(
            scriptrt::StringNew((Keys::kUnitTypeCheckPrefix + name + Keys::kUnitTypeNoModifiersText).c_str()));
    // Independent of the modifier check above: a type with both lists empty logs two lines.
    if (components == nullptr || components->Count() == 0)
        VantoEngine::Debug::Log(
            scriptrt::StringNew((Keys::kUnitTypeCheckPrefix + name + Keys::kUnitTypeNoComponentsText).c_str()));
}

SCRIPTRT_CLASS(UnitModifier, "Game.dll", "Game", "UnitModifier", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &UnitModifier::name);
    c.AddField("value", &UnitModifier::value);
}

const char* UnitType::GetCategoryKey() const
{
    // The kind is used as an array index, so a value outside the table must be replaced before the
    // read. The limit follows the table's size: with three keys, 3 and -1 both become 0.
    const int32_t category = kind >= 0 && kind < static_cast<int32_t>(std::size(Keys::kUnitCategoryKeys)) ? kind : 0;
    return Keys::kUnitCategoryKeys[category];
}

// Entries are not merged: two modifiers that name the same type with 2 and 3 give two counts, not
// one of 5. A null output list means nothing is done.
void UnitType::AppendRequirements(const WorldIndex& index, scriptrt::List<UnitCount*>* out) const
{
    for (int32_t i = 0; modifiers != nullptr && out != nullptr && i < modifiers->Count(); ++i)
    {
        const UnitModifier* entry = (*modifiers)[i];
        if (entry == nullptr || entry->name == nullptr || entry->value <= 0)
            continue;
        if (UnitType* found = index.Find(entry->name))
            out->Add(UnitCount::New(found->key, entry->value));
    }
}

void UnitType::PrepareTexts(TextLookup text)
{
    const auto orPlaceholder = [](scriptrt::String* found)
    { return IsEmptyText(found) ? scriptrt::StringNew(Keys::kMissingNameText) : found; };
    displayName = orPlaceholder(LookUpText(text, nameKey));
    // A type without a description key has no description to miss: the detail window leaves it blank.
    description = descriptionKey != nullptr ? orPlaceholder(LookUpText(text, descriptionKey)) : scriptrt::StringNew("");
    // Unlike the two texts above, the category gets no placeholder; an empty text stays empty.
    categoryText = LookUpText(text, scriptrt::StringNew(GetCategoryKey()));
}

// The first matching entry decides, and an entry with count 0 looks the same to the caller as no
// entry.
int32_t UnitType::GetComponentCount(const UnitType* component) const
{
    if (components != nullptr && component != nullptr)
        for (int32_t i = 0; i < components->Count(); ++i)
            if (const UnitCount* entry = (*components)[i];
                entry != nullptr && scriptrt::StringEquals(entry->key, component->key))
                return entry->count;
    return 0;
}

SCRIPTRT_CLASS(UnitCount, "Game.dll", "Game", "UnitCount", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &UnitCount::key);
    c.AddField("count", &UnitCount::count);
}

// The icon, description and categoryText are not registered here, because they are worked out
// again at run time from iconName, descriptionKey and kind.
SCRIPTRT_CLASS(UnitType, "Game.dll", "Game", "UnitType", DefinitionRecord)
{
    c.Serializable();
    c.AddField("iconName", &UnitType::iconName);
    c.AddField("kind", &UnitType::kind);
    c.AddField("weight", &UnitType::weight);
    c.AddField("core", &UnitType::core);
    c.AddField("primaryCost", &UnitType::primaryCost);
    c.AddField("basePrice", &UnitType::basePrice);
    c.AddField("baseBuildDays", &UnitType::baseBuildDays);
    c.AddField("upkeep", &UnitType::upkeep);
    c.AddField("budgetRequirement", &UnitType::budgetRequirement);
    c.AddField("special", &UnitType::special);
    c.AddField("notPlannable", &UnitType::notPlannable);
    c.AddField("components", &UnitType::components);
    c.AddField("itemNeeded", &UnitType::itemNeeded);
    c.AddField("itemKey", &UnitType::itemKey);
    c.AddField("modifiers", &UnitType::modifiers);
    c.AddField("targetPreferences", &UnitType::targetPreferences);
    c.AddField("locked", &UnitType::locked);
    c.AddField("removalFlag", &UnitType::removalFlag);
    c.AddField("descriptionKey", &UnitType::descriptionKey);
}
} // namespace Game
