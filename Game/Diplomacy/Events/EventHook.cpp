/*
 * Turns a hook's text, an operation and a target parted by a colon, into an action on programs or
 * contests. GetOperation and GetTarget parse the text afresh on each call, and both FindProblem
 * and Run build on them: the first reports what does not resolve, the second acts. The number goes
 * along as an amount of progress or as a contest flag. WriteTo and ReadFrom carry text and number
 * through a binary stream.
 */
#include "Game/Diplomacy/Events/EventHook.h"

#include <string_view>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr std::string_view kHookSpaces = " \t\r\n";

std::string_view HookTrim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kHookSpaces);
    // Blank text has to leave here: substr with npos as its start would throw.
    if (first == std::string_view::npos)
        return {};
    // For two spaces, "ab" and one more space, first is 2 and the last kept index is 3, so the
    // length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(kHookSpaces) - first + 1);
}

std::string HookName(const EventHook& hook)
{
    return hook.hookName != nullptr ? scriptrt::StringToUTF8(hook.hookName) : std::string();
}

ContestRegistry* HookContests()
{
    GameSession* session = GameSession::GetCurrent();
    ContestRegistry* contests = session != nullptr ? session->GetContestRegistry() : nullptr;
    return VantoEngine::IsAlive(contests) ? contests : nullptr;
}
} // namespace

EventHook* EventHook::New(const char* name, float number)
{
    auto* hook = static_cast<EventHook*>(scriptrt::ObjectNew(StaticClass()));
    hook->hookName = scriptrt::StringNew(name);
    hook->hookNumber = number;
    return hook;
}

EventHook::Operation EventHook::GetOperation() const
{
    // The string is held in a local because the trimmed operation is a view into it.
    const std::string name = HookName(*this);
    // Without a colon this takes the whole text, and the check below then turns it down, so
    // "StartProgram" alone is Unknown.
    const std::string_view operation = HookTrim(std::string_view(name).substr(0, name.find(':')));
    if (name.find(':') == std::string::npos)
        return Operation::Unknown;
    if (operation == "StartProgram")
        return Operation::StartProgram;
    if (operation == "StopProgram")
        return Operation::StopProgram;
    if (operation == "AdvanceProgram")
        return Operation::AdvanceProgram;
    if (operation == "StartContest")
        return Operation::StartContest;
    return Operation::Unknown;
}

std::string EventHook::GetTarget() const
{
    const std::string name = HookName(*this);
    const size_t colon = name.find(':');
    // Splits at the first colon: "StartContest: a:b" gives "a:b". The copy is made before the
    // local text goes away.
    return colon == std::string::npos ? std::string() : std::string(HookTrim(std::string_view(name).substr(colon + 1)));
}

// An empty result means that no problem was found. Without a program registry or a live contest
// registry the target counts as not found.
std::string EventHook::FindProblem() const
{
    scriptrt::String* target = scriptrt::StringNew(GetTarget().c_str());
    const ProgramRegistry* programs = ProgramRegistry::GetCurrent();
    switch (GetOperation())
    {
    case Operation::Unknown:
        return "its operation is unknown";
    case Operation::StartProgram:
    case Operation::StopProgram:
        return programs != nullptr && programs->FindByKey(target) != nullptr ? std::string() : "no program has its key";
    case Operation::AdvanceProgram:
        // The advance finds its program by name, as the programs' own hook does.
        return programs != nullptr && programs->FindByName(target) != nullptr ? std::string()
                                                                              : "no program has its key";
    case Operation::StartContest:
    {
        const ContestRegistry* contests = HookContests();
        return contests != nullptr && contests->FindTemplate(target) != nullptr ? std::string()
                                                                                : "no contest has its id";
    }
    }
    return "its operation is unknown";
}

void EventHook::Run() const
{
    scriptrt::String* target = scriptrt::StringNew(GetTarget().c_str());
    switch (GetOperation())
    {
    case Operation::Unknown:
        return;
    case Operation::StartProgram:
        ProgramStateModule::StartByName(target);
        return;
    case Operation::StopProgram:
        ProgramStateModule::StopByName(target);
        return;
    case Operation::AdvanceProgram:
        ProgramStateModule::AddProgressToNamed(target, hookNumber);
        return;
    case Operation::StartContest:
        // The flag is true for exactly 1; 0.5 or 2 gives false. Without a live contest registry
        // nothing starts.
        if (ContestRegistry* contests = HookContests())
            (void)contests->StartContest(target, hookNumber == 1.0f);
        return;
    }
}

void EventHook::WriteTo(BinaryWriter& writer) const
{
    writer.WriteText(hookName != nullptr ? hookName : scriptrt::StringNew(""));
    writer.WriteFloat(hookNumber);
}

EventHook* EventHook::ReadFrom(BinaryReader& reader)
{
    auto* hook = static_cast<EventHook*>(scriptrt::ObjectNew(StaticClass()));
    hook->hookName = reader.ReadText();
    hook->hookNumber = reader.ReadFloat();
    // The reads follow WriteTo's order, and one check after both is enough to drop a half-read
    // hook.
    return reader.Failed() ? nullptr : hook;
}

SCRIPTRT_CLASS(EventHook, "Game.dll", "Game", "EventHook", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("hookName", &EventHook::hookName);
    c.AddField("hookNumber", &EventHook::hookNumber);
}
} // namespace Game
