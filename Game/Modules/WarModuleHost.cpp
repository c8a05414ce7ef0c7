/*
 * Decides which wars count for a nation, supplies copies of template objects for war records and
 * batches updates of the nations' war markers. Init prepares the rest: it joins the clock's time
 * group, instantiates the prefabs under the host and indexes the rules by key. Tick first lets the
 * armies recompute their wars on the days of a full refresh, then sends the nations queued by
 * AddPending to the marker handler. BindClones copies the host's instances for one war record, and
 * DestroyClones removes those copies again.
 */
#include "Game/Modules/WarModuleHost.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Static, so all hosts share one set of handlers. While setMarker is null no markers are updated.
WarModuleHostScreens WarModuleHost::Screens;

// The key is matched against the category of a nation's stage in FindRule.
WarRule* WarRule::New(int32_t key, bool countsAttacks, bool countsDefences)
{
    auto* rule = static_cast<WarRule*>(scriptrt::ObjectNew(StaticClass()));
    rule->key = key;
    rule->countsAttacks = countsAttacks;
    rule->countsDefences = countsDefences;
    return rule;
}

bool WarRule::Allows(const Nation* nation, const War* war) const
{
    if (nation == nullptr || war == nullptr)
        return false;
    // A nation outside the attacker's group is treated as defending, with no check that it belongs
    // to the defender's. A rule with countsAttacks false and countsDefences true thus rejects a
    // war for the attacking side and accepts it for the other.
    return War::InGroupOf(nation, war->GetAttacker()) ? countsAttacks : countsDefences;
}

WarModuleHost::WarModuleHost()
{
    titleKey = scriptrt::StringNew(Keys::kWarModuleHostTitleKey);
}

ArmySettings* WarModuleHost::GetSettings()
{
    return GetSessionArmySettings();
}

void WarModuleHost::Init()
{
    const GameSession* session = GameSession::GetCurrent();
    // A missing clock does not stop the set-up; without a live clock Tick skips the full refresh
    // and still flushes the queue.
    if (GameClock* found = session != nullptr ? session->GetClock() : nullptr; VantoEngine::IsAlive(found))
    {
        clock = found;
        clock->AddToTimeGroup(this, kTimeGroup);
    }
    TextTable* texts = TextTable::GetInstance();
    // Without a text table the key itself serves as the title.
    title = VantoEngine::IsAlive(texts) ? texts->Get(titleKey) : titleKey;
    pendingNations.clear();
    // Instances of an earlier call would stay under the host with nothing referring to them.
    DestroyTemplateInstances();
    for (int32_t i = 0; templatePrefabs != nullptr && i < templatePrefabs->Count(); ++i)
    {
        WarModuleTemplate* prefab = (*templatePrefabs)[i];
        // Dead prefabs are skipped, so an index into templateInstances need not match the one in
        // templatePrefabs.
        if (!VantoEngine::IsAlive(prefab))
            continue;
        auto* instance =
            static_cast<WarModuleTemplate*>(VantoEngine::Object::Instantiate(prefab, get_transform(), true));
        templateInstances.push_back(instance);
    }
    // Rebuilt from nothing on each call. When two rules share a key, the first in the list wins,
    // because a key already present is not set again.
    rulesByKey.Clear();
    for (int32_t i = 0; rules != nullptr && i < rules->Count(); ++i)
        if (WarRule* rule = (*rules)[i]; rule != nullptr && rulesByKey.Find(rule->key) == nullptr)
            rulesByKey.Set(rule->key, rule);
}

void WarModuleHost::DestroyTemplateInstances()
{
    // Destroys the whole game object, not just the component, and skips instances that are already
    // gone.
    for (WarModuleTemplate* instance : templateInstances)
        if (VantoEngine::IsAlive(instance))
            VantoEngine::Object::Destroy(instance->get_gameObject());
    templateInstances.clear();
}

void WarModuleHost::LeaveClock()
{
    if (VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    // Cleared after leaving the group, so a second call does nothing and Tick no longer asks this
    // clock for the day.
    clock = nullptr;
}

void WarModuleHost::Tick()
{
    // An interval of 0 or less turns the full refresh off and is tested first, so IsEveryNthDay is
    // not called with it.
    if (VantoEngine::IsAlive(clock) && fullRefreshDays > 0 && clock->IsEveryNthDay(fullRefreshDays))
    {
        // Without a registry the list is empty and the tick goes straight to the flush. The walk
        // runs from the last nation to the first and tests each for being alive, since an earlier
        // step may have destroyed it.
        const WorldRegistry* registry = GetSessionWorldRegistry();
        // A copy: a recomputation may end a war and with it change the registry's nations.
        const GameList<Nation*> nations = registry != nullptr ? registry->GetNations() : GameList<Nation*>{};
        // A handler that ends the game may destroy the host, and the map its markers are on, mid-walk.
        for (size_t i = nations.size(); i-- > 0 && VantoEngine::IsAlive(this);)
            if (Nation::IsAlive(nations[i]))
                if (ArmyModule* army = ArmyModule::Of(nations[i]->GetKind24Module()))
                    army->RecomputeWars();
        // The loop also ends when the host has been destroyed, and FlushPending would then use its
        // members.
        if (!VantoEngine::IsAlive(this))
            return;
    }
    FlushPending();
}

// Goes from the nation to its stage and from the stage's category to the rule. Null covers a
// missing nation, a missing stage and a category without a rule, and WarCounts treats these alike.
WarRule* WarModuleHost::FindRule(const Nation* nation) const
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    WarRule* const* rule = stage != nullptr ? rulesByKey.Find(stage->category) : nullptr;
    return rule != nullptr ? *rule : nullptr;
}

