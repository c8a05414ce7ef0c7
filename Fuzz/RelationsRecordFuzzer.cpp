// Reads the input as the saved relations between nations, as a save file's last body record is read; a
// read that parsed whole is written again, and that form must read back whole and write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::NationRelationsData* saved = Game::NationRelationsData::New();
    saved->Read(reader, nullptr);
    if (reader.Failed())
        return 0;

    Game::BinaryWriter first;
    saved->Write(first);
    Game::NationRelationsData* again = Game::NationRelationsData::New();
    Game::BinaryReader back(first.Bytes());
    again->Read(back, nullptr);
    Game::BinaryWriter second;
    again->Write(second);
    if (back.Failed() || back.Remaining() != 0 || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
