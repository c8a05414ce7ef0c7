#pragma once

// One province hand-over of a running game: the giver's index, the receiver's index (-1 for a province
// taken from no owner) and the province's key. The registry logs them in order; a loaded game replays
// the log over the scenario's fresh nations so that every province ends with its saved owner.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class WorldRegistry;

class ProvinceTransfer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceTransfer)
public:
    static ProvinceTransfer* New(int32_t fromIndex, int32_t toIndex, scriptrt::String* provinceKey);
    static ProvinceTransfer* Copy(const ProvinceTransfer& other);
    // Two integers and a text.
    static ProvinceTransfer* Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    // All three fields: a later hand-over of the same province by the same giver to another receiver
    // is a different record, so that the replay ends with the last receiver.
    bool Equals(const ProvinceTransfer& other) const;

    // Replays the hand-over among the registry's main nations: both live, the giver hands the province
    // over; only the giver, it toggles the province in its lists; only the receiver, the province
    // loses its owner and the receiver takes it; neither, nothing. A missing province does nothing.
    void Apply(WorldRegistry& registry) const;

    int32_t fromIndex = 0;
    int32_t toIndex = -1;
    scriptrt::String* provinceKey = nullptr;
};
} // namespace Game
