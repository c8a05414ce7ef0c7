/*
 * Builds the subject of a scenario event through one of two factories, each setting the kind
 * together with the pointer that belongs to it, so the other pointer keeps its null default and
 * the kind tells a reader which one to use.
 */
#include "Game/Diplomacy/Events/ScenarioEventSubject.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ScenarioEventSubject* ScenarioEventSubject::OfNation(Nation* nation)
{
    auto* subject = static_cast<ScenarioEventSubject*>(scriptrt::ObjectNew(StaticClass()));
    subject->kind = kNation;
    subject->nation = nation;
    return subject;
}

ScenarioEventSubject* ScenarioEventSubject::OfRecord(ItemNode* record)
{
    auto* subject = static_cast<ScenarioEventSubject*>(scriptrt::ObjectNew(StaticClass()));
    subject->kind = kRecord;
    subject->record = record;
    return subject;
}

SCRIPTRT_CLASS(ScenarioEventSubject, "Game.dll", "Game", "ScenarioEventSubject", scriptrt::ManagedObject)
{
    c.AddField("kind", &ScenarioEventSubject::kind);
    // Both references are registered with the not-serialized flag, unlike the kind.
    c.AddField("nation", &ScenarioEventSubject::nation, scriptrt::kFieldPublicNotSerialized);
    c.AddField("record", &ScenarioEventSubject::record, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
