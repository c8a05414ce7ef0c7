/*
 * Makes tie records and keeps their numbers in range: the share is clamped as it is stored, the
 * total only as it is read.
 */
#include "Game/Modules/NationTieRecord.h"

#include <algorithm>

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
NationTieRecord* NationTieRecord::New(Nation* nation, int32_t nationIndex)
{
    auto* record = static_cast<NationTieRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->nation = nation;
    record->nationIndex = nationIndex;
    return record;
}

float NationTieRecord::GetTotal() const
{
    // Parts of 0.375 and 0.225 with an event amount of 0.6 give 1, not 1.2.
    return std::clamp(peacePart + blocPart + distancePart + eventValue, 0.0f, 1.0f);
}

void NationTieRecord::SetShare(float value)
{
    share = std::clamp(value, 0.0f, 1.0f);
}

SCRIPTRT_CLASS(NationTieRecord, "Game.dll", "Game", "NationTieRecord", scriptrt::ManagedObject) {}
} // namespace Game
