/*
 * Lets a nation module and named static calls read and change the national programs. A module
 * instance exposes a value and a state through its member table. The static functions work on
 * whatever registry and task manager are current, and without them they do nothing or answer as if
 * there were no programs. Actions discard the result of the call they pass on. Conditions with a
 * negate flag return negate != result, so one function serves both a test and its opposite.
 */
#include "Game/Rules/Programs/ProgramStateModule.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The cast is unchecked. It holds because these accessors stand in the table that GetMemberTable
// returns for this class.
ProgramStateModule& ProgramModuleOf(NationModule& module)
{
    return static_cast<ProgramStateModule&>(module);
}

MemberValue ProgramModuleGetValue(NationModule& module)
{
    return MemberValue::Float(ProgramModuleOf(module).GetValue());
}

// With a program the number goes through its SetProgress, and the module's own value is written
// only when there is none. Int values are converted; any other type is read from floatValue.
void ProgramModuleSetValue(NationModule& module, const MemberValue& value)
{
    ProgramStateModule& state = ProgramModuleOf(module);
    const float x = value.type == MemberType::Int ? static_cast<float>(value.intValue) : value.floatValue;
    if (NationalProgram* program = state.GetProgram())
        program->SetProgress(x);
    else
        state.SetValue(x);
}

MemberValue ProgramModuleGetState(NationModule& module)
{
    return MemberValue::Int(ProgramModuleOf(module).GetState());
}

// The state has no setter, so it can be read as a member but changes only through starting and
// stopping.
const ModuleMember kProgramStateMembers[] = {
    {Keys::kConditionDefaultMember, MemberType::Float, &ProgramModuleGetValue, &ProgramModuleSetValue, kMemberPlain},
    {Keys::kProgramStateMember, MemberType::Int, &ProgramModuleGetState, nullptr, kMemberPlain},
};
const ModuleMemberTable kProgramStateTable{kProgramStateMembers, &FloatValueModule::MemberTable()};

// Null without a current registry; the loops over it test for that before counting.
scriptrt::List<NationalProgram*>* ProgramList()
{
    ProgramRegistry* registry = ProgramRegistry::GetCurrent();
    return registry != nullptr ? registry->programs : nullptr;
}

int32_t ProgramToday()
{
    GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}
} // namespace

ProgramStateModule* ProgramStateModule::New(int32_t kind, Nation* owner)
{
    auto* module = static_cast<ProgramStateModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructFloat(kind, owner);
    return module;
}

const ModuleMemberTable& ProgramStateModule::GetMemberTable() const
{
    return kProgramStateTable;
}

// The text is matched against the program's key, not its name. An unknown key is ignored without a
// log entry.
void ProgramStateModule::StartByName(scriptrt::String* key)
{
    if (ProgramRegistry* registry = ProgramRegistry::GetCurrent())
        (void)registry->StartProgram(key);
}

void ProgramStateModule::StopByName(scriptrt::String* key)
{
    if (ProgramRegistry* registry = ProgramRegistry::GetCurrent())
        (void)registry->StopProgram(key);
}

// Looks the program up by name, unlike starting and stopping, and adds in any state, ended
// included. A negative value lowers the progress.
void ProgramStateModule::AddProgressToNamed(scriptrt::String* name, float value)
{
    if (NationalProgram* program = FindByName(name))
        program->SetProgress(program->GetProgress() + value);
}

void ProgramStateModule::AddProgressToAllRunning(float value)
{
    scriptrt::List<NationalProgram*>* programs = ProgramList();
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (NationalProgram* program = (*programs)[i]; IsRunning(program))
            program->SetProgress(program->GetProgress() + value);
}

void ProgramStateModule::AddProgressPercent(scriptrt::String* name, float fraction)
{
    AddProgressToNamed(name, fraction * 100.0f);
}

NationalProgram* ProgramStateModule::FindByName(const scriptrt::String* name)
{
    ProgramRegistry* registry = ProgramRegistry::GetCurrent();
    return registry != nullptr ? registry->FindByName(name) : nullptr;
}

// An unknown program is logged, but an objective that cannot be offered is not: the result of
// Offer is dropped.
void ProgramStateModule::OfferObjectiveByKey(scriptrt::String* name, scriptrt::String* objectiveKey)
{
    NationalProgram* program = FindByName(name);
    if (program == nullptr)
    {
        GameLog::Error(Keys::kProgramOfferNoProgram + scriptrt::StringToUTF8(name));
        return;
    }
    if (ProgramObjectiveManager* manager = ProgramObjectiveManager::GetCurrent())
        (void)manager->Offer(program, objectiveKey, true);
}

bool ProgramStateModule::AnyInState(int32_t programState)
{
    scriptrt::List<NationalProgram*>* programs = ProgramList();
    for (int32_t i = 0; programs != nullptr && i < programs->Count(); ++i)
        if (const NationalProgram* program = (*programs)[i]; program != nullptr && program->GetState() == programState)
            return true;
    return false;
}

// A plain, case-sensitive search. When the part occurs, the result is true without negate and
// false with it; an empty part occurs in every text.
bool ProgramStateModule::TextContains(const scriptrt::String* text, bool negate, const scriptrt::String* part)
{
    const bool contains = scriptrt::StringToUTF8(text).find(scriptrt::StringToUTF8(part)) != std::string::npos;
    return negate != contains;
}

// With the next day at 12, day 11 is before it and day 12 is not. An unknown program or a missing
// registry counts as not before, so the negated form is then true.
bool ProgramStateModule::IsBeforeNextObjectiveDay(bool negate, const scriptrt::String* key)
{
    ProgramRegistry* registry = ProgramRegistry::GetCurrent();
    const NationalProgram* program = registry != nullptr ? registry->FindByKey(key) : nullptr;
    const bool before = program != nullptr && ProgramToday() < program->GetNextObjectiveDay();
    return negate != before;
}

// Without a task manager nothing can be on offer, so that counts as none. With negate the result
// is true exactly when the program has an offer.
bool ProgramStateModule::HasNoOffer(const scriptrt::String* key, bool negate)
{
    ProgramObjectiveManager* manager = ProgramObjectiveManager::GetCurrent();
    const bool none = manager == nullptr || !manager->HasOfferFor(key);
    return negate != none;
}

// Only an exact match with a reserved name is refused; different case or extra characters pass,
// and so does null.
bool ProgramStateModule::IsUnreservedName(const scriptrt::String* text)
{
    if (text == nullptr)
        return true;
    const std::string name = scriptrt::StringToUTF8(text);
    for (const char* reserved : Keys::kProgramReservedNames)
        if (name == reserved)
            return false;
    return true;
}

// Accepts null, which is how AddProgressToAllRunning passes over empty list entries.
bool ProgramStateModule::IsRunning(const NationalProgram* program)
{
    return program != nullptr && program->GetState() == kRunning;
}

SCRIPTRT_CLASS(ProgramStateModule, "Game.dll", "Game", "ProgramStateModule", FloatValueModule)
{
    c.Serializable();
}
} // namespace Game
