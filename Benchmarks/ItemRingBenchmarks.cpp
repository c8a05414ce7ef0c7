// The nation ring's ten item buttons deciding, every frame, whether they show and may act toward a
// focused foreign nation of the played sample (the registry given an entry of each of their kinds),
// beside the plain loop a user would write over the same ten entries: the offer rule, the item
// module's start test and the chance, with nothing drawn. Time per frame of ten decisions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Benchmarks/SampleHudBench.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/ActionRing/ItemKindActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/ActionRing/RelationActionButton.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Compares the ring's own buttons with a bare loop that asks the rules about the same ten kinds.
// ItemRingBench, used by both benchmarks, adds the registry entries, collects the matching buttons
// and points the session's map camera at a foreign nation. Set-up stops at the first failure and
// leaves a message in error, and each benchmark checks Ready before it touches the fields. Both
// run for the same fixed number of frames and report buttons_shown, so the counts can be set side
// by side.
constexpr int kItemRingFrames = 20000;
// Seven kinds here and three below make the ten that the constructor's size check expects; change
// the lists and that number together.
constexpr int32_t kSecondaryKinds[] = {13, 15, 17, 18, 24, 26, 28};
constexpr int32_t kActionKinds[] = {29, 31, 32};

template <size_t N> bool IsOneOf(int32_t kind, const int32_t (&kinds)[N])
{
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

struct ItemRingBench : SampleHudBench
{
    ItemRingBench()
    {
        if (!error.empty())
            return;
        Game::ItemRegistry* registry = session->GetItemRegistry();
        for (int32_t kind : kSecondaryKinds)
        {
            Game::SecondaryRegistryEntry* entry = Game::SecondaryRegistryEntry::New();
            entry->kind = kind;
            entry->fixedPrimaryCost = 5;
            registry->secondaryEntries->Add(entry);
        }
        for (int32_t kind : kActionKinds)
        {
            Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
            entry->kind = kind;
            entry->fixedPrimaryCost = 5;
            registry->actionEntries->Add(entry);
        }
        // Comes after all ten additions and before the lookups below, so that Initialize sees
        // every new entry.
        registry->Initialize();
        Game::MapActionMenu* ring = hud.panels->GetNationRing();
        // A missing ring or button list just skips the loop; the count check after it then reports
        // the error.
        for (int32_t i = 0; ring != nullptr && ring->buttons != nullptr && i < ring->buttons->Count(); ++i)
        {
            Game::MapActionButton* button = (*ring->buttons)[i];
            // The ring's buttons of the ten kinds given entries; the relations button (an item kind button
            // too) waits for its cooldown and is left out.
            auto* item = VantoEngine::TryCast<Game::ItemActionButton>(button);
            auto* kind = VantoEngine::TryCast<Game::ItemKindActionButton>(button);
            // Item buttons are matched against the first list and item kind buttons against the
            // second. Being one condition, it adds a button at most once.
            if ((item != nullptr && IsOneOf(item->kind, kSecondaryKinds)) ||
                (kind != nullptr && VantoEngine::TryCast<Game::RelationActionButton>(button) == nullptr &&
                 IsOneOf(kind->kind, kActionKinds)))
                buttons.push_back(button);
        }
        if (buttons.size() != 10)
        {
            error = "the nation ring holds no ten item buttons";
            return;
        }
        // Entries follow the order of the kind lists, while buttons keep the ring's order, so the
        // two vectors need not match by index.
        for (int32_t kind : kSecondaryKinds)
            entries.push_back(registry->FindById(kind));
        for (int32_t kind : kActionKinds)
            entries.push_back(registry->FindByKind(kind));
        VantoEngine::GameObject* cameraObject = VantoEngine::GameObject::New(scriptrt::StringNew("BenchCamera"));
        owned.push_back(cameraObject);
        cameraObject->SetActive(false);
        auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
        player = session->GetPlayerNation();
        // Takes the first nation that is not the player's and has a province view, since its first
        // view becomes the camera's selection. A null player is caught by the check after the
        // loop.
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
            if (nation != player && !nation->GetProvinceViews().empty())
            {
                camera->selectedView = nation->GetProvinceViews()[0];
                camera->focusedNation = nation;
                target = nation;
                break;
            }
        if (target == nullptr || player == nullptr)
        {
            error = "no foreign province";
            return;
        }
        // The camera is handed over only once its focus is set. Refresh takes no target, whereas
        // the plain loop passes target to the rules itself.
        session->SetMapCamera(camera);
    }
    std::vector<Game::MapActionButton*> buttons;
    std::vector<Game::ItemRegistryEntry*> entries;
    Game::Nation* player = nullptr;
    Game::Nation* target = nullptr;
};

void BM_TenItemRingButtonsRefreshedPerFrame(benchmark::State& state)
{
    ItemRingBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
        for (Game::MapActionButton* button : bench.buttons)
            button->Refresh();
    // Counted after the loop, outside the timing, from the state the last Refresh left.
    int32_t shown = 0;
    for (const Game::MapActionButton* button : bench.buttons)
        shown += button->IsVisible() ? 1 : 0;
    state.counters["buttons_shown"] = shown;
}
BENCHMARK(BM_TenItemRingButtonsRefreshedPerFrame)->Iterations(kItemRingFrames)->Unit(benchmark::kMicrosecond);

// Reference: the plain loop over the ten entries, asking the model the same questions.
void BM_TenItemDecisionsInAPlainLoopReference(benchmark::State& state)
{
    ItemRingBench bench;
    if (!bench.Ready(state))
        return;
    const Game::NationItemModule* items = Game::NationItemModule::Of(bench.player->GetItemModule());
    const Game::ItemRegistry* registry = bench.session->GetItemRegistry();
    int32_t shown = 0;
    for (auto _ : state)
    {
        // Reset each frame, so the counter holds the last frame's count, at most 10, and not a
        // running sum.
        shown = 0;
        for (Game::ItemRegistryEntry* entry : bench.entries)
        {
            const bool offered = entry->GetOfferToward(bench.player, bench.target).IsOffered();
            // CanStartToward is asked only about offered entries; the chance below is looked up
            // for all ten.
            const bool startable = offered && items->CanStartToward(bench.target, entry);
            benchmark::DoNotOptimize(startable);
            benchmark::DoNotOptimize(registry->GetSecondarySuccessChance(entry->GetKind(), bench.player));
            shown += offered ? 1 : 0;
        }
    }
    state.counters["buttons_shown"] = shown;
}
BENCHMARK(BM_TenItemDecisionsInAPlainLoopReference)->Iterations(kItemRingFrames)->Unit(benchmark::kMicrosecond);
} // namespace
