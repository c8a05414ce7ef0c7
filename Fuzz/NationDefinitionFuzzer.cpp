// Reads the input as a nation definition's saved stream form, as a save file's definitions are read; a read
// that parsed whole is written again, and that form must read back whole and write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationDefinition.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::NationDefinition* saved = Game::NationDefinition::New();
    saved->Read(reader);
    if (reader.Failed())
        return 0;

    Game::BinaryWriter first;
    saved->Write(first);
    Game::NationDefinition* again = Game::NationDefinition::New();
    Game::BinaryReader back(first.Bytes());
    again->Read(back);
    Game::BinaryWriter second;
    again->Write(second);
    if (back.Failed() || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
