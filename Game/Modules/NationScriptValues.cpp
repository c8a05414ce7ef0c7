// The nation script module's values and conditions: read-only figures of the nation and tests with a
// text (most with an expected answer), each with the fallback its subject's absence gives.

#include <string_view>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Missions/ActiveMissionTracker.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The player's current goal set; null without a goal manager or set.
ScenarioGoals* ScriptValueGoals()
{
    // Any missing step ends in null. IsAlive receives pointers that may be null, and its answer is
    // the only guard before they are used, so this relies on it refusing null.
    GameSession* session = GameSession::GetCurrent();
    GoalManager* goals = session != nullptr ? session->GetGoals() : nullptr;
    ScenarioGoals* active = VantoEngine::IsAlive(goals) ? goals->GetActiveGoals() : nullptr;
    return VantoEngine::IsAlive(active) ? active : nullptr;
}

WorldIndex* ScriptValueIndex()
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    return registry != nullptr ? registry->GetWorldIndex() : nullptr;
}

// Calls `visit` with each part of the text between separators (`separatorAt` answers the length of the
// separator at a position, 0 for none), white space kept, empty parts too, until `visit` answers false.
template <class Separator, class Visit>
void ScriptValueSplit(std::u16string_view text, Separator separatorAt, Visit visit)
{
    // An empty text still gives one visit, with an empty part, and "a,,b" split at commas gives
    // "a", "" and "b". Visitors have to decide what an empty part means.
    size_t start = 0;
    size_t i = 0;
    while (i <= text.size())
    {
        // The end of the text counts as a separator of length 1, so the last part is visited too:
        // in "a,b" the parts end at 1 and 3, then i becomes 4 and the loop stops. It also keeps
        // separatorAt from being called at the end, so it may index the text directly.
        const size_t length = i < text.size() ? separatorAt(text, i) : 1;
        if (length == 0)
        {
            ++i;
            continue;
        }
        if (!visit(text.substr(start, i - start)))
            return;
        // Steps over the whole separator, so the next part starts after a longer one and not
        // inside it.
        i += length;
        start = i;
    }
}

scriptrt::String* ScriptValueText(std::u16string_view part)
{
    // A part is a view into a longer text with no terminator of its own, so its length has to be
    // passed along.
    return scriptrt::StringNewUTF16(part.data(), part.size());
}

// The weight a province's definition holds (V14, V15); 0 without a definition.
int32_t ScriptValueWeight(const Province* province)
{
    // A null province weighs 0 as well, so callers can pass list entries unchecked.
    return province != nullptr && province->GetInfo() != nullptr ? province->GetInfo()->GetWeight() : 0;
}

bool ScriptValueOwnsKey(const Nation* nation, std::u16string_view key)
{
    // Compares the text of the keys, not the string objects, and exactly: a part with a leading
    // space matches no key without one. The nation must not be null.
    for (const Province* province : nation->GetProvinces())
        if (province != nullptr && TextView(province->GetKey()) == key)
            return true;
    return false;
}
} // namespace

// ---- Values ----

bool NationScriptModule::IsPlayerNation() const
{
    Nation* player = GetSessionPlayerNation();
    // The owner is tested first, so that no owner and no player, both null, do not count as a
    // match.
    return owner != nullptr && player == owner;
}

scriptrt::String* NationScriptModule::GetDefinitionName() const
{
    // The text returned is the definition's key, or null without an owner or definition.
    return owner != nullptr && owner->GetDefinition() != nullptr ? owner->GetDefinition()->key : nullptr;
}

int32_t NationScriptModule::GetBlocMemberCount() const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    return bloc != nullptr ? static_cast<int32_t>(bloc->GetMembers().size()) : 0;
}

bool NationScriptModule::IsInRuleList() const
{
    const ResolutionManager* council = ResolutionManager::GetCurrent();
    return council != nullptr && owner != nullptr && council->IsMember(owner);
}

int32_t NationScriptModule::GetTierCategory() const
{
    const EconomicTierModule* tier = owner != nullptr ? EconomicTierModule::Of(owner->GetModuleOfKind(26)) : nullptr;
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    // 0 stands for a missing module or record, and a record with category 0 reads the same.
    return record != nullptr ? record->category : 0;
}

bool NationScriptModule::IsAtWar() const
{
    return owner != nullptr && owner->IsAtWar();
}

bool NationScriptModule::IsInActiveWar() const
{
    if (owner == nullptr)
        return false;
    // Narrower than IsAtWar: a war counts once it has a front that is past the Created state.
    // Closed and Concluded fronts still count while their war is in the nation's list.
    for (const War* war : owner->GetWars())
        if (war != nullptr && war->GetLink() != nullptr && war->GetLink()->GetState() != FrontState::Created)
            return true;
    return false;
}

