// The player's item list re-sorted by its second figure, descending, over 1,000 entries (the list's
// stable sort through its comparison in the stored direction), beside a plain std::stable_sort of the
// same entries by the same key in a vector (the collector's allocator, as the model's lists use). Each iteration starts
// from the same shuffled order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kItemListEntries = 1000;

Game::GameList<Game::NationItemEntry*> ItemListEntries()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> days(1, 200);
    Game::GameList<Game::NationItemEntry*> entries;
    for (int i = 0; i < kItemListEntries; ++i)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew("item");
        node->duration = days(random);
        entries.push_back(Game::NationItemEntry::NewTemplate(node));
    }
    return entries;
}

void BM_ItemListResortBySecondFigure(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const Game::GameList<Game::NationItemEntry*> entries = ItemListEntries();
    VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("List"));
    auto* list = holder->AddComponent<Game::ItemModuleList>();
    list->SetCurrentKey(Game::ItemModuleList::kSortBySecondFigure);
    list->SetDescending(true);
    for (auto _ : state)
    {
        list->GetListed()->Clear();
        for (Game::NationItemEntry* entry : entries)
            list->GetListed()->Add(entry);
        list->Resort();
        benchmark::DoNotOptimize((*list->GetListed())[0]);
    }
    state.SetItemsProcessed(state.iterations() * kItemListEntries);
    for (int32_t i = 1; i < list->GetListed()->Count(); ++i)
        if (static_cast<Game::ItemRegistryEntry*>((*list->GetListed())[i - 1])->GetDuration() <
            static_cast<Game::ItemRegistryEntry*>((*list->GetListed())[i])->GetDuration())
            state.SkipWithError("the list is not sorted");
    VantoEngine::Object::DestroyImmediate(holder);
}
BENCHMARK(BM_ItemListResortBySecondFigure)->Unit(benchmark::kMicrosecond);

// Reference: the same entries in a vector, sorted by the same virtual figure.
void BM_PlainStableSortBySecondFigure(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const Game::GameList<Game::NationItemEntry*> entries = ItemListEntries();
    Game::GameList<Game::ItemRegistryEntry*> sorted;
    for (auto _ : state)
    {
        sorted.assign(entries.begin(), entries.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Game::ItemRegistryEntry* a, const Game::ItemRegistryEntry* b)
                         { return a->GetDuration() > b->GetDuration(); });
        benchmark::DoNotOptimize(sorted[0]);
    }
    state.SetItemsProcessed(state.iterations() * kItemListEntries);
}
BENCHMARK(BM_PlainStableSortBySecondFigure)->Unit(benchmark::kMicrosecond);
} // namespace
