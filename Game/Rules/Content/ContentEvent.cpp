/*
 * Lets a scenario event depend on the content pack's programs and aim at them. New installs two
 * function pointers on the definition, through which the base's availability and target calls
 * arrive here. Availability checks the required program first and then the conditions; target
 * resolution either rebuilds the list from the pack's programs or uses the base selection. The
 * pack is looked up anew on each call, and a missing pack counts as one without programs.
 */
#include "Game/Rules/Content/ContentEvent.h"

#include <string>

#include "Game/Model/Base/GameLog.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The unchecked cast holds because New installs this function on ContentEvent objects; on any
// other definition it would be invalid.
bool ContentEventAvailable(ScenarioEventDefinition* definition, Nation* nation)
{
    return static_cast<ContentEvent*>(definition)->IsAvailable(nation);
}

void ContentEventTargets(ScenarioEventDefinition* definition, Nation* nation)
{
    static_cast<ContentEvent*>(definition)->ResolveTargets(nation);
}
} // namespace

ProgramTarget* ProgramTarget::New(NationalProgram* program)
{
    auto* target = static_cast<ProgramTarget*>(scriptrt::ObjectNew(StaticClass()));
    // The base's value field carries the target's kind, so code that holds an EventTarget can tell
    // a program target before casting.
    target->value = kKind;
    target->program = program;
    return target;
}

ContentEvent* ContentEvent::New()
{
    auto* event = static_cast<ContentEvent*>(scriptrt::ObjectNew(StaticClass()));
    event->InitialiseDefinition();
    event->conditionOverride = &ContentEventAvailable;
    event->targetOverride = &ContentEventTargets;
    event->programConditions = scriptrt::List<ModuleCondition*>::New();
    return event;
}

ContentEvent* ContentEvent::Clone() const
{
    ContentEvent* copy = New();
    CopyTo(*copy);
    copy->serial = serial;
    copy->requiresProgram = requiresProgram;
    copy->programTargets = programTargets;
    // The copy gets its own list but shares the condition objects: adding to one list leaves the
    // other alone, while a change to a condition shows in both.
    for (int32_t i = 0; programConditions != nullptr && i < programConditions->Count(); ++i)
        copy->programConditions->Add((*programConditions)[i]);
    return copy;
}

bool ContentEvent::IsAvailable(Nation* player)
{
    if (requiresProgram)
    {
        // A missing pack, an unknown id and a program that has not ended all make the event
        // unavailable, whatever its conditions say.
        ContentPack* pack = ContentPack::GetInstance();
        NationalProgram* program = pack != nullptr ? pack->FindProgram(programId) : nullptr;
        if (program == nullptr || program->GetState() != ProgramStateModule::kEnded)
            return false;
    }
    if (conditions == nullptr || conditions->Count() == 0)
        return true;
    return ModuleCondition::EvaluateAll(conditions, player);
}

void ContentEvent::ResolveTargets(Nation* nation)
{
    try
    {
        if (programTargets)
            BuildProgramTargets();
        else
            Evaluate(nation);
    }
    catch (const scriptrt::ManagedException&)
    {
        GameLog::Error("ContentEvent \"" + scriptrt::StringToUTF8(eventKey) + "\": its targets could not be resolved");
        // Rethrows the same exception, so the log entry adds the event's key without hiding the
        // failure from the caller.
        throw;
    }
}

void ContentEvent::BuildProgramTargets()
{
    if (targets == nullptr)
        targets = scriptrt::List<EventTarget*>::New();
    // Emptying the list keeps repeated calls from piling up targets, and the list object itself
    // stays the same.
    targets->Clear();
    ContentPack* pack = ContentPack::GetInstance();
    scriptrt::List<NationalProgram*>* programs = pack != nullptr ? pack->GetPrograms() : nullptr;
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i]; program != nullptr && ProgramMatches(program))
            targets->Add(ProgramTarget::New(program));
}

bool ContentEvent::ProgramMatches(NationalProgram* program)
{
    // The lambda tests a single condition on the program's record; JoinInOrder combines the
    // answers by each condition's connector.
    return ModuleCondition::JoinInOrder(programConditions, [program](ModuleCondition& condition)
                                        { return condition.EvaluateOnRecord(program); });
}

SCRIPTRT_CLASS(ProgramTarget, "Game.dll", "Game", "ProgramTarget", EventTarget)
{
    c.AddField("program", &ProgramTarget::program);
}

SCRIPTRT_CLASS(ContentEvent, "Game.dll", "Game", "ContentEvent", ScenarioEventDefinition)
{
    c.Serializable();
    c.AddField("flagA", &ContentEvent::flagA);
    c.AddField("flagB", &ContentEvent::flagB);
    c.AddField("flagC", &ContentEvent::flagC);
    c.AddField("programTargets", &ContentEvent::programTargets);
    c.AddField("programId", &ContentEvent::programId);
    c.AddField("requiresProgram", &ContentEvent::requiresProgram);
    c.AddField("programConditions", &ContentEvent::programConditions);
}
} // namespace Game
