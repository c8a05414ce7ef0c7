// Reads the input as the national projects' saved record (a count, then each project's counts, flag and
// per-nation entries), as a save file's last body record is read; a record that read whole is written
// again and read back, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Projects/NationProject.h"

namespace
{
void WriteStates(Game::BinaryWriter& writer, const Game::GameList<Game::NationProjectState*>& states)
{
    writer.WriteInt32(static_cast<int32_t>(states.size()));
    for (const Game::NationProjectState* state : states)
        state->Write(writer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::GameList<Game::NationProjectState*> states;
    if (!Game::NationProjectState::ReadAll(reader, states))
        return 0;
    Game::BinaryWriter first;
    WriteStates(first, states);
    Game::BinaryReader back(first.Bytes());
    Game::GameList<Game::NationProjectState*> again;
    if (!Game::NationProjectState::ReadAll(back, again) || back.Remaining() != 0)
        std::abort();
    Game::BinaryWriter second;
    WriteStates(second, again);
    if (first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
