#pragma once

// The watcher of critical pairs: two computer nations whose relation fell to the relations' critical
// threshold and that both pass its condition chain. Every repeat interval of the critical event one
// pair may be drawn, by a chance from a curve of its relation, and the event is raised about the two
// nations for the player; a drawn pair waits a long cooldown. Made and owned by NationRelations; ticks
// with the clock's time group 0.

#include "Game/Diplomacy/Relations/RelationPairKey.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class EventStage;
class Nation;
class NationRelations;
class NationRelationsPair;

class NationRelationsCritical : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationRelationsCritical)
public:
    static constexpr int32_t kTimeGroup = 0;
    // Draws of one attempt before it gives up for the day.
    static constexpr int32_t kMaximumDraws = 101;

    static NationRelationsCritical* New(NationRelations* owner);

    // The event's attempt, then the listed pairs' texts when the owner lists them.
    void Tick() override;
    // On the repeat interval's days: a pair drawn and the event queued about it for the player.
    void TryRaiseEvent();
    // A pair drawn by the chance of its relation; pairs inside their cooldown leave the set. None after
    // the draws or with an empty set.
    NationRelationsPair* PickPair();
    static void FillEventEntry(EventStage& option, Nation* first, Nation* second);

    OrderedMap<RelationPairKey, NationRelationsPair*> criticalPairs;
    NationRelations* owner = nullptr;
};
} // namespace Game
