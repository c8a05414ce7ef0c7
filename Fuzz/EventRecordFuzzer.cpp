// Reads the input as the scenario events' saved state (a save file's tenth body record) when its first
// byte is even, else as one event stage's record: any bytes either read into records whose sizes the
// input paid for or fail the reader, never more. Keys and nations stay unresolved: nothing is applied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Events/ScenarioEventSaveState.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Actions/NationActionDefinition.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Game::BinaryReader reader(std::span<const uint8_t>(data + 1, size - 1));
    if (data[0] % 2 == 0)
    {
        Game::ScenarioEventSaveState* state = Game::ScenarioEventManager::ReadSaveState(reader);
        if (state == nullptr)
            return 0;
        const size_t entries = state->poolA.size() + state->poolB.size() + state->poolC.size() +
                               state->directChainEvents.size() + state->randomChainEvents.size() +
                               state->queuedStarts.size() + state->pendingStarts.size() +
                               state->oneShotDefinitions.size() + state->runningEvents.size();
        if (entries > size)
            std::abort();
        return 0;
    }
    Game::EventStage* stage = Game::EventStage::ReadFrom(reader, nullptr);
    if (stage == nullptr)
        return 0;
    // Without a registry no side nation is found.
    if (stage->firstNation != nullptr || stage->secondNation != nullptr ||
        static_cast<size_t>(stage->actions->Count() + stage->secondActions->Count()) > size)
        std::abort();
    return 0;
}