bool WarModuleHost::WarCounts(const Nation* nation, const War* war) const
{
    // Only an undecided war that is neither a rebellion nor a secession and whose front is in the
    // Fighting state gets as far as the rules.
    if (nation == nullptr || war == nullptr || war->IsDecided() || war->IsRebellionWar() || war->IsSecessionWar() ||
        war->GetLink() == nullptr || war->GetLink()->GetState() != FrontState::Fighting)
        return false;
    const WarRule* rule = FindRule(nation);
    // Rules only restrict: a nation without one has its fighting wars counted on either side.
    return rule == nullptr || rule->Allows(nation, war);
}

GameList<WarModuleTemplate*> WarModuleHost::CloneTemplatesFor(Nation* nation) const
{
    GameList<WarModuleTemplate*> clones;
    if (!Nation::IsAlive(nation))
        return clones;
    // Copies the host's own instances rather than the prefabs, so it returns nothing before Init
    // has run. The copies are placed under the nation's transform.
    for (WarModuleTemplate* instance : templateInstances)
        if (VantoEngine::IsAlive(instance))
            clones.push_back(static_cast<WarModuleTemplate*>(
                VantoEngine::Object::Instantiate(instance, nation->get_transform(), true)));
    return clones;
}

void WarModuleHost::BindClones(ArmyWarRecord* record, Nation* nation) const
{
    if (record == nullptr || record->war == nullptr)
        return;
    War* war = record->war;
    // The opponent is the leading nation of the other side. A nation that merely belongs to the
    // attacker's group therefore gets the defender, as the attacker itself does.
    Nation* opponent = War::InGroupOf(nation, war->GetAttacker()) ? war->GetDefender() : war->GetAttacker();
    for (WarModuleTemplate* clone : CloneTemplatesFor(nation))
    {
        clone->nation = nation;
        clone->war = war;
        clone->opponent = opponent;
        // Clones are added to those the record already holds, so a record that is bound again
        // needs DestroyClones first or it keeps both sets.
        record->clones.push_back(clone);
    }
}

void WarModuleHost::DestroyClones(ArmyWarRecord& record)
{
    for (VantoEngine::Component* clone : record.clones)
        if (VantoEngine::IsAlive(clone))
            VantoEngine::Object::Destroy(clone->get_gameObject());
    record.clones.clear();
}

// Queues a nation for the next flush. One that is already listed is not added again, so several
// changes between two ticks cost one marker update.
void WarModuleHost::AddPending(Nation* nation)
{
    if (nation != nullptr && std::find(pendingNations.begin(), pendingNations.end(), nation) == pendingNations.end())
        pendingNations.push_back(nation);
}

void WarModuleHost::FlushPending()
{
    RefreshMarkers(pendingNations, true);
}

void WarModuleHost::RefreshAllMarkers()
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    if (registry == nullptr)
        return;
    // A local copy, because RefreshMarkers takes a list it may change; passing false leaves the
    // pending queue as it is.
    GameList<Nation*> nations = registry->GetNations();
    RefreshMarkers(nations, false);
}

void WarModuleHost::RefreshMarkers(GameList<Nation*>& nations, bool clear)
{
    if (Screens.setMarker != nullptr)
        // A copy: the layer's handler may list a nation again.
        for (Nation* nation : GameList<Nation*>(nations))
            if (Nation::IsAlive(nation))
            {
                // A nation without an army module still gets a call, with false, so that a marker
                // shown earlier can be taken off.
                const ArmyModule* army = ArmyModule::Of(nation->GetKind24Module());
                Screens.setMarker(nation, army != nullptr && army->IsActive());
            }
    // Done even when no handler is set; otherwise the queue would keep growing while nothing draws
    // markers.
    if (clear)
        nations.clear();
}

SCRIPTRT_CLASS(WarRule, "Game.dll", "Game", "WarRule", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &WarRule::key);
    c.AddField("countsAttacks", &WarRule::countsAttacks);
    c.AddField("countsDefences", &WarRule::countsDefences);
}
// No fields are registered here; BindClones fills in nation, war and opponent on each clone after
// it is made.
SCRIPTRT_CLASS(WarModuleTemplate, "Game.dll", "Game", "WarModuleTemplate", VantoEngine::NovaBehaviour) {}
SCRIPTRT_CLASS(WarModuleHost, "Game.dll", "Game", "WarModuleHost", VantoEngine::NovaBehaviour)
{
    // Registered by name so that the engine can call it.
    c.AddMethod<&WarModuleHost::OnDestroy>("OnDestroy");
    // Only settings are registered. The clock, the template instances, the pending nations and the
    // rule index are left out, because Init sets them up at run time.
    c.AddField("floatSetting1", &WarModuleHost::floatSetting1);
    c.AddField("floatSetting2", &WarModuleHost::floatSetting2);
    c.AddField("fullRefreshDays", &WarModuleHost::fullRefreshDays);
    c.AddField("titleKey", &WarModuleHost::titleKey);
    c.AddField("templatePrefabs", &WarModuleHost::templatePrefabs);
    c.AddField("watchedItemKeys", &WarModuleHost::watchedItemKeys);
    c.AddField("rules", &WarModuleHost::rules);
}
} // namespace Game
