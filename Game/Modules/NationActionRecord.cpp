/*
 * Keeps what is needed to undo a running action by exactly the amount it changed. RecordApplied
 * adds up the differences its applications made, and ClearApplied returns type and sum to the
 * untouched state. WriteApplied and ReadApplied carry both through a save as three 32-bit
 * integers, with the reading side checking them before it stores anything. The registration at the
 * end gives the script runtime the other fields by name; the applied type and change are not among
 * them.
 */
#include "Game/Modules/NationActionRecord.h"

#include <bit>
#include <cmath>
#include <limits>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationActionRecord* NationActionRecord::New(NationModule* owningModule, NationActionDefinition* fromDefinition,
                                            Nation* holder)
{
    // The object comes from the script runtime, not from plain new. The three pointers are stored
    // unchecked: ItemEntryState::Read passes null for them when the record only has to carry an
    // applied change.
    auto* record = static_cast<NationActionRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->module = owningModule;
    record->definition = fromDefinition;
    record->nation = holder;
    return record;
}

void NationActionRecord::RecordApplied(MemberType type, double before, double after)
{
    if (type != MemberType::Int && type != MemberType::Float)
        return;
    appliedType = type;
    // Changes add up: 10 to 15 and then 15 to 18 leave 8. Where a clamp turned 98 + 5 into 100,
    // the sum grows by 2, which is what undoing must take out.
    appliedChange += after - before;
}

void NationActionRecord::ClearApplied()
{
    appliedType = MemberType::None;
    appliedChange = 0.0;
}

void NationActionRecord::WriteApplied(BinaryWriter& writer) const
{
    // The change as its bit pattern: a double's precision is what makes the undo exact.
    const auto bits = std::bit_cast<uint64_t>(appliedChange);
    writer.WriteInt32(static_cast<int32_t>(appliedType));
    // The low half goes first, then the high half; ReadApplied depends on this order.
    writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
    writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

void NationActionRecord::ReadApplied(BinaryReader& reader)
{
    const int32_t type = reader.ReadInt32();
    const auto low = static_cast<uint32_t>(reader.ReadInt32());
    const auto high = static_cast<uint32_t>(reader.ReadInt32());
    // The high half is widened before the shift so its bits survive, and the low half is unsigned
    // so that no sign bits spill into the upper word.
    const double change = std::bit_cast<double>(static_cast<uint64_t>(high) << 32 | low);
    const bool number =
        type == static_cast<int32_t>(MemberType::Int) || type == static_cast<int32_t>(MemberType::Float);
    // A change is the difference of two values of its type: whole and within 2^32 for an int,
    // within twice the largest float for a float; anything else would write past the type on End.
    const bool inRange = type == static_cast<int32_t>(MemberType::Int)
                             ? std::trunc(change) == change && std::fabs(change) < 4294967296.0
                             : std::fabs(change) <= 2.0 * static_cast<double>(std::numeric_limits<float>::max());
    // An untouched record must carry a change of exactly 0. The fields are assigned after this
    // test, so a refused input leaves the record as it was.
    if ((type != static_cast<int32_t>(MemberType::None) && !number) || !std::isfinite(change) || !inRange ||
        (type == static_cast<int32_t>(MemberType::None) && change != 0.0))
    {
        reader.MarkFailed();
        return;
    }
    appliedType = static_cast<MemberType>(type);
    appliedChange = change;
}

SCRIPTRT_CLASS(NationActionRecord, "Game.dll", "Game", "NationActionRecord", scriptrt::ManagedObject)
{
    c.AddField("definition", &NationActionRecord::definition);
    c.AddField("mirrored", &NationActionRecord::mirrored);
    c.AddField("module", &NationActionRecord::module);
    c.AddField("nation", &NationActionRecord::nation);
    c.AddField("otherNation", &NationActionRecord::otherNation);
    c.AddField("province", &NationActionRecord::province);
    c.AddField("timerDuration", &NationActionRecord::timerDuration);
    c.AddField("timerValue", &NationActionRecord::timerValue);
    c.AddField("value", &NationActionRecord::value);
    c.AddField("name", &NationActionRecord::name);
    c.AddField("text", &NationActionRecord::text);
    c.AddField("targetText", &NationActionRecord::targetText);
    c.AddField("object", &NationActionRecord::object);
    c.AddField("list", &NationActionRecord::list);
    c.AddField("picture", &NationActionRecord::picture);
    c.AddField("partner", &NationActionRecord::partner);
    c.AddField("running", &NationActionRecord::running);
}
} // namespace Game
