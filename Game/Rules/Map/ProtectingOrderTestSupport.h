#pragma once

// An item order as the map's protection test reads it: an entry of a kind and its actions (module kind,
// target province key) in order, put straight into the nation's item module.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace protectingordertestsupport
{
inline Game::ItemOrder* AddOrder(Game::Nation* nation, int32_t entryKind,
                                 std::initializer_list<std::pair<int32_t, const char*>> actions)
{
    Game::ItemOrder* order = Game::ItemOrder::New();
    order->entry = Game::ItemRegistryEntry::New();
    order->entry->kind = entryKind;
    order->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    for (const auto& [kind, key] : actions)
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->kind = kind;
        action->targetText = scriptrt::StringNew(key);
        order->actions->Add(action);
    }
    Game::NationItemModule::Of(nation->GetItemModule())->orders.push_back(order);
    return order;
}
} // namespace protectingordertestsupport
