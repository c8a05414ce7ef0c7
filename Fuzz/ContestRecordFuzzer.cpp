// Reads the input as the contests' saved state, as a save file's ninth body record is read: any bytes
// either read into running and finished contests of template ids and nation indices, bounded by the
// input's length, or fail; what a record writes reads back and writes the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    const Game::ContestSaveState* state = Game::ContestRegistry::ReadSaveState(reader);
    if (state == nullptr)
        return 0;
    size_t entries = 0;
    for (const auto* list : {&state->running, &state->finished})
        for (const Game::Contest* contest : *list)
            entries += 22 + contest->participants.size() * 16 + contest->rewarded.size() * 4;
    if (entries > size)
        std::abort();
    Game::BinaryWriter first;
    state->Write(first);
    Game::BinaryReader again(first.Bytes());
    const Game::ContestSaveState* reread = Game::ContestRegistry::ReadSaveState(again);
    if (reread == nullptr || again.Remaining() != 0)
        std::abort();
    Game::BinaryWriter second;
    reread->Write(second);
    if (!std::ranges::equal(first.Bytes(), second.Bytes()))
        std::abort();
    return 0;
}
