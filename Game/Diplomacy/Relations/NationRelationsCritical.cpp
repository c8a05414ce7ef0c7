/*
 * Draws a pair of nations from the critical set to raise an event about, and writes the set out as
 * text when the owner asks for it. A tick tries the event first and builds the list afterwards, so
 * a pair the draw took out is already absent from the texts. The code here only takes pairs out of
 * the set; they enter through the owner's UpdateCriticalState. Settings and the text list live on
 * the owner, while the day of the last event is kept on the pair record.
 */
#include "Game/Diplomacy/Relations/NationRelationsCritical.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
NationRelationsCritical* NationRelationsCritical::New(NationRelations* owner)
{
    auto* critical = static_cast<NationRelationsCritical*>(scriptrt::ObjectNew(StaticClass()));
    critical->owner = owner;
    return critical;
}

void NationRelationsCritical::Tick()
{
    // The owner may be gone with its session while the clock still holds this watcher.
    if (!VantoEngine::IsAlive(owner))
        return;
    // An interval of 0 or less turns the event off, and the list below is still built.
    if (owner->criticalEvent != nullptr && owner->criticalEvent->repeatInterval >= 1)
        TryRaiseEvent();
    if (!owner->listCriticalPairs)
        return;
    // A new list each tick, so pairs that left the set do not linger in it.
    owner->criticalPairTexts = scriptrt::List<scriptrt::String*>::New();
    for (const auto& [key, record] : criticalPairs)
        if (record->HasBothNations())
        {
            const std::string text = scriptrt::StringToUTF8(record->first->GetDisplayName()) + " - " +
                                     scriptrt::StringToUTF8(record->second->GetDisplayName());
            owner->criticalPairTexts->Add(scriptrt::StringNew(text.c_str()));
        }
}

void NationRelationsCritical::TryRaiseEvent()
{
    const GameClock* clock = TimeGroup::GetClock();
    ScenarioEventDefinition* definition = owner->criticalEvent;
    if (clock == nullptr || !clock->IsEveryNthDay(definition->repeatInterval) || criticalPairs.Count() == 0)
        return;
    NationRelationsPair* record = PickPair();
    if (record == nullptr || definition->GetStageCount() < 2)
        return;
    ScenarioEventDefinition* event = definition->Clone();
    event->nation = GetSessionPlayerNation();
    // The two options mirror each other: stage 0 has the record's first nation leading, stage 1
    // its second.
    FillEventEntry(*event->GetStage(0), record->first, record->second);
    FillEventEntry(*event->GetStage(1), record->second, record->first);
    event->targets = scriptrt::List<EventTarget*>::New();
    event->targets->Add(EventTarget::New(record->first));
    event->targets->Add(EventTarget::New(record->second));
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->QueueEvent(event, -1);
}

NationRelationsPair* NationRelationsCritical::PickPair()
{
    const GameClock* clock = TimeGroup::GetClock();
    if (criticalPairs.Count() == 0 || clock == nullptr)
        return nullptr;
    const int32_t today = clock->GetDay();
    // Widened before the absolute value, since the lowest 32-bit number has no positive 32-bit
    // counterpart.
    const int64_t cooldown = std::llabs(static_cast<int64_t>(owner->criticalCooldownDays));
    // The draw works on a copy of the keys, because pairs are removed from the set along the way.
    GameList<RelationPairKey> keys;
    for (const auto& [key, record] : criticalPairs)
        keys.push_back(key);
    for (int32_t draw = 0; draw < kMaximumDraws && !keys.empty(); ++draw)
    {
        const auto at = static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(keys.size())));
        const RelationPairKey key = keys[at];
        NationRelationsPair* record = *criticalPairs.Find(key);
        // Drawn without replacement, so one call tests a pair at most once.
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
        // Day 0 means no event yet. With a cooldown of 1500 and a last event on day 200, day 1699
        // is still inside (1499 < 1500) and day 1700 is free.
        if (record->lastCriticalDay != 0 && static_cast<int64_t>(today) - record->lastCriticalDay < cooldown)
        {
            // Inside its cooldown: out of the set until the walk finds it critical again.
            criticalPairs.Remove(key);
            continue;
        }
        const float chance = std::clamp(CurveValueOrZero(owner->criticalChanceCurve, record->GetTotal()), 0.0f, 1.0f);
        if (VantoEngine::Random::Range(0.0f, 1.0f) <= chance)
        {
            // The day is stamped before the pair leaves the set, so if it becomes critical again
            // soon, the cooldown check holds it back.
            record->lastCriticalDay = today;
            criticalPairs.Remove(key);
            return record;
        }
    }
    return nullptr;
}

void NationRelationsCritical::FillEventEntry(EventStage& option, Nation* first, Nation* second)
{
    option.firstNation = first;
    option.secondNation = second;
    option.twoSided = true;
}

SCRIPTRT_CLASS(NationRelationsCritical, "Game.dll", "Game", "NationRelationsCritical", scriptrt::ManagedObject) {}
} // namespace Game
