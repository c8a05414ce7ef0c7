#pragma once

// One effect of an action of one nation toward another (or itself) on a nation module: the module
// kind it works through, the member it changes by key, amount and operation, and how it is tracked.
// Its owners (events, programs, item entries, rules) run it in three steps: CreateAction makes the
// running record(s), Apply writes the amount and files the records, End takes the records out and,
// for tracking 1, takes out exactly what the applications wrote, so values never drift over a long
// game. Every owner keeps its own copy (Clone). Main thread only.
// also called Prepare (CreateAction), Revert (End), duration mode (tracking)

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class NationActionRecord;
class NationModule;
class WorldRegistry;

// What the long form of CreateAction takes beyond the two nations.
struct ActionCreation
{
    int32_t duration = 0;
    scriptrt::String* text = nullptr;                           // replaces the record's text when given
    scriptrt::ManagedObject* extraObject = nullptr;             // replaces the record's object when given
    scriptrt::ManagedObject* recordList = nullptr;              // replaces the record's list when given
    scriptrt::List<NationActionRecord*>* lastingList = nullptr; // receives the record of tracking 2
    scriptrt::String* sourceName = nullptr;                     // names the owner in the warnings
    int32_t endDay = 0;                                         // fixed end day when above 0
};

class NationActionDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationActionDefinition)
public:
    // Tracking: 0 applied once, 1 reversed at the end, 2 a timed record that is not reversed.
    static constexpr int32_t kTrackingNone = 0;
    static constexpr int32_t kTrackingReversed = 1;
    static constexpr int32_t kTrackingTimed = 2;
    static constexpr int32_t kMirroredKind = 19;
    static constexpr int32_t kRefreshedKind = 20;
    static constexpr int32_t kNamedByActorKind = 4;
    // The two parameter kinds whose key is a fixed name rather than a module member: 23 the counter
    // action's one name (Keys::kSecondaryCounterName), 22 the names of a fixed list (a pool action that shows nothing).
    static constexpr int32_t kCounterKind = 23;
    static constexpr int32_t kListedKind = 22;
    static constexpr const char* kListedNames[] = {"Upkeep", "Hidden"};

    // Key: the no-field key; texts empty; scaledMultiplier 1.
    static NationActionDefinition* New();

    int32_t kind = 0;
    int32_t order = 0;
    scriptrt::String* key = nullptr;
    int32_t scalingSource = 0; // 0 none, 1 provinces, 2 economy module value, 3 kind-3 module value
    float amount = 0.0f;
    float value = 0.0f; // amount after scaling, computed by CreateAction
    scriptrt::String* name = nullptr;
    scriptrt::ManagedObject* extra = nullptr;
    bool skipOnReapply = false;
    scriptrt::String* targetText = nullptr;
    bool actsOnTarget = false;
    // Designer data: not 0 when the event window marks the action's row with its note (not saved).
    int32_t note = 0;
    bool usesTarget = false;
    int32_t tracking = kTrackingNone;
    int32_t operation = 0; // ModifierOperation
    int32_t targetTextSource = 0;
    bool scaled = false;
    float scaledBase = 0.0f;
    float scaledMultiplier = 1.0f;
    NationActionRecord* record = nullptr;       // not saved
    NationActionRecord* mirrorRecord = nullptr; // kind 19; not saved
    scriptrt::ManagedObject* third = nullptr;   // not saved
    int32_t endDay = 0;
    int32_t duration = 0; // not saved

    // The record on the subject nation, or null: no actor, no module of the kind on the subject.
    NationActionRecord* CreateAction(Nation* actor, Nation* target, const ActionCreation& creation);
    NationActionRecord* CreateActionShort(Nation* actor, Nation* target, scriptrt::String* text,
                                          scriptrt::ManagedObject* recordList);
    // Starts the action: texts, the end day (the first apply fixes it), the amount into the module when
    // `applyModifier` (false re-files the records of a restored game), the records filed.
    void Apply(Nation* actor, Nation* target, scriptrt::String* text, bool applyModifier);
    // Ends it: the records leave their modules and, for tracking 1, what the applications wrote is
    // taken out exactly.
    void End(Nation* actor, Nation* target);
    // Applies the record's refreshed value once more (tracked like Apply's write).
    void ApplyRecordModifier(Nation* actor, NationActionRecord* actionRecord, Nation* target);
    void ApplyRecordModifier(Nation* actor, Nation* target) { ApplyRecordModifier(actor, record, target); }

    float ComputeValue(Nation* nation) const;
    float GetEffectiveValue() const;
    Nation* GetSubjectNation(Nation* actor, Nation* target) const;
    // The nation named by targetText (source 0 only), or null. Without a session the registry is the
    // hint nation's.
    Nation* FindTargetNation() const;
    Nation* FindTargetNation(const Nation* hint) const;
    scriptrt::String* GetTargetText(Nation* nation, Nation* other) const;
    scriptrt::String* FormatValueText() const;
    int32_t GetOrder() const;
    static bool CompareByOrder(const NationActionDefinition* a, const NationActionDefinition* b);
    // Kind 23 keyed with the counter name, or kind 22 keyed with a name of the fixed list.
    static bool CheckParameterText(const NationActionDefinition* copy);
    // The field info's second flag; false without template or field info.
    bool GetFieldFlag() const;

    // Load-time check of the texts that name things: logs an error for each key that names nothing.
    void Validate(Nation* actor, Nation* target, scriptrt::String* callerName) const;
    // Whether the key names a thing of the target type; logs one error when it does not (an empty key
    // and a type without a lookup pass).
    static bool CheckTarget(int32_t type, scriptrt::String* context, scriptrt::String* callerName,
                            scriptrt::String* targetKey);
    static bool CheckTarget(int32_t type, scriptrt::String* context, scriptrt::String* callerName,
                            scriptrt::String* targetKey, WorldRegistry* registry);

    void ClearRecords();
    NationActionDefinition* Clone() const;
    void Write(BinaryWriter& writer) const;
    // A stored tracking, operation or source outside its values fails the reader.
    void Read(BinaryReader& reader);

private:
    NationActionRecord* CreateRecord(Nation* nation, scriptrt::ManagedObject* province, bool mirrored,
                                     const ActionCreation& creation);
    // Writes `amount` through the module and adds what it changed to the record (tracking 1).
    void WriteModifier(NationModule& module, NationActionRecord* actionRecord, scriptrt::String* text,
                       scriptrt::ManagedObject* object, float writtenAmount);
    bool IsNationNamingKey() const;
};
} // namespace Game
