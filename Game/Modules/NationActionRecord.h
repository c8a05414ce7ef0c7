#pragma once

// A running action that a nation action definition filed with a module: who it concerns, its texts,
// its timer, the record on the other nation that mirrors it, and what its application changed in the
// module's value, so that ending it takes out exactly that.

#include <cstdint>

#include "Game/Modules/ModuleMembers.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class NationActionDefinition;
class NationModule;

class NationActionRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationActionRecord)
public:
    static NationActionRecord* New(NationModule* module, NationActionDefinition* definition, Nation* nation);

    NationActionDefinition* definition = nullptr;
    bool mirrored = false;
    NationModule* module = nullptr;
    Nation* nation = nullptr;      // the nation whose module holds the record
    Nation* otherNation = nullptr; // the counterpart of the action
    scriptrt::ManagedObject* province = nullptr;
    int32_t timerDuration = 0;
    float timerValue = 0.0f;
    float value = 0.0f;
    scriptrt::String* name = nullptr;
    scriptrt::String* text = nullptr;
    scriptrt::String* targetText = nullptr;
    scriptrt::ManagedObject* object = nullptr;
    scriptrt::ManagedObject* list = nullptr;
    VantoEngine::Object* picture = nullptr;
    NationActionRecord* partner = nullptr;
    // Filed by an apply and not ended since: only a running action is reversed, so an end without an
    // apply, or a second end, changes no value.
    bool running = false;

    // What the applications wrote into the module's number: its type (None when nothing numeric was
    // written) and the sum of the changes actually made, after rounding and clamping. Exact for every
    // int32 and float value.
    MemberType appliedType = MemberType::None;
    double appliedChange = 0.0;

    // Adds one application's change (after - before) of a number of the given type.
    void RecordApplied(MemberType type, double before, double after);
    void ClearApplied();
    float GetValue() const { return value; }

    // The applied change, for owners that save running actions; a stored type that is no number
    // fails the reader.
    void WriteApplied(BinaryWriter& writer) const;
    void ReadApplied(BinaryReader& reader);
};
} // namespace Game
