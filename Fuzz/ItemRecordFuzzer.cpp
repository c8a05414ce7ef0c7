// Reads the input as one saved item order or one saved item state (the first byte chooses), as a nation
// item module's record of a save is read: a read that parsed whole is written again and read back,
// which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"

namespace
{
template <class Record, class Make> void RoundTrip(std::span<const uint8_t> bytes, Make make)
{
    Game::BinaryReader reader(bytes);
    Record* record = make();
    if constexpr (std::is_same_v<Record, Game::ItemOrder>)
        record->ReadFrom(reader);
    else
        record->Read(reader);
    if (reader.Failed())
        return;
    Game::BinaryWriter first;
    if constexpr (std::is_same_v<Record, Game::ItemOrder>)
        record->WriteTo(first);
    else
        record->Write(first);
    Game::BinaryReader back(first.Bytes());
    Record* again = make();
    if constexpr (std::is_same_v<Record, Game::ItemOrder>)
        again->ReadFrom(back);
    else
        again->Read(back);
    Game::BinaryWriter second;
    if constexpr (std::is_same_v<Record, Game::ItemOrder>)
        again->WriteTo(second);
    else
        again->Write(second);
    if (back.Failed() || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0)
        RoundTrip<Game::ItemOrder>(rest, [] { return Game::ItemOrder::New(); });
    else
        RoundTrip<Game::ItemEntryState>(rest, [] { return Game::ItemEntryState::New(nullptr, 0, 0, 0); });
    return 0;
}
