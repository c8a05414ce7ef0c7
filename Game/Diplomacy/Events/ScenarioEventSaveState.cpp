/*
 * Carries the event manager's state through a saved game in four steps: capture it into a state
 * object, write that, read it back, and restore it into the manager. Definitions travel as keys
 * where the manager knows the key and as a full body otherwise; nations travel as indices, with -1
 * for none. The stream has no field names, so each write function and its read counterpart must
 * keep the same order. Reading leaves the manager untouched and yields null on bad data. Restoring
 * needs the definitions registered and the world registry loaded, because it looks up keys and
 * indices.
 */
#include "Game/Diplomacy/Events/ScenarioEventSaveState.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// One string, made on the first call and shared from then on. It is written wherever a text is
// null, so that the reader finds a text in each place it expects one.
scriptrt::String* EventSaveEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// -1 covers both a null nation and one that is no longer alive; EventSaveNation turns any negative
// index back into null.
int32_t EventSaveIndexOf(Nation* nation)
{
    return VantoEngine::IsAlive(nation) ? nation->GetIndex() : -1;
}

scriptrt::String* EventSaveKeyOf(const ScenarioEventDefinition* definition)
{
    return definition != nullptr && definition->eventKey != nullptr ? definition->eventKey : EventSaveEmptyText();
}

// ---- Definitions a save carries ----

// The texts and flags the popup and the resolution read, and the stages with their actions.
SavedEventBody EventSaveBodyOf(const ScenarioEventDefinition& definition)
{
    // The order here is the order EventSaveReadBody reads in. The event key is not part of the
    // body; EventSaveDefinition puts it back after the read.
    BinaryWriter writer;
    for (const scriptrt::String* text : {definition.titleKey, definition.title, definition.bodyKey, definition.body})
        writer.WriteText(text != nullptr ? text : EventSaveEmptyText());
    writer.WriteBool(definition.resolveWithoutPopup);
    writer.WriteBool(definition.resolveForComputer);
    writer.WriteInt32(definition.targetMode);
    writer.WriteInt32(definition.GetStageCount());
    for (int32_t i = 0; i < definition.GetStageCount(); ++i)
    {
        // A null stage goes out as a new default one, since the count is already written and the
        // reader expects that many stages.
        const EventStage* stage = definition.GetStage(i);
        (stage != nullptr ? stage : EventStage::New())->WriteTo(writer);
    }
    return SavedEventBody(writer.Bytes().begin(), writer.Bytes().end());
}

// A definition registered by key is saved by it; any other carries its body.
SavedEventBody EventSaveBodyUnlessRegistered(const ScenarioEventManager& manager,
                                             const ScenarioEventDefinition* definition)
{
    // An empty result is the sign for a definition to be looked up by key. The test goes by the
    // key alone, so an object other than the registered one but with the same key is also saved as
    // just that key.
    if (definition == nullptr || manager.LookupDefinition(EventSaveKeyOf(definition)) != nullptr)
        return {};
    return EventSaveBodyOf(*definition);
}

// The definition built from a carried body; its stages name the registry's nations. Null for bytes
// that are not a body (the reader marked failed).
ScenarioEventDefinition* EventSaveReadBody(BinaryReader& reader, const WorldRegistry* registry)
{
    // Runs in two situations: while the save is read, without a registry, only to find where the
    // body ends, and during the restore, with the registry, to get the definition itself.
    ScenarioEventDefinition* definition = ScenarioEventDefinition::New();
    definition->titleKey = reader.ReadText();
    definition->title = reader.ReadText();
    definition->bodyKey = reader.ReadText();
    definition->body = reader.ReadText();
    definition->resolveWithoutPopup = reader.ReadBool();
    definition->resolveForComputer = reader.ReadBool();
    definition->targetMode = reader.ReadInt32();
    // The count is checked before the loop relies on it. With 160 bytes left, at most 160 / 16 =
    // 10 stages are accepted.
    const int32_t stages = reader.ReadInt32();
    // A stage takes more than 16 bytes: a count beyond them is a forged one.
    if (reader.Failed() || stages < 0 || static_cast<size_t>(stages) > reader.Remaining() / 16)
    {
        reader.MarkFailed();
        return nullptr;
    }
    for (int32_t i = 0; i < stages; ++i)
    {
        EventStage* stage = EventStage::ReadFrom(reader, registry);
        if (stage == nullptr)
        {
            reader.MarkFailed();
            return nullptr;
        }
        definition->AddStage(stage);
    }
    return definition;
}

