// Saving and loading the played sample from the save and load window (opened, the name given, the
// save's answer or the slot's button, then frames until the window has closed after the save, or the
// frame after the load) beside the save manager's own save and load of the same game and slot, each
// followed by the same frames. The sample's clock stands still, so that every iteration saves the same
// game.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/SampleHudBench.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"

namespace
{
constexpr const char* kSaveLoadBenchSlot = "bench";
// Frames a save from the window may take: it waits two rendered frames before it writes.
constexpr int kSaveLoadBenchFrameBudget = 10;

struct SaveLoadBench : SampleHudBench
{
    SaveLoadBench()
    {
        if (!error.empty())
            return;
        window = Game::SaveLoadWindow::GetInstance();
        if (window == nullptr)
            error = "no save and load window";
        else if (!session->GetSaveGames()->SaveToSlot(session->GetSaveGames()->GetOrCreateSlot(kSaveLoadBenchSlot)).ok)
            error = "the first save failed";
    }
    Game::SaveSlot* Slot() const { return session->GetSaveGames()->FindSlot(kSaveLoadBenchSlot); }

    Game::SaveLoadWindow* window = nullptr;
};

void BM_SaveFromTheWindow(benchmark::State& state)
{
    SaveLoadBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        bench.window->OpenSave();
        bench.window->GetNameField()->set_text(scriptrt::StringNew(kSaveLoadBenchSlot));
        bench.window->ConfirmOverwrite();
        int frames = 0;
        while (bench.window->IsShown() && frames++ < kSaveLoadBenchFrameBudget)
            bench.engine.Frame();
        if (bench.window->IsShown())
            return state.SkipWithError("the window did not close after the save");
    }
}
BENCHMARK(BM_SaveFromTheWindow)->Unit(benchmark::kMillisecond);

void BM_SaveThroughTheManager(benchmark::State& state)
{
    SaveLoadBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        if (!bench.session->GetSaveGames()->SaveToSlot(bench.Slot()).ok)
            return state.SkipWithError("the save failed");
        // The frames the window's save waits before it writes, and the one after.
        for (int i = 0; i < 3; ++i)
            bench.engine.Frame();
    }
}
BENCHMARK(BM_SaveThroughTheManager)->Unit(benchmark::kMillisecond);

void BM_LoadFromTheWindow(benchmark::State& state)
{
    SaveLoadBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        bench.window->OpenLoad();
        Game::SaveSlotItem* item = (*bench.window->GetItems())[0];
        item->OnMainClicked();
        bench.engine.Frame();
        if (bench.window->IsShown())
            return state.SkipWithError("the window did not close for the load");
    }
}
BENCHMARK(BM_LoadFromTheWindow)->Unit(benchmark::kMillisecond);

void BM_LoadThroughTheManager(benchmark::State& state)
{
    SaveLoadBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        if (!bench.session->GetSaveGames()->LoadSlot(bench.Slot()).ok)
            return state.SkipWithError("the load failed");
        bench.engine.Frame();
    }
}
BENCHMARK(BM_LoadThroughTheManager)->Unit(benchmark::kMillisecond);
} // namespace
