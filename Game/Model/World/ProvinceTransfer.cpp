/*
 * Holds one change of a province's owner and replays it on a registry. Copy and Read both build
 * their record through New, and Write puts the fields out in the order Read takes them back. Apply
 * looks both nations up by index and chooses its branch by which of them are alive, so its effect
 * depends on the records replayed before it.
 */
#include "Game/Model/World/ProvinceTransfer.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProvinceTransfer* ProvinceTransfer::New(int32_t from, int32_t to, scriptrt::String* key)
{
    auto* transfer = static_cast<ProvinceTransfer*>(scriptrt::ObjectNew(StaticClass()));
    transfer->fromIndex = from;
    transfer->toIndex = to;
    // A null key is stored as an empty text, so a record made here starts with a key object.
    transfer->provinceKey = key != nullptr ? key : scriptrt::StringNew("");
    return transfer;
}

ProvinceTransfer* ProvinceTransfer::Copy(const ProvinceTransfer& other)
{
    return New(other.fromIndex, other.toIndex, other.provinceKey);
}

ProvinceTransfer* ProvinceTransfer::Read(BinaryReader& reader)
{
    // Separate statements fix the stream order; as arguments of one call the reads could run in
    // any order.
    const int32_t from = reader.ReadInt32();
    const int32_t to = reader.ReadInt32();
    scriptrt::String* key = reader.ReadText();
    return New(from, to, key);
}

void ProvinceTransfer::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(fromIndex);
    writer.WriteInt32(toIndex);
    writer.WriteText(provinceKey);
}

bool ProvinceTransfer::Equals(const ProvinceTransfer& other) const
{
    return fromIndex == other.fromIndex && toIndex == other.toIndex &&
           scriptrt::StringEquals(provinceKey, other.provinceKey);
}

void ProvinceTransfer::Apply(WorldRegistry& registry) const
{
    Nation* from = registry.GetNationByIndex(fromIndex);
    Nation* to = toIndex >= 0 ? registry.GetNationByIndex(toIndex) : nullptr;
    const bool fromLive = Nation::IsAlive(from);
    const bool toLive = Nation::IsAlive(to);
    WorldIndex* index = registry.GetWorldIndex();
    if (fromLive && toLive)
    {
        Province* province = from->FindProvince(provinceKey);
        if (province == nullptr)
            return;
        province->SetOwner(from);
        from->TakeProvince(to, province, true, false, false, false);
        return;
    }
    ProvinceInfo* info = index != nullptr ? index->FindByKey(provinceKey) : nullptr;
    if (fromLive)
    {
        if (info != nullptr)
            from->ToggleProvince(info, true);
        return;
    }
    if (toLive)
    {
        if (info == nullptr || info->province == nullptr)
            return;
        // With nation 1 gone, {0, 1, p2} only toggles p2 out of nation 0; {1, 2, p2} then comes
        // here, clears the owner and lets nation 2 toggle it in.
        info->province->SetOwner(nullptr);
        to->ToggleProvince(info, true);
    }
}

SCRIPTRT_CLASS(ProvinceTransfer, "Game.dll", "Game", "ProvinceTransfer", scriptrt::ManagedObject) {}
} // namespace Game
