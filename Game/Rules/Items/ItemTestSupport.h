#pragma once

// Item tests: the module test world (nations "a", the player's, and "b" on a running clock) with an
// item registry given to the session look-ups, helpers that author item nodes and categories, and the
// nations' item modules rebuilt once the registry holds its templates.

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"

namespace itemtestsupport
{
// An integer module on every nation that the day's rules leave alone in these worlds (the debt).
constexpr int32_t kEffectKind = 7;

class ItemWorldTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        items = static_cast<Game::ItemRegistry*>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
        Game::SetSessionlessModuleWorld({table, cycle, registry, a, items});
        data = Game::ScenarioItemData::New();
    }

    static Game::ItemNode* Node(const char* key, int32_t duration = 0, int32_t afterDays = 0)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = nationtestsupport::Text(key);
        node->duration = duration;
        node->afterDays = afterDays;
        return node;
    }

    static Game::ItemNode* Child(Game::ItemNode* parent, Game::ItemNode* child)
    {
        parent->children->Add(child);
        return child;
    }

    Game::ItemCategory* Category(std::initializer_list<Game::ItemNode*> roots)
    {
        Game::ItemCategory* category = Game::ItemCategory::New();
        for (Game::ItemNode* root : roots)
            category->rootNodes->Add(root);
        data->categories->Add(category);
        return category;
    }

    static Game::NationActionDefinition* Effect(float amount)
    {
        Game::NationActionDefinition* effect = Game::NationActionDefinition::New();
        effect->kind = kEffectKind;
        effect->operation = Game::kModifierAdd;
        effect->amount = amount;
        effect->tracking = Game::NationActionDefinition::kTrackingReversed;
        effect->key = nationtestsupport::Text("Value");
        return effect;
    }

    // The trees into the registry, then fresh item modules for both nations.
    void Build(int32_t slots = 3)
    {
        data->slotCount = slots;
        data->BuildTrees(*items);
        items->Initialize();
        moduleA = Rebuild(a);
        moduleB = Rebuild(b);
    }

    static Game::NationItemModule* Rebuild(Game::Nation* nation)
    {
        return Game::NationItemModule::Of(
            Game::NationModuleRegistry::CreateModule(Game::NationItemModule::kKind, nation, 0));
    }

    static Game::IntValueModule* Primary(Game::Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetPrimaryModule());
    }
    static Game::IntValueModule* Treasury(Game::Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury());
    }
    static Game::IntValueModule* EffectModule(Game::Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetModuleOfKind(kEffectKind));
    }

    Game::NationItemEntry* Item(Game::NationItemModule* module, const char* key)
    {
        return module->FindState(nationtestsupport::Text(key));
    }

    // An action entry of the kind in the registry's first list.
    Game::ItemRegistryEntry* Action(int32_t kind, int32_t preparation, int32_t active, int32_t after)
    {
        Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
        entry->kind = kind;
        entry->name = nationtestsupport::Text(("action" + std::to_string(kind)).c_str());
        entry->duration = preparation;
        entry->effectDays = active;
        entry->afterDays = after;
        items->actionEntries->Add(entry);
        entry->SetIdentifier(kind);
        return entry;
    }

    // Relations over both nations, given to the session look-ups beside the registry.
    Game::NationRelations* MakeRelations()
    {
        relations = static_cast<Game::NationRelations*>(
            MakeBehaviour(Game::NationRelations::StaticClass(), "Relations").GetInstance());
        relations->BindWorld(registry, table);
        relations->Rebuild();
        Game::SetSessionlessModuleWorld({table, cycle, registry, a, items, relations});
        return relations;
    }

    Game::ItemRegistry* items = nullptr;
    Game::NationRelations* relations = nullptr;
    Game::ScenarioItemData* data = nullptr;
    Game::NationItemModule* moduleA = nullptr;
    Game::NationItemModule* moduleB = nullptr;
};
} // namespace itemtestsupport
