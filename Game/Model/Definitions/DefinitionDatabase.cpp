/*
 * Creates the definition lists that scene data left out, answers lookups over them and copies the
 * entries' display names into arrays, then registers the classes with the script runtime. Awake
 * comes first: code that adds to a list relies on it to exist. It does not create the name
 * patterns or the icons, so their readers test for null. A name array is only as fresh as the last
 * SyncNames call for its list, since adding or renaming an entry does not touch it.
 */
#include "Game/Model/Definitions/DefinitionDatabase.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
BuildingDefinition* DefinitionDatabase::FindBuilding(const scriptrt::String* key) const
{
    return BuildingDefinition::Find(buildings, key);
}

VantoEngine::Sprite* DefinitionDatabase::FindIcon(const scriptrt::String* name) const
{
    // Turned away before the scan, so an icon whose own name is empty can't be matched.
    if (name == nullptr || name->Length() == 0)
        return nullptr;
    // The null test sits in the loop condition, so a missing list behaves like an empty one.
    for (int32_t i = 0; icons != nullptr && i < icons->Count(); ++i)
        if (VantoEngine::Sprite* icon = (*icons)[i];
            VantoEngine::IsAlive(icon) && scriptrt::StringEquals(icon->get_name(), name))
            return icon;
    return nullptr;
}

// Assigns the result even when it is null, so running it again after the icons changed also clears
// a picture that no longer has a match. It needs the unit types and the icons in place.
void DefinitionDatabase::ResolveIcons()
{
    for (int32_t i = 0; unitTypes != nullptr && i < unitTypes->Count(); ++i)
        if (UnitType* type = (*unitTypes)[i]; type != nullptr)
            type->icon = FindIcon(type->iconName);
}

BuildingEffectKindInfo* DefinitionDatabase::FindEffectKind(int32_t kind) const
{
    for (int32_t i = 0; buildingEffectKinds != nullptr && i < buildingEffectKinds->Count(); ++i)
        if (BuildingEffectKindInfo* info = (*buildingEffectKinds)[i]; info != nullptr && info->kind == kind)
            return info;
    return nullptr;
}

// Reaches the screens through a function pointer, so the model does not depend on them; when none
// is set the call does nothing.
void DefinitionDatabase::BuildListPanel() const
{
    if (BuildingDefinition::Screens.fillCatalogueList != nullptr)
        BuildingDefinition::Screens.fillCatalogueList(*this);
}

void DefinitionDatabase::Awake()
{
    // Takes the pointer by reference, so the new list lands in the member itself. The list type
    // comes from decltype, which does not evaluate its operand, so naming *list is fine while it
    // is null. A list that already exists is kept with its entries.
    const auto fill = [](auto*& list)
    {
        if (list == nullptr)
            list = std::remove_reference_t<decltype(*list)>::New();
    };
    fill(provinces);
    fill(civilisations);
    fill(namedDefinitions);
    fill(attributesA);
    fill(attributesB);
    fill(attributesC);
    fill(unitTypes);
    fill(buildings);
    fill(buildingEffectKinds);
    if (tuning == nullptr)
        tuning = static_cast<DefinitionTuning*>(scriptrt::ObjectNew(DefinitionTuning::StaticClass()));
    if (mapColours == nullptr)
        mapColours = static_cast<MapColourSettings*>(scriptrt::ObjectNew(MapColourSettings::StaticClass()));
    // Bound by reference, so the new array is stored in nameArrays and not in a copy of the
    // pointer.
    for (NameArray*& names : nameArrays)
    {
        if (names == nullptr)
            names = scriptrt::NewArray<scriptrt::String*>(1);
    }
}

// Shared body of the seven accessors, with array as the slot in nameArrays. While the count is
// unchanged the same array is refilled; a new count puts a new array in the slot, so a pointer
// kept from an earlier call no longer follows the list.
template <class T> DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames(int32_t array, RecordList<T>* list)
{
    // A null list counts as empty and gives an array of length 0.
    const size_t count = list == nullptr ? 0 : static_cast<size_t>(list->Count());
    NameArray*& names = nameArrays[array];
    if (names == nullptr || names->Length() != count)
    {
        NameArray* resized = scriptrt::NewArray<scriptrt::String*>(count);
        // Bounded by both lengths: growing from 1 to 3 copies one name, shrinking from 3 to 2
        // copies two.
        const size_t kept = names == nullptr ? 0 : std::min(count, names->Length());
        for (size_t i = 0; i < kept; ++i)
            (*resized)[i] = (*names)[i];
        names = resized;
    }
    // Writes each slot again, the kept ones included, so renamed or shifted entries come out right
    // even when the count did not change.
    for (size_t i = 0; i < count; ++i)
    {
        const DefinitionRecord* record = (*list)[static_cast<int32_t>(i)];
        (*names)[i] = Checked::Ref(record, "a definition list entry").displayName;
    }
    return names;
}

DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames1()
{
    return SyncNames(0, provinces);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames2()
{
    return SyncNames(1, namedDefinitions);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames3()
{
    return SyncNames(2, attributesA);
}
// The fourth slot belongs to attributesC and the fifth to attributesB, the reverse of the order in
// which the members are declared. The slot numbers and the accessor names must stay paired this
// way.
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames4()
{
    return SyncNames(3, attributesC);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames5()
{
    return SyncNames(4, attributesB);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames6()
{
    return SyncNames(5, unitTypes);
}
DefinitionDatabase::NameArray* DefinitionDatabase::SyncNames7()
{
    return SyncNames(6, civilisations);
}

SCRIPTRT_CLASS(MapColourSettings, "Game.dll", "Game", "MapColourSettings", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("selectionBrightening", &MapColourSettings::selectionBrightening);
    c.AddField("selectionEffectA", &MapColourSettings::selectionEffectA);
    c.AddField("selectionEffectB", &MapColourSettings::selectionEffectB);
}

// A new tuning member needs a line here as well before the runtime can find it by name.
SCRIPTRT_CLASS(DefinitionTuning, "Game.dll", "Game", "DefinitionTuning", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("secondFactor", &DefinitionTuning::secondFactor);
    c.AddField("economicFactor", &DefinitionTuning::economicFactor);
    c.AddField("eventMinimumDays", &DefinitionTuning::eventMinimumDays);
    c.AddField("eventMaximumDays", &DefinitionTuning::eventMaximumDays);
    c.AddField("stabilityPeriod", &DefinitionTuning::stabilityPeriod);
    c.AddField("stabilityStep", &DefinitionTuning::stabilityStep);
    c.AddField("provinceScoreFactor", &DefinitionTuning::provinceScoreFactor);
    c.AddField("growthScoreFactor", &DefinitionTuning::growthScoreFactor);
    c.AddField("maximumPrimaryCost", &DefinitionTuning::maximumPrimaryCost);
}

scriptrt::String* DefinitionDatabase::GetLabel(int32_t index, bool translate) const
{
    // The count is 0 for a null list, so the range test also keeps the last condition from reading
    // through a null pointer.
    if (index < 0 || index >= GetNamePatternCount() || (*namePatterns)[index] == nullptr)
        return scriptrt::StringNew(Keys::kDefinitionLabelFallback);
    scriptrt::String* label = (*namePatterns)[index];
    // Without a text table the pattern is used as it stands, even when a translation was asked
    // for.
    if (TextTable* table = TextTable::GetInstance(); translate && table != nullptr)
        label = table->Get(label);
    std::string text = label != nullptr ? scriptrt::StringToUTF8(label) : std::string();
    const std::string removed = Keys::kDefinitionLabelPlaceholder;
    // Searches on from the place of the cut, because the erase moves the following text there. In
    // "{0}{0}" both finds are at 0; stepping forward first would miss the second. Each pass
    // shortens the text, so the loop ends.
    for (size_t at = text.find(removed); at != std::string::npos; at = text.find(removed, at))
        text.erase(at, removed.size());
    return scriptrt::StringNew(text.c_str());
}

int32_t DefinitionDatabase::IndexOfName(NameArray* names, scriptrt::String* name)
{
    if (names == nullptr || name == nullptr || name->Length() == 0)
        return -1;
    for (size_t i = 0; i < names->Length(); ++i)
    {
        if (scriptrt::StringEquals((*names)[i], name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t DefinitionDatabase::FindNameIndex(scriptrt::List<scriptrt::String*>* names, scriptrt::String* name)
{
    // The null test of the list must come before its Count. An empty name with an empty list
    // passes this guard, but the loop then has nothing to visit and the answer is still -1.
    if (name == nullptr || names == nullptr || (name->Length() == 0 && names->Count() > 0))
        return -1;
    for (int32_t i = 0; i < names->Count(); ++i)
    {
        if (scriptrt::StringEquals((*names)[i], name))
            return i;
    }
    return -1;
}

// The name arrays are not registered as a field; Awake and the SyncNames accessors make them. The
// strings are what lookups by name match, so changing one cuts off callers that the compiler can't
// point out.
SCRIPTRT_CLASS(DefinitionDatabase, "Game.dll", "Game", "DefinitionDatabase", VantoEngine::NovaBehaviour)
{
    c.AddField("provinces", &DefinitionDatabase::provinces);
    c.AddField("civilisations", &DefinitionDatabase::civilisations);
    c.AddField("namedDefinitions", &DefinitionDatabase::namedDefinitions);
    c.AddField("attributesA", &DefinitionDatabase::attributesA);
    c.AddField("attributesB", &DefinitionDatabase::attributesB);
    c.AddField("attributesC", &DefinitionDatabase::attributesC);
    c.AddField("unitTypes", &DefinitionDatabase::unitTypes);
    c.AddField("tuning", &DefinitionDatabase::tuning);
    c.AddField("buildings", &DefinitionDatabase::buildings);
    c.AddField("namePatterns", &DefinitionDatabase::namePatterns);
    c.AddField("mapColours", &DefinitionDatabase::mapColours);
    c.AddField("buildingEffectKinds", &DefinitionDatabase::buildingEffectKinds);
    c.AddField("icons", &DefinitionDatabase::icons);
    c.AddMethod<&DefinitionDatabase::Awake>("Awake");
    // The name lookups the designer-facing selection lists call by name.
    c.AddMethod<&DefinitionDatabase::SyncNames1>("SyncNames1");
    c.AddMethod<&DefinitionDatabase::SyncNames2>("SyncNames2");
    c.AddMethod<&DefinitionDatabase::SyncNames3>("SyncNames3");
    c.AddMethod<&DefinitionDatabase::SyncNames4>("SyncNames4");
    c.AddMethod<&DefinitionDatabase::SyncNames5>("SyncNames5");
    c.AddMethod<&DefinitionDatabase::SyncNames6>("SyncNames6");
    c.AddMethod<&DefinitionDatabase::SyncNames7>("SyncNames7");
    c.AddMethod<&DefinitionDatabase::GetLabel>("GetLabel");
    // This lookup and the next are static, so they are invoked without a database instance.
    c.AddMethod<&DefinitionDatabase::IndexOfName>("IndexOfName");
    c.AddMethod<&DefinitionDatabase::FindNameIndex>("FindNameIndex");
}
} // namespace Game