void EventSaveWriteBody(BinaryWriter& writer, const SavedEventBody& body)
{
    // The flag tells the reader whether a body follows. No length goes with it, so the reader has
    // to parse the body to learn where it ends.
    writer.WriteBool(!body.empty());
    writer.WriteBytes(body);
}

// The flag and, when set, a body, kept as read (it is built again over the loaded registry).
bool EventSaveReadCarried(BinaryReader& reader, SavedEventBody& body)
{
    if (!reader.ReadBool())
        return !reader.Failed();
    // The parsed definition is dropped; the parse serves to check the bytes and to move the reader
    // to their end. If 500 bytes remain before it and 420 after, the 80 bytes between are kept as
    // the body.
    const size_t before = reader.Remaining();
    if (EventSaveReadBody(reader, nullptr) == nullptr)
        return false;
    const std::span<const uint8_t> read = reader.ReadSince(before);
    body.assign(read.begin(), read.end());
    return true;
}

// The registered definition of the key, or the carried one built over the registry.
ScenarioEventDefinition* EventSaveDefinition(const ScenarioEventManager& manager, scriptrt::String* key,
                                             const SavedEventBody& body, const WorldRegistry* registry)
{
    // The lookup gives null for a key the manager does not know, which callers have to expect.
    if (body.empty())
        return manager.LookupDefinition(key);
    // Each call builds a separate object, so two saved entries with equal bodies do not end up
    // sharing one definition.
    BinaryReader reader(body);
    ScenarioEventDefinition* definition = EventSaveReadBody(reader, registry);
    if (definition != nullptr)
        definition->eventKey = key;
    return definition;
}

void EventSaveWriteDefinitions(BinaryWriter& writer, const GameList<SavedEventDefinition>& list)
{
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const SavedEventDefinition& entry : list)
    {
        writer.WriteText(entry.key != nullptr ? entry.key : EventSaveEmptyText());
        writer.WriteInt32(entry.countdown);
        writer.WriteBool(entry.used);
    }
}

// Every target of this game is a nation (event chain entries are not part of it).
void EventSaveWriteTargets(BinaryWriter& writer, const GameList<int32_t>& targets)
{
    writer.WriteInt32(static_cast<int32_t>(targets.size()));
    for (const int32_t index : targets)
    {
        // The leading true marks a nation index; EventSaveReadTargets takes false to mean that a
        // text follows instead.
        writer.WriteBool(true);
        writer.WriteInt32(index);
    }
}

void EventSaveWriteStarts(BinaryWriter& writer, const GameList<SavedEventStart>& list)
{
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const SavedEventStart& start : list)
    {
        writer.WriteText(start.key != nullptr ? start.key : EventSaveEmptyText());
        writer.WriteInt32(start.nationIndex);
        writer.WriteInt32(start.delay);
        EventSaveWriteTargets(writer, start.targets);
        EventSaveWriteBody(writer, start.body);
    }
}

