#pragma once

// A scenario given item data made at run time: held by a reference without a path, which a new game keeps
// (there is no file to read it again from).

#include "Game/Data/ScenarioAssetReference.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"

namespace itemdatatestsupport
{
inline Game::ScenarioItemData* GiveItemData(Game::ScenarioDefinition& scenario,
                                            Game::ScenarioItemData* data = Game::ScenarioItemData::New())
{
    if (scenario.itemData == nullptr)
        scenario.itemData = Game::ScenarioAssetReference::New();
    scenario.itemData->asset = data;
    return data;
}
} // namespace itemdatatestsupport
