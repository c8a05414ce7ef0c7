/*
 * Moves contests through two lists: a started contest enters the running list, the clock's day
 * step ticks it, and once ranked it either moves to the finished list while effect days are left
 * or is dropped. Saving puts both lists into a state object and writes that. Loading first reads a
 * complete state and only then swaps its contests in, so a failed read leaves the live lists as
 * they were.
 */
#include "Game/Rules/Contests/ContestRegistry.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// An id's length byte, the flag, three days and the two counts.
constexpr size_t kSavedContestLeastBytes = 1 + 1 + 12 + 8;

bool ContestReadList(BinaryReader& reader, GameList<Contest*>& list)
{
    // A saved contest takes at least 1 + 1 + 12 + 8 = 22 bytes, so a count can be refused before
    // any contest is made: with 44 bytes left, a count of 3 cannot be true.
    const int32_t count = reader.ReadCount(kSavedContestLeastBytes);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        Contest* contest = Contest::New();
        contest->Read(reader);
        list.push_back(contest);
    }
    // A failure inside a contest still leaves that half-read contest in the list, so the caller
    // must discard the list on false.
    return !reader.Failed();
}

void ContestWriteList(BinaryWriter& writer, const GameList<Contest*>& list)
{
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const Contest* contest : list)
        contest->Write(writer);
}
} // namespace

ContestSaveState* ContestSaveState::New()
{
    return static_cast<ContestSaveState*>(scriptrt::ObjectNew(StaticClass()));
}

ContestSaveState* ContestSaveState::Read(BinaryReader& reader)
{
    ContestSaveState* state = New();
    // Same order as Write; once the running list fails, the finished one is not read.
    if (!ContestReadList(reader, state->running) || !ContestReadList(reader, state->finished))
        return nullptr;
    return state;
}

void ContestSaveState::Write(BinaryWriter& writer) const
{
    ContestWriteList(writer, running);
    ContestWriteList(writer, finished);
}

ContestRegistry::ContestRegistry()
{
    templates = scriptrt::List<Contest*>::New();
}

void ContestRegistry::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        joined = true;
    }
}

void ContestRegistry::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    // Cleared even when the clock is already gone, so a later call, such as the one from
    // OnDestroy, removes nothing twice.
    joined = false;
}

void ContestRegistry::OnDestroy()
{
    LeaveClock();
    UnlistenAll();
}

Contest* ContestRegistry::FindTemplate(const scriptrt::String* contestId) const
{
    for (int32_t i = 0; templates != nullptr && i < templates->Count(); ++i)
    {
        Contest* candidate = (*templates)[i];
        if (candidate != nullptr && scriptrt::StringEquals(candidate->id, contestId))
            return candidate;
    }
    return nullptr;
}

Contest* ContestRegistry::StartContest(scriptrt::String* contestId, bool openPanel)
{
    const Contest* contestTemplate = FindTemplate(contestId);
    if (contestTemplate == nullptr)
        return nullptr;
    Contest* contest = Contest::New(this, contestTemplate);
    running.push_back(contest);
    Announce(contest);
    if (openPanel)
        PanelRequested.Raise(contest);
    return contest;
}

void ContestRegistry::Announce(Contest* contest)
{
    // Without a session or a live notification manager the contest simply runs unannounced.
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (VantoEngine::IsAlive(notifications))
        notifications->Post(ContestNotification::New(contest));
}

void ContestRegistry::OnDay()
{
    TickFinished();
    TickRunning();
}

void ContestRegistry::TickFinished()
{
    // Walks backwards so that erasing index i does not shift the contests still to visit.
    for (size_t i = finished.size(); i-- > 0;)
    {
        Contest* contest = finished[i];
        // With 4 effect days the next four day steps count 4 down to 0, and the fifth finds 0 and
        // ends the effects.
        if (contest->daysLeft > 0)
        {
            --contest->daysLeft;
            continue;
        }
        contest->EndEffects();
        finished.erase(finished.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ContestRegistry::TickRunning()
{
    for (size_t i = running.size(); i-- > 0;)
    {
        Contest* contest = running[i];
        contest->Tick();
        if (!contest->isFinished)
            continue;
        // UnlistenAll walks the running list only, so a contest must stop listening before it
        // leaves that list.
        contest->Unlisten();
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        // Raised after the erase, so listeners no longer find the contest among the running ones.
        // A contest started by a listener is appended behind the indices still to visit and gets
        // its first day at the next day step.
        PanelRequested.Raise(contest);
        // Only a contest that handed out rewards stays, until its effects end.
        if (contest->daysLeft > 0)
            finished.push_back(contest);
    }
}

void ContestRegistry::UnlistenAll()
{
    for (size_t i = running.size(); i-- > 0;)
        running[i]->Unlisten();
}

ContestSaveState* ContestRegistry::CreateSaveState() const
{
    ContestSaveState* state = ContestSaveState::New();
    // The lists are copied but the contests in them are shared, so a day step taken before the
    // state is written would change what is saved.
    state->running = running;
    state->finished = finished;
    return state;
}

void ContestRegistry::LoadSaveState(const ContestSaveState& state)
{
    // Has to come before the running list is cleared, as the old contests can no longer be reached
    // afterwards.
    UnlistenAll();
    RestoreContests(running, state.running);
    RestoreContests(finished, state.finished);
}

void ContestRegistry::RestoreContests(GameList<Contest*>& target, const GameList<Contest*>& loaded)
{
    target.clear();
    for (Contest* contest : loaded)
    {
        // Checked before Restore, which would accept a contest without its template and leave its
        // template part empty.
        if (contest == nullptr || FindTemplate(contest->id) == nullptr)
            continue;
        contest->Restore(this);
        target.push_back(contest);
        // A finished contest's notice is done at its first update.
        Announce(contest);
    }
}

void ContestRegistry::WriteSaveState(BinaryWriter& writer) const
{
    CreateSaveState()->Write(writer);
}

ContestSaveState* ContestRegistry::ReadSaveState(BinaryReader& reader)
{
    return ContestSaveState::Read(reader);
}

void ContestRegistry::AddToStateHash(StateHash& hash) const
{
    for (const GameList<Contest*>* list : {&running, &finished})
    {
        // The size goes in first, so the same contest hashes differently by list: 1, contest, 0
        // while running, but 0, 1, contest once finished.
        hash.AddInt(static_cast<int64_t>(list->size()));
        for (const Contest* contest : *list)
            contest->AddToStateHash(hash);
    }
}

SCRIPTRT_CLASS(ContestSaveState, "Game.dll", "Game", "ContestSaveState", scriptrt::ManagedObject) {}

SCRIPTRT_CLASS(ContestRegistry, "Game.dll", "Game", "ContestRegistry", VantoEngine::NovaBehaviour)
{
    c.AddField("templates", &ContestRegistry::templates);
    c.AddMethod<&ContestRegistry::OnDestroy>("OnDestroy");
}
} // namespace Game