void EventSaveWriteRunning(BinaryWriter& writer, const SavedRunningEvent& running)
{
    writer.WriteText(running.key != nullptr ? running.key : EventSaveEmptyText());
    EventSaveWriteBody(writer, running.body);
    writer.WriteInt32(running.optionIndex);
    writer.WriteInt32(running.effectDay);
    writer.WriteInt32(running.endDay);
    writer.WriteBool(running.applied);
    writer.WriteInt32(running.nationIndex);
    // The pair is written only when the flag is set, so the flag has to come first to tell the
    // reader whether two more integers follow.
    writer.WriteBool(running.twoNations);
    if (running.twoNations)
    {
        writer.WriteInt32(running.firstNationIndex);
        writer.WriteInt32(running.secondNationIndex);
    }
    EventSaveWriteTargets(writer, running.targets);
    writer.WriteInt32(static_cast<int32_t>(running.actionValues.size()));
    // Each entry ends with an applied record. Where there is none, a fresh one is written, because
    // the reader reads one per entry.
    for (const SavedActionValue& value : running.actionValues)
    {
        writer.WriteFloat(value.value);
        writer.WriteInt32(value.nationIndex);
        writer.WriteInt32(value.otherNationIndex);
        writer.WriteInt32(value.actionKind);
        writer.WriteText(value.actionName != nullptr ? value.actionName : EventSaveEmptyText());
        (value.applied != nullptr ? value.applied : NationActionRecord::New(nullptr, nullptr, nullptr))
            ->WriteApplied(writer);
    }
}

// A count that fits the bytes left (each entry takes at least `minimumBytes`); false marks the reader.
bool EventSaveReadCount(BinaryReader& reader, int32_t& count, size_t minimumBytes)
{
    // Two limits apply: ReadCount weighs the count against the bytes left, and kMaxEntries caps it
    // whatever the size of the data. Over the cap the count becomes 0, so that a loop over it does
    // nothing.
    count = reader.ReadCount(minimumBytes);
    if (count > ScenarioEventSaveState::kMaxEntries)
    {
        reader.MarkFailed();
        count = 0;
    }
    return !reader.Failed();
}

bool EventSaveReadDefinitions(BinaryReader& reader, GameList<SavedEventDefinition>& list)
{
    int32_t count = 0;
    // Six bytes are the least an entry takes: one for the key, four for the countdown and one for
    // the flag.
    if (!EventSaveReadCount(reader, count, 6))
        return false;
    // An entry that breaks off halfway may already be in the list; the false return makes ReadFrom
    // drop the whole state.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        SavedEventDefinition entry;
        entry.key = reader.ReadText();
        entry.countdown = reader.ReadInt32();
        entry.used = reader.ReadBool();
        list.push_back(entry);
    }
    return !reader.Failed();
}

bool EventSaveReadTargets(BinaryReader& reader, GameList<int32_t>& targets)
{
    int32_t count = 0;
    // The shorter kind of entry sets the minimum: a flag and a one-byte text make 2, against 5 for
    // a flag and an index.
    if (!EventSaveReadCount(reader, count, 2))
        return false;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        // The text is still read, though nothing keeps it, so that the reader stands at the next
        // entry. The list can therefore end up shorter than the count.
        if (reader.ReadBool())
            targets.push_back(reader.ReadInt32());
        else
            (void)reader.ReadText(); // an event chain entry: this game has no chains to find it in
    }
    return !reader.Failed();
}

bool EventSaveReadStarts(BinaryReader& reader, GameList<SavedEventStart>& list)
{
    int32_t count = 0;
    // A one-byte key, two integers and an empty target list come to 1 + 4 + 4 + 4 = 13. The body
    // flag comes on top, so the bound lies below the real least size and turns no valid list away.
    if (!EventSaveReadCount(reader, count, 13))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        SavedEventStart start;
        start.key = reader.ReadText();
        start.nationIndex = reader.ReadInt32();
        start.delay = reader.ReadInt32();
        if (reader.Failed() || !EventSaveReadTargets(reader, start.targets) ||
            !EventSaveReadCarried(reader, start.body))
            return false;
        list.push_back(start);
    }
    return true;
}

