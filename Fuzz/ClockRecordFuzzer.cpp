// Reads the input as the game clock's saved record (six integers), as a save file's first body record is
// read; a record that read whole is applied to a clock, written again and read back, which must give the
// same bytes. The rest of the input is read as the clock's compact form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Time/GameClock.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    const Game::ClockSaveRecord record = Game::GameClock::ReadSaveRecord(reader);
    if (reader.Failed())
        return 0;
    auto* clock = static_cast<Game::GameClock*>(scriptrt::ObjectNew(Game::GameClock::StaticClass()));
    clock->ApplySaveRecord(&record);
    clock->ReadCompact(reader);

    Game::BinaryWriter first;
    clock->WriteSaveRecord(first);
    Game::BinaryReader back(first.Bytes());
    const Game::ClockSaveRecord again = Game::GameClock::ReadSaveRecord(back);
    auto* other = static_cast<Game::GameClock*>(scriptrt::ObjectNew(Game::GameClock::StaticClass()));
    other->ApplySaveRecord(&again);
    Game::BinaryWriter second;
    other->WriteSaveRecord(second);
    if (back.Failed() || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
