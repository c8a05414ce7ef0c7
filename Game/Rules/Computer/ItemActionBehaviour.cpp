#include "Game/Rules/Computer/ItemActionBehaviour.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ItemActionBehaviour::ItemActionBehaviour()
{
    entries = scriptrt::List<ItemActionDefinition*>::New();
    name = scriptrt::StringNew(Keys::kItemActionRuleName);
    kind = kKind;
}

int32_t ItemActionBehaviour::GetOwnerKind(const NationRule* rule)
{
    const Nation* nation = rule != nullptr ? rule->GetNation() : nullptr;
    const NationStage* record = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    return record != nullptr ? record->category : -1;
}

SCRIPTRT_CLASS(ItemActionDefinition, "Game.dll", "Game", "ItemActionDefinition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("groupKey", &ItemActionDefinition::groupKey);
    c.AddField("itemId", &ItemActionDefinition::itemId);
}

SCRIPTRT_CLASS(ItemActionBehaviour, "Game.dll", "Game", "ItemActionBehaviour", NationRule)
{
    c.AddField("leadingPlaces", &ItemActionBehaviour::leadingPlaces);
    c.AddField("period", &ItemActionBehaviour::period);
    c.AddField("entries", &ItemActionBehaviour::entries);
}
} // namespace Game