bool NationScriptModule::GetSetupFlag() const
{
    return owner != nullptr && owner->GetSetupFlag();
}

bool NationScriptModule::HasRebelNation() const
{
    return owner != nullptr && owner->GetRebelNation() != nullptr;
}

bool NationScriptModule::HasBloc() const
{
    return owner != nullptr && owner->GetBloc() != nullptr;
}

bool NationScriptModule::IsFavouredInWar() const
{
    if (owner == nullptr)
        return false;
    for (const War* war : owner->GetWars())
    {
        const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
        if (front == nullptr || (front->GetState() != FrontState::Closed && front->GetState() != FrontState::Concluded))
            continue;
        // The side's test on a decided front: the balance leans its way.
        const FrontSide* side = front->GetSideOf(owner);
        // One decided front in the nation's favour is enough, whatever the others say. A balance
        // of exactly 0 favours nobody.
        if (side != nullptr && front->GetBalanceFor(side) > 0)
            return true;
    }
    return false;
}

bool NationScriptModule::LeadsBloc() const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    return bloc != nullptr && bloc->GetLeader() == owner;
}

float NationScriptModule::GetTierGlobalValue() const
{
    // The owner plays no part here: every nation's module gives the same session-wide figure.
    const WorldCycleManager* cycle = GetSessionTierSettings();
    return cycle != nullptr ? cycle->GetCycleValue() : 0.0f;
}

bool NationScriptModule::HasWeightedProvince() const
{
    if (owner == nullptr)
        return false;
    for (const Province* province : owner->GetProvinces())
        if (ScriptValueWeight(province) != 0)
            return true;
    return false;
}

int32_t NationScriptModule::GetProvinceWeightTotal() const
{
    int32_t total = 0;
    if (owner != nullptr)
        for (const Province* province : owner->GetProvinces())
            total += ScriptValueWeight(province);
    return total;
}

bool NationScriptModule::HasOpenGoals() const
{
    // The goals are those of the session, so the answer does not depend on which nation is asked.
    const ScenarioGoals* goals = ScriptValueGoals();
    return goals != nullptr && !goals->GetCurrent().empty();
}

bool NationScriptModule::HasOriginNation() const
{
    // Either trace is enough: a recorded index, with -1 meaning none, or the nation object itself.
    return owner != nullptr && (owner->GetOriginNationIndex() != -1 || owner->GetOriginNation() != nullptr);
}

// ---- Conditions ----

bool NationScriptModule::HasProvinceWithoutBuilding(const scriptrt::String* buildingKey) const
{
    if (owner == nullptr)
        return false;
    // A building under construction counts as present. With one province built and one still
    // building the answer is false; a third with neither makes it true. A nation without provinces
    // gives false.
    for (const Province* province : owner->GetProvinces())
        if (province != nullptr && !province->HasBuilding(buildingKey) &&
            province->FindConstruction(buildingKey) == nullptr)
            return true;
    return false;
}

bool NationScriptModule::NationExists(const scriptrt::String* name, bool expected)
{
    // Comparing with the expected answer lets one condition ask both ways: with false expected, it
    // holds when no such nation is found.
    return (FindNationNamed(name) != nullptr) == expected;
}

bool NationScriptModule::IsItemCompleted(const scriptrt::String* key, bool expected) const
{
    const NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    // Without an item module nothing is completed, so the condition holds when false is expected.
    return (items != nullptr && items->IsCompleted(key)) == expected;
}

bool NationScriptModule::IsEventFlagged(const scriptrt::String* key, bool expected)
{
    const ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    // An unknown event, or no manager, fails the condition whichever answer is expected. Asking
    // whether an unknown event is still unused therefore gives false, unlike the conditions here
    // that treat a missing subject as a plain "no".
    if (events == nullptr || events->LookupDefinition(key) == nullptr)
        return false;
    return events->IsDefinitionUsed(key) == expected;
}

bool NationScriptModule::ClaimsProvince(const scriptrt::String* key, bool expected) const
{
    WorldIndex* index = ScriptValueIndex();
    // A province the world does not know counts as unclaimed, so the condition then holds only
    // when false is expected. The cast is there because FindByKey takes a non-const key.
    if (key == nullptr || index == nullptr || index->FindByKey(const_cast<scriptrt::String*>(key)) == nullptr)
        return !expected;
    // Claims are read from the definition and are separate from the provinces held, which
    // OwnsProvince tests.
    return (owner != nullptr && owner->GetDefinition() != nullptr && owner->GetDefinition()->Contains(key)) == expected;
}

