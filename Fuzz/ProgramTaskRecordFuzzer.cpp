// Reads the input as the programs' and task cycle's saved record (each program's key, state, progress,
// next-task day and done tasks, the tasks under way, the waiting programs and the open drop question), as
// a save file's last body record is read; a record that read whole is written again and read back, which
// must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    const Game::ProgramTaskSaveData* saved = Game::ProgramTaskSaveData::Read(reader);
    if (saved == nullptr)
        return 0;
    Game::BinaryWriter first;
    saved->Write(first);
    Game::BinaryReader back(first.Bytes());
    const Game::ProgramTaskSaveData* again = Game::ProgramTaskSaveData::Read(back);
    if (again == nullptr || back.Remaining() != 0)
        std::abort();
    Game::BinaryWriter second;
    again->Write(second);
    if (first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