bool EventSaveReadRunning(BinaryReader& reader, SavedRunningEvent& running)
{
    running.key = reader.ReadText();
    if (!EventSaveReadCarried(reader, running.body))
        return false;
    running.optionIndex = reader.ReadInt32();
    running.effectDay = reader.ReadInt32();
    running.endDay = reader.ReadInt32();
    running.applied = reader.ReadBool();
    running.nationIndex = reader.ReadInt32();
    running.twoNations = reader.ReadBool();
    if (running.twoNations)
    {
        running.firstNationIndex = reader.ReadInt32();
        running.secondNationIndex = reader.ReadInt32();
    }
    if (reader.Failed() || !EventSaveReadTargets(reader, running.targets))
        return false;
    int32_t count = 0;
    // The fixed fields take at least 17 bytes: four for the float, twelve for the three integers
    // and one for the shortest name. The rest of the 29 is for the applied record.
    if (!EventSaveReadCount(reader, count, 29))
        return false;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        SavedActionValue saved;
        saved.value = reader.ReadFloat();
        saved.nationIndex = reader.ReadInt32();
        saved.otherNationIndex = reader.ReadInt32();
        saved.actionKind = reader.ReadInt32();
        saved.actionName = reader.ReadText();
        saved.applied = NationActionRecord::New(nullptr, nullptr, nullptr);
        saved.applied->ReadApplied(reader);
        running.actionValues.push_back(saved);
    }
    return !reader.Failed();
}

GameList<int32_t> EventSaveTargetIndices(scriptrt::List<EventTarget*>* targets)
{
    GameList<int32_t> indices;
    for (int32_t i = 0; targets != nullptr && i < targets->Count(); ++i)
    {
        EventTarget* target = (*targets)[i];
        // A target without a living nation keeps its place as -1; EventSaveResolveTargets leaves
        // it out when the save is loaded.
        indices.push_back(target != nullptr ? EventSaveIndexOf(target->nation) : -1);
    }
    return indices;
}

SavedEventStart EventSaveCaptureStart(const ScenarioEventManager& manager, const PendingEventStart& start)
{
    SavedEventStart saved;
    saved.key = EventSaveKeyOf(start.definition);
    saved.nationIndex = EventSaveIndexOf(start.nation);
    saved.delay = start.delay;
    saved.targets = EventSaveTargetIndices(start.targets);
    saved.body = EventSaveBodyUnlessRegistered(manager, start.definition);
    return saved;
}

Nation* EventSaveNation(const WorldRegistry* registry, int32_t index)
{
    Nation* nation = registry != nullptr && index >= 0 ? registry->GetNationByIndex(index) : nullptr;
    return VantoEngine::IsAlive(nation) ? nation : nullptr;
}

// Nations that no longer exist leave the list.
scriptrt::List<EventTarget*>* EventSaveResolveTargets(const WorldRegistry* registry, const GameList<int32_t>& indices)
{
    auto* targets = scriptrt::List<EventTarget*>::New();
    for (const int32_t index : indices)
        if (Nation* nation = EventSaveNation(registry, index))
            targets->Add(EventTarget::New(nation));
    return targets;
}
} // namespace

ScenarioEventSaveState* ScenarioEventSaveState::New()
{
    return static_cast<ScenarioEventSaveState*>(scriptrt::ObjectNew(StaticClass()));
}

// Writes the sections in the order ReadFrom takes them, starting with the five definition lists. A
// section added or moved in one method has to be added or moved in the other, or the bytes after
// it are read as the wrong fields.
void ScenarioEventSaveState::WriteTo(BinaryWriter& writer) const
{
    for (const GameList<SavedEventDefinition>* list : {&poolA, &poolB, &poolC, &directChainEvents, &randomChainEvents})
        EventSaveWriteDefinitions(writer, *list);
    EventSaveWriteStarts(writer, queuedStarts);
    EventSaveWriteStarts(writer, pendingStarts);
    writer.WriteInt32(static_cast<int32_t>(oneShotDefinitions.size()));
    for (const SavedEventDefinition& entry : oneShotDefinitions)
    {
        writer.WriteText(entry.key != nullptr ? entry.key : EventSaveEmptyText());
        writer.WriteBool(entry.used);
    }
    writer.WriteInt32(static_cast<int32_t>(runningEvents.size()));
    for (const SavedRunningEvent& running : runningEvents)
        EventSaveWriteRunning(writer, running);
    writer.WriteBool(currentEvent.present);
    if (currentEvent.present)
    {
        writer.WriteText(currentEvent.key != nullptr ? currentEvent.key : EventSaveEmptyText());
        EventSaveWriteBody(writer, currentEvent.body);
        writer.WriteInt32(currentEvent.nationIndex);
        writer.WriteInt32(currentEvent.shownDay);
        EventSaveWriteTargets(writer, currentEvent.targets);
    }
    writer.WriteInt32(static_cast<int32_t>(poolBSearches.size()));
    for (const SavedPoolBSearch& search : poolBSearches)
    {
        writer.WriteInt32(static_cast<int32_t>(search.copy.size()));
        for (scriptrt::String* key : search.copy)
            writer.WriteText(key != nullptr ? key : EventSaveEmptyText());
        writer.WriteInt32(search.index);
        writer.WriteBool(search.drawn);
        writer.WriteBool(search.waiting);
        // The flag is needed because a drawn search can have a null entry: a draw past the end of
        // pool B yields one, and the search must still spend that attempt after loading.
        writer.WriteBool(search.entry != nullptr);
        if (search.entry != nullptr)
            writer.WriteText(search.entry);
    }
}