bool NationScriptModule::HasOpenGoal(const scriptrt::String* key)
{
    const ScenarioGoals* goals = ScriptValueGoals();
    if (goals == nullptr)
        return false;
    // Searches the current goals alone; completed ones are the business of IsGoalReached.
    for (const ScenarioGoal* goal : goals->GetCurrent())
        if (goal != nullptr && scriptrt::StringEquals(goal->key, key))
            return true;
    return false;
}

bool NationScriptModule::IsGoalReached(const scriptrt::String* key, bool expected)
{
    const ScenarioGoals* goals = ScriptValueGoals();
    // A match here settles the question. Missions are consulted only when true is expected and the
    // goal is not completed, or when false is expected and it is.
    if ((goals != nullptr && goals->IsGoalCompleted(key)) == expected)
        return true;
    const MissionManager* missions = MissionManager::GetInstance();
    // Missions count only with their option set and both the manager and the tracker present;
    // otherwise the mismatch found above stands.
    if (!DebugOptions::HasFlag(MissionManager::kOption) || missions == nullptr ||
        ActiveMissionTracker::GetInstance() == nullptr)
        return false;
    // A mission found by its key decides the answer, and the slots below are then not searched.
    if (const ScenarioObjective* mission = MissionManager::FindMissionByKey(key))
        return mission->completed == expected;
    // A mission on a slot's removed list counts as reached, so finding it returns the expected
    // value itself: true if true was expected, false if not. The slot array may be null, which the
    // loop condition covers.
    for (int32_t i = 0; missions->missionSlots != nullptr && i < missions->missionSlots->Count(); ++i)
        if (const MissionSlot* slot = (*missions->missionSlots)[i])
            for (const scriptrt::String* removed : slot->removedMissions)
                if (scriptrt::StringEquals(removed, key))
                    return expected;
    return false;
}

bool NationScriptModule::LacksAnyProvince(const scriptrt::String* keys)
{
    if (owner == nullptr)
        return false;
    const scriptrt::TypedArray<scriptrt::String*>& separators = *GetListSeparators();
    const auto separatorAt = [&separators](std::u16string_view text, size_t at) -> size_t
    {
        for (size_t i = 0; i < separators.Length(); ++i)
        {
            const std::u16string_view separator = TextView(separators[i]);
            // An empty separator would match everywhere with length 0, which reads as "none here"
            // and would hide the entries after it. The first match wins, so where one separator
            // begins another, their order in the list decides.
            if (!separator.empty() && text.substr(at, separator.size()) == separator)
                return separator.size();
        }
        return 0;
    };
    bool lacking = false;
    ScriptValueSplit(TextView(keys), separatorAt,
                     [&](std::u16string_view part)
                     {
                         // Empty parts, as from a doubled or trailing separator, are not missing
                         // provinces, so an empty text gives false. The walk stops at the first
                         // key not owned, which leaves that result in place.
                         lacking = !part.empty() && !ScriptValueOwnsKey(owner, part);
                         return !lacking;
                     });
    return lacking;
}

bool NationScriptModule::NoneIsPlayer(const scriptrt::String* names)
{
    const Nation* player = GetSessionPlayerNation();
    bool none = true;
    ScriptValueSplit(
        TextView(names),
        [](std::u16string_view text, size_t at) -> size_t
        { return text[at] == Keys::kScriptNationListSeparator ? 1 : 0; },
        [&](std::u16string_view part)
        {
            const Nation* named = part.empty() ? nullptr : FindNationNamed(ScriptValueText(part));
            // An unknown name is nobody. Testing for null first matters when there is no player,
            // since two null pointers would otherwise read as a match.
            none = named == nullptr || named != player;
            // Continues while no name is the player's and stops at the first that is, so a later
            // name cannot overwrite the result.
            return none;
        });
    return none;
}

bool NationScriptModule::OwnsProvince(const scriptrt::String* key, bool expected) const
{
    // A module without an owner owns nothing, so the condition holds when false is expected.
    return (owner != nullptr && ScriptValueOwnsKey(owner, TextView(key))) == expected;
}

bool NationScriptModule::WarSideHoldsProvinces(const scriptrt::String* recordKey, bool expected)
{
    const GameSession* session = GameSession::GetCurrent();
    const ProvinceCampaign* side = session != nullptr ? session->FindCampaign(recordKey) : nullptr;
    // A campaign that cannot be found counts as one holding no provinces, so it too satisfies an
    // expected false.
    return side != nullptr ? (side->GetEntries().Count() > 0) == expected : !expected;
}
} // namespace Game
