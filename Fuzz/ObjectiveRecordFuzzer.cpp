// Reads the input as the objective manager's saved record (save record 8): the news flag, the active
// objectives and the pool with their saved states, and the player's objective set. A record that read
// whole is written again and read back, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Objectives/ObjectiveState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    const Game::ObjectiveState* state = Game::ObjectiveState::Read(reader, nullptr);
    if (state == nullptr)
        return 0;
    Game::BinaryWriter first;
    state->Write(first);
    Game::BinaryReader back(first.Bytes());
    const Game::ObjectiveState* again = Game::ObjectiveState::Read(back, nullptr);
    if (again == nullptr || back.Remaining() != 0)
        std::abort();
    Game::BinaryWriter second;
    again->Write(second);
    if (first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