// Returns null as soon as a section fails, so the caller gets a complete state or none.
ScenarioEventSaveState* ScenarioEventSaveState::ReadFrom(BinaryReader& reader)
{
    ScenarioEventSaveState* state = New();
    for (GameList<SavedEventDefinition>* list :
         {&state->poolA, &state->poolB, &state->poolC, &state->directChainEvents, &state->randomChainEvents})
        if (!EventSaveReadDefinitions(reader, *list))
            return nullptr;
    if (!EventSaveReadStarts(reader, state->queuedStarts) || !EventSaveReadStarts(reader, state->pendingStarts))
        return nullptr;
    int32_t count = 0;
    if (!EventSaveReadCount(reader, count, 2))
        return nullptr;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        SavedEventDefinition entry;
        entry.key = reader.ReadText();
        entry.used = reader.ReadBool();
        state->oneShotDefinitions.push_back(entry);
    }
    // A running event's least form: a one-byte key, four integers, two flags and two empty lists.
    if (reader.Failed() || !EventSaveReadCount(reader, count, 27))
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        SavedRunningEvent running;
        if (!EventSaveReadRunning(reader, running))
        {
            reader.MarkFailed();
            return nullptr;
        }
        state->runningEvents.push_back(running);
    }
    SavedCurrentEvent& current = state->currentEvent;
    current.present = reader.ReadBool();
    if (current.present)
    {
        current.key = reader.ReadText();
        if (!EventSaveReadCarried(reader, current.body))
        {
            reader.MarkFailed();
            return nullptr;
        }
        current.nationIndex = reader.ReadInt32();
        current.shownDay = reader.ReadInt32();
        if (!EventSaveReadTargets(reader, current.targets))
        {
            reader.MarkFailed();
            return nullptr;
        }
    }
    // A search's least form: an empty copy, an index and three flags.
    if (reader.Failed() || !EventSaveReadCount(reader, count, 11))
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        SavedPoolBSearch search;
        int32_t copyCount = 0;
        if (!EventSaveReadCount(reader, copyCount, 1))
            return nullptr;
        for (int32_t k = 0; k < copyCount && !reader.Failed(); ++k)
            search.copy.push_back(reader.ReadText());
        // StepPoolBSearch erases from the copy at this index, so an index outside the copy is
        // refused below: a copy of four keys allows 0 to 3.
        search.index = reader.ReadInt32();
        search.drawn = reader.ReadBool();
        search.waiting = reader.ReadBool();
        if (reader.ReadBool())
            search.entry = reader.ReadText();
        // A search that has not ended tries an index of its copy; only a drawn entry waits.
        if (reader.Failed() || search.index < 0 || search.index >= copyCount || (search.waiting && !search.drawn))
        {
            reader.MarkFailed();
            return nullptr;
        }
        state->poolBSearches.push_back(search);
    }
    return reader.Failed() ? nullptr : state;
}

// ---- The manager's side ----

