/*
 * Turns the objective manager's state into bytes and back. Write and Read go through the same
 * fields in the same order, so a change to one needs the same change in the other. The optional
 * set at the end comes from its owner: the fill hook supplies it before writing, and RestoreSet
 * hands it back after reading.
 */
#include "Game/Rules/Objectives/ObjectiveState.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Both hooks are null until an owner assigns them, so the callers below test them first.
ObjectiveSetHooks ObjectiveSetHooks::Hooks;

namespace
{
// A saved objective: its identifier's length, an int, a text length, a bool, an int, a bool, three counts.
constexpr size_t kSavedObjectiveLeast = 1 + 4 + 1 + 1 + 4 + 1 + 3 * 4;

void StateWriteList(BinaryWriter& writer, const GameList<ScenarioObjective*>& entries)
{
    writer.WriteInt32(static_cast<int32_t>(entries.size()));
    for (ScenarioObjective* entry : entries)
        entry->WriteState(writer);
}

// Entries read before a failure stay in `into`, so the caller has to drop the whole state.
bool StateReadList(BinaryReader& reader, const WorldRegistry* registry, GameList<ScenarioObjective*>& into)
{
    const int32_t count = reader.ReadCount(kSavedObjectiveLeast);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ScenarioObjective* entry = ScenarioObjective::ReadState(reader, registry);
        if (entry == nullptr)
            return false;
        into.push_back(entry);
    }
    // Also catches a failed count, for which the loop does not run.
    return !reader.Failed();
}
} // namespace

ObjectiveState* ObjectiveState::New()
{
    auto* state = static_cast<ObjectiveState*>(scriptrt::ObjectNew(StaticClass()));
    // Gives a state without a set an empty name instead of null.
    state->setName = scriptrt::StringNew("");
    return state;
}

void ObjectiveState::Write(BinaryWriter& writer) const
{
    writer.WriteBool(news);
    StateWriteList(writer, activeEntries);
    StateWriteList(writer, candidateEntries);
    writer.WriteBool(hasSet);
    if (!hasSet)
        return;
    writer.WriteInt32(playerNationIndex);
    writer.WriteText(setName);
    writer.WriteBool(setFlag);
    StateWriteList(writer, setEntriesA);
    StateWriteList(writer, setEntriesB);
}

ObjectiveState* ObjectiveState::Read(BinaryReader& reader, const WorldRegistry* registry)
{
    ObjectiveState* state = New();
    state->news = reader.ReadBool();
    if (!StateReadList(reader, registry, state->activeEntries) ||
        !StateReadList(reader, registry, state->candidateEntries))
        return nullptr;
    state->hasSet = reader.ReadBool();
    if (state->hasSet)
    {
        state->playerNationIndex = reader.ReadInt32();
        state->setName = reader.ReadText();
        state->setFlag = reader.ReadBool();
        if (!StateReadList(reader, registry, state->setEntriesA) ||
            !StateReadList(reader, registry, state->setEntriesB))
            return nullptr;
    }
    // The single bools and ints are not checked as they are read; this catches a record cut short
    // in them.
    return reader.Failed() ? nullptr : state;
}

void ObjectiveState::WriteEmpty(BinaryWriter& writer)
{
    ObjectiveState* state = New();
    state->FillSet();
    state->Write(writer);
}

void ObjectiveState::FillSet()
{
    if (ObjectiveSetHooks::Hooks.fill != nullptr)
        ObjectiveSetHooks::Hooks.fill(*this);
}

void ObjectiveState::RestoreSet(const WorldRegistry* registry) const
{
    // The null test has to precede Length.
    if (hasSet && playerNationIndex >= 0 && setName != nullptr && setName->Length() > 0 &&
        ObjectiveSetHooks::Hooks.restore != nullptr)
        ObjectiveSetHooks::Hooks.restore(*this, registry);
}

SCRIPTRT_CLASS(ObjectiveState, "Game.dll", "Game", "ObjectiveState", scriptrt::ManagedObject) {}
} // namespace Game