ScenarioEventSaveState* ScenarioEventManager::CaptureSaveState() const
{
    // Collects the state without changing the manager's lists. Null entries are left out, so a
    // restored list can be shorter than the one captured.
    ScenarioEventSaveState* state = ScenarioEventSaveState::New();
    const auto capture = [](const GameList<ScenarioEventDefinition*>& from, GameList<SavedEventDefinition>& into)
    {
        for (ScenarioEventDefinition* definition : from)
            if (definition != nullptr)
                into.push_back(SavedEventDefinition{EventSaveKeyOf(definition), definition->nextDay, definition->used});
    };
    capture(m_PoolA, state->poolA);
    capture(m_PoolB, state->poolB);
    capture(m_PoolC, state->poolC);
    capture(m_DirectChainEvents, state->directChainEvents);
    capture(m_RandomChainEvents, state->randomChainEvents);
    for (const PendingEventStart* start : m_StartQueue)
        if (start != nullptr)
            state->queuedStarts.push_back(EventSaveCaptureStart(*this, *start));
    for (const PendingEventStart* start : m_PendingStarts)
        if (start != nullptr)
            state->pendingStarts.push_back(EventSaveCaptureStart(*this, *start));
    // A one-shot leaves its pool when it starts, so the pool lists alone would lose its used flag;
    // the key table is gone through instead. The 0 fills the countdown field, which WriteTo leaves
    // out for these entries.
    for (const auto& [key, definition] : m_KeyTable)
        if (definition != nullptr && definition->oneShot)
            state->oneShotDefinitions.push_back(SavedEventDefinition{key, 0, definition->used});
    for (const RunningEvent* running : m_RunningEvents)
    {
        if (running == nullptr)
            continue;
        SavedRunningEvent saved;
        saved.key = EventSaveKeyOf(running->definition);
        saved.body = EventSaveBodyUnlessRegistered(*this, running->definition);
        saved.optionIndex = running->optionIndex;
        saved.effectDay = running->effectDay;
        saved.endDay = running->endDay;
        saved.applied = running->applied;
        saved.nationIndex = EventSaveIndexOf(running->nation);
        saved.twoNations = running->twoNations;
        saved.firstNationIndex = EventSaveIndexOf(running->firstNation);
        saved.secondNationIndex = EventSaveIndexOf(running->secondNation);
        saved.targets = EventSaveTargetIndices(running->targets);
        for (int32_t i = 0; running->actionStates != nullptr && i < running->actionStates->Count(); ++i)
        {
            ActionState* state = (*running->actionStates)[i];
            if (state == nullptr || state->action == nullptr)
                continue;
            SavedActionValue value;
            value.value = state->GetValue();
            value.nationIndex = EventSaveIndexOf(state->nation);
            value.otherNationIndex = state->GetOtherNationIndex();
            value.actionKind = state->action->kind;
            value.actionName = state->action->name != nullptr ? state->action->name : EventSaveEmptyText();
            // This takes over the action's own record and makes no copy here, so the state should
            // be written before the game goes on, as WriteSaveState does.
            value.applied = state->action->record;
            saved.actionValues.push_back(value);
        }
        state->runningEvents.push_back(saved);
    }
    // The event the player has not answered yet: a loaded game answers it as the game that carried on.
    if (m_CurrentEvent != nullptr)
    {
        state->currentEvent.present = true;
        state->currentEvent.key = EventSaveKeyOf(m_CurrentEvent);
        state->currentEvent.body = EventSaveBodyUnlessRegistered(*this, m_CurrentEvent);
        state->currentEvent.nationIndex = EventSaveIndexOf(m_CurrentNation);
        state->currentEvent.shownDay = m_CurrentShownDay;
        state->currentEvent.targets = EventSaveTargetIndices(m_CurrentEvent->targets);
    }
    // A search spanning frames when the game is saved: the loaded game makes the attempts it had left.
    for (const PoolBSearch* search : m_Searches)
    {
        // Only searches with an attempt left and an index inside their copy are saved. ReadFrom
        // refuses the whole save over a search whose index lies outside its copy, so the filter
        // keeps such a search from spoiling it.
        if (search == nullptr || search->finished || search->index < 0 ||
            search->index >= static_cast<int32_t>(search->copy.size()))
            continue;
        SavedPoolBSearch saved;
        // Null definitions in the copy still get a key written, because the length of the copy
        // sets the draw range and has to survive.
        for (const ScenarioEventDefinition* definition : search->copy)
            saved.copy.push_back(EventSaveKeyOf(definition));
        saved.index = search->index;
        saved.drawn = search->drawn;
        saved.waiting = search->waiting;
        // An entry counts only between the draw and the try. If the save falls there, the loaded
        // search tries this entry and does not draw again.
        saved.entry = search->drawn && search->entry != nullptr ? EventSaveKeyOf(search->entry) : nullptr;
        state->poolBSearches.push_back(saved);
    }
    return state;
}

void ScenarioEventManager::WriteSaveState(BinaryWriter& writer) const
{
    CaptureSaveState()->WriteTo(writer);
}

// Only reads and checks; nothing in the manager changes until RestoreSaveState is called with the
// result, so a failed read leaves its state as it was.
ScenarioEventSaveState* ScenarioEventManager::ReadSaveState(BinaryReader& reader)
{
    return ScenarioEventSaveState::ReadFrom(reader);
}

// Puts the saved state in place of the manager's own. The searches have to resume last, when pool
// B, from which they draw, has been restored.
void ScenarioEventManager::RestoreSaveState(const ScenarioEventSaveState& state)
{
    const WorldRegistry* registry = GetRegistry();
    // Unknown keys are skipped: the scenario no longer has those events.
    const auto restore =
        [this](const GameList<SavedEventDefinition>& from, GameList<ScenarioEventDefinition*>& into, bool report)
    {
        into.clear();
        for (const SavedEventDefinition& entry : from)
        {
            ScenarioEventDefinition* definition = LookupDefinition(entry.key);
            if (definition == nullptr)
            {
                if (report)
                    GameLog::Error(Keys::kEventUnknownChainKeyError + scriptrt::StringToUTF8(entry.key));
                continue;
            }
            // These go onto the registered definition itself, which the lists share. One that
            // appears in several saved lists ends with the values of the list restored last.
            definition->nextDay = entry.countdown;
            definition->used = entry.used;
            into.push_back(definition);
        }
    };
    restore(state.poolA, m_PoolA, false);
    restore(state.poolB, m_PoolB, false);
    restore(state.poolC, m_PoolC, false);
    // The chain lists are taken over only under the debug options' chain flag; otherwise they stay as
    // they are, the unknown keys still reported.
    const bool takeChains = DebugOptions::HasFlag(DebugOptions::kChainEvents);
    // Throwaway lists: restore still sets the countdown and used flag on each known definition and
    // reports the unknown keys, but the manager's own chain lists are not touched.
    GameList<ScenarioEventDefinition*> ignoredDirect;
    GameList<ScenarioEventDefinition*> ignoredRandom;
    restore(state.directChainEvents, takeChains ? m_DirectChainEvents : ignoredDirect, true);
    restore(state.randomChainEvents, takeChains ? m_RandomChainEvents : ignoredRandom, true);
    // Covers the one-shots that are in none of the lists above and would otherwise keep the used
    // flag they had before the load.
    for (const SavedEventDefinition& entry : state.oneShotDefinitions)
        if (ScenarioEventDefinition* definition = LookupDefinition(entry.key))
            definition->used = entry.used;
    const auto restoreStarts =
        [this, registry](const GameList<SavedEventStart>& from, GameList<PendingEventStart*>& into)
    {
        into.clear();
        for (const SavedEventStart& saved : from)
        {
            scriptrt::List<EventTarget*>* targets = EventSaveResolveTargets(registry, saved.targets);
            into.push_back(PendingEventStart::New(EventSaveNation(registry, saved.nationIndex),
                                                  EventSaveDefinition(*this, saved.key, saved.body, registry),
                                                  saved.delay, targets));
        }
    };
    restoreStarts(state.pendingStarts, m_PendingStarts);
    restoreStarts(state.queuedStarts, m_StartQueue);
    m_Searches.clear();
    m_RunningEvents.clear();
    for (const SavedRunningEvent& saved : state.runningEvents)
    {
        // loaded holds the saved form and serves only this pass; the object that stays is running,
        // filled by CopyFromSaved. The nation is handed over as an index, while the pair and the
        // targets are resolved here.
        RunningEvent* loaded = RunningEvent::New();
        loaded->definition = EventSaveDefinition(*this, saved.key, saved.body, registry);
        loaded->optionIndex = saved.optionIndex;
        loaded->effectDay = saved.effectDay;
        loaded->endDay = saved.endDay;
        loaded->applied = saved.applied;
        loaded->nationIndex = saved.nationIndex;
        loaded->twoNations = saved.twoNations;
        loaded->firstNation = EventSaveNation(registry, saved.firstNationIndex);
        loaded->secondNation = EventSaveNation(registry, saved.secondNationIndex);
        loaded->targets = EventSaveResolveTargets(registry, saved.targets);
        loaded->savedActionValues = saved.actionValues;
        RunningEvent* running = RunningEvent::New();
        running->CopyFromSaved(*loaded, registry);
        // An event whose definition can be neither looked up nor built has nothing to run with and
        // is dropped.
        if (running->definition == nullptr)
            continue;
        m_RunningEvents.push_back(running);
        // An event not yet applied, or without a living nation, stays in the list, but its option
        // is not applied again.
        if (!running->applied || !VantoEngine::IsAlive(running->nation))
            continue;
        ScenarioEventDefinition* definition = running->definition;
        // The targets and the stage's nation pair have to be in place before ApplyOption, which is
        // called on this same definition.
        definition->targets = running->targets;
        if (running->twoNations)
        {
            if (EventStage* stage = definition->GetStage(running->optionIndex))
            {
                stage->twoSided = true;
                stage->firstNation = running->firstNation;
                stage->secondNation = running->secondNation;
            }
        }
        definition->ApplyOption(running->optionIndex, running->nation, running->actionStates, true, running->endDay,
                                false);
        // The saved values are put in after ApplyOption has been given the action states, so that
        // they have the last word.
        running->RestoreActionValues(*loaded);
    }
    m_CurrentEvent = nullptr;
    m_CurrentNation = nullptr;
    if (const SavedCurrentEvent& current = state.currentEvent; current.present)
    {
        // A copy, as the shown event is: the registered definition stays the template.
        ScenarioEventDefinition* definition = EventSaveDefinition(*this, current.key, current.body, registry);
        if (definition != nullptr)
        {
            // The next line sets targets on this object. A looked-up definition is the shared
            // template and is cloned first; one built from a carried body was made just now for
            // this event, so it needs no clone.
            m_CurrentEvent = current.body.empty() ? definition->Clone() : definition;
            m_CurrentEvent->targets = EventSaveResolveTargets(registry, current.targets);
            m_CurrentNation = EventSaveNation(registry, current.nationIndex);
            m_CurrentShownDay = current.shownDay;
        }
    }
    for (const SavedPoolBSearch& saved : state.poolBSearches)
    {
        auto* search = static_cast<PoolBSearch*>(scriptrt::ObjectNew(PoolBSearch::StaticClass()));
        // A key that is no longer known becomes a null slot instead of being left out, so the copy
        // keeps its length and the saved index still fits it.
        for (scriptrt::String* key : saved.copy)
            search->copy.push_back(LookupDefinition(key));
        search->index = saved.index;
        search->drawn = saved.drawn;
        search->waiting = saved.waiting;
        // A null entry is allowed: TryStartPoolEvent starts nothing for it and the search goes on
        // with the next index.
        search->entry = saved.entry != nullptr ? LookupDefinition(saved.entry) : nullptr;
        ResumePoolBSearch(search);
    }
}

SCRIPTRT_CLASS(ScenarioEventSaveState, "Game.dll", "Game", "ScenarioEventSaveState", scriptrt::ManagedObject) {}
} // namespace Game
