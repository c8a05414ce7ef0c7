// The nation script module's actions: claims, cultures, provinces changing hands, annexation and
// break-away, bloc membership, events, notifications and the map. Every random choice draws through the
// engine's generator, exactly as many draws as the action is written with: the state hash follows them.

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The registry's entry of a province key: its definition, or null (also for a null key).
ProvinceInfo* ScriptActionEntry(scriptrt::String* key)
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    WorldIndex* index = registry != nullptr ? registry->GetWorldIndex() : nullptr;
    return index != nullptr && key != nullptr ? index->FindByKey(key) : nullptr;
}

WorldIndex* ScriptActionIndex()
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    return registry != nullptr ? registry->GetWorldIndex() : nullptr;
}

// Finds the province itself rather than its definition. Null without a registry or for a null key,
// so callers need to test only the result.
Province* ScriptActionProvinceAmongNations(const scriptrt::String* key)
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    return registry != nullptr && key != nullptr ? registry->FindProvinceAmongNations(key) : nullptr;
}

bool ScriptActionIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

NationScriptModule* ScriptModuleOf(const Nation* nation)
{
    return nation != nullptr ? NationScriptModule::Of(nation->GetKind22Module()) : nullptr;
}

// Run after a change to a nation's claims or cultures, so that the relation factors follow the
// changed definition. Without relations in the session, or for a nation that is not alive, nothing
// is recomputed.
void ScriptActionRefreshRelations(Nation* nation)
{
    if (NationRelations* relations = GetSessionRelations(); relations != nullptr && Nation::IsAlive(nation))
        relations->RecomputeDefinitionFactorsFor(nation);
}

// A colour part as a float: white space around it allowed, nothing else; false for a malformed number
// and for one that is not finite.
bool ScriptActionParseFloat(std::u16string_view part, float& value)
{
    const std::u16string_view trimmed = TrimText(part);
    std::string ascii;
    for (char16_t unit : trimmed)
    {
        // The cast below keeps only the low byte, so without this test U+0135 would turn into
        // 0x35, the digit 5, and pass as a number.
        if (unit > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(unit));
    }
    // Needed before strtod: on empty text it consumes nothing, so the end pointer would match the
    // end of the text and the part would count as 0.
    if (ascii.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(ascii.c_str(), &end);
    // The whole part must be consumed: "12x" stops at the x and fails. strtod also accepts "inf"
    // and "nan", which the finite test turns away, and 1e39 is a finite double but too large for
    // the float written below.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(parsed) || std::fabs(parsed) > 3.4e38)
        return false;
    // Written only on success; after a false return the caller's variable still holds what it had.
    value = static_cast<float>(parsed);
    return true;
}
} // namespace

// ---- Shared steps ----

void NationScriptModule::AddClaim(scriptrt::String* key)
{
    NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    ProvinceInfo* entry = ScriptActionEntry(key);
    // An unknown key or a claim already held ends here, so a claim is not entered twice and the
    // relations are not recomputed for nothing.
    if (definition == nullptr || entry == nullptr || definition->Contains(key))
        return;
    // A claim takes one of two forms. If the province exists, the definition records it together
    // with its present holder; if the key has an entry but no province, only the key is put on the
    // claim list.
    if (entry->province != nullptr)
        definition->AddClaim(entry->province, entry->province->GetOwner());
    else
    {
        // The key list may not exist yet, so the first bare claim creates it.
        if (definition->claimKeys == nullptr)
            definition->claimKeys = NationDefinition::KeyList::New();
        definition->claimKeys->Add(ProvinceKeyEntry::New(key));
    }
    ScriptActionRefreshRelations(owner);
}

// The counterpart of AddClaim, with the same two forms: a claim on an existing province is dropped
// through the definition, a bare key is taken off the list directly.
void NationScriptModule::RemoveClaim(scriptrt::String* key)
{
    NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    ProvinceInfo* entry = ScriptActionEntry(key);
    if (definition == nullptr || entry == nullptr || !definition->Contains(key))
        return;
    // The walk over the bare keys runs from the end, because removing entry i shifts only entries
    // already looked at. It does not stop at a match: from A, B, B both entries of B are removed.
    if (entry->province != nullptr)
        definition->DropClaim(entry->province, entry->province->GetOwner());
    else
    {
        // A bare claim (a key no province was made for) goes too: dropping it must not leave it in place.
        for (int32_t i = definition->claimKeys->Count(); i-- > 0;)
            if ((*definition->claimKeys)[i] != nullptr && scriptrt::StringEquals((*definition->claimKeys)[i]->key, key))
                RemoveListItemAt(*definition->claimKeys, i);
    }
    ScriptActionRefreshRelations(owner);
}

// Looks the culture up by name but compares by its key. An unknown name or a culture the nation
// already has changes nothing and logs nothing.
void NationScriptModule::AddCulture(scriptrt::String* name)
{
    WorldIndex* index = ScriptActionIndex();
    NamedDefinition* culture = index != nullptr && name != nullptr ? index->FindByName(name) : nullptr;
    if (culture == nullptr || owner == nullptr || owner->GetDefinition() == nullptr ||
        owner->GetDefinition()->HasTraitKey(culture->key))
        return;
    // The flag asks for the separatism manager to re-evaluate its provinces as well; AdoptCulture
    // passes false.
    AcceptNewCulture(culture, true);
}

// Makes no checks of its own: the caller must have made sure that the owner, its definition and
// the culture are not null and that the culture is not yet held. A second call with the same
// culture would enter it twice.
void NationScriptModule::AcceptNewCulture(NamedDefinition* culture, bool refreshProvinceManager)
{
    NationDefinition* definition = owner->GetDefinition();
    if (definition->traitKeys == nullptr)
        definition->traitKeys = NationDefinition::KeyList::New();
    // The key list and the pointer list describe the same cultures and must grow together. Both
    // are filled before the refreshes below, which would otherwise run on the old set.
    definition->traitKeys->Add(ProvinceKeyEntry::New(culture->key));
    definition->traits.push_back(culture);
    owner->RefreshProvinces();
    if (SeparatismManager* provinces = refreshProvinceManager ? GetSessionProvinceManager() : nullptr)
        provinces->ReevaluateProvinces();
    ScriptActionRefreshRelations(owner);
}

// The common hand-over step: the owner takes the province and the loser keeps a claim on it. The
// province must not be null. A province without a living holder, or one already held by the owner,
// is left alone.
void NationScriptModule::TakeFromOwner(Province* province)
{
    // Read before the hand-over, because the former holder is still needed afterwards to receive
    // its claim.
    Nation* from = province->GetOwner();
    if (!Nation::IsAlive(from) || from == owner)
        return;
    from->TakeProvince(owner, province, true, false, false, true);
    // The second argument is the nation holding the province, which by now is the taker.
    if (NationDefinition* definition = from->GetDefinition())
        definition->AddClaim(province, owner);
}

// Handles two ways of filling in the action. With an event key, that event is triggered for the
// named nation. Without one, the name itself is used as the event key and no nation is passed.
void NationScriptModule::TriggerEventFor(scriptrt::String* eventKey, scriptrt::String* nationName, int32_t delay)
{
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (events == nullptr)
        return;
    if (ScriptActionIsEmpty(eventKey))
        events->TriggerEvent(nationName, nullptr, delay, false);
    else
        events->TriggerEvent(eventKey, nationName, delay, false);
}

// ---- Blocs ----

void NationScriptModule::DissolveOwnBloc()
{
    Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    BlocManager* blocs = GetSessionBlocManager();
    // Only the bloc's leader can dissolve it; for an ordinary member the action does nothing.
    if (bloc == nullptr || blocs == nullptr || !bloc->IsLedBy(owner))
        return;
    // From the last member down to the second: the walk stops at the first entry, or once a departure
    // that dissolved the bloc left the list empty.
    for (size_t i = bloc->GetMembers().size(); i-- > 1;)
    {
        // Fetched and tested again on each pass, since a departure changes the list. With four
        // members the index runs 3, 2, 1.
        const GameList<Nation*>& members = bloc->GetMembers();
        if (members.empty())
            break;
        // The index can lie past the end if a departure removed more than one entry. The owner is
        // skipped wherever it stands in the list, as it leads the bloc and is not made to leave.
        if (i >= members.size() || members[i] == owner || members[i] == nullptr)
            continue;
        blocs->LeaveBloc(members[i], bloc, false);
    }
}

void NationScriptModule::MakeLeaveBloc(const ActionParameter& parameter)
{
    Nation* named = FindNationNamed(parameter.keyText);
    Bloc* bloc = named != nullptr ? named->GetBloc() : nullptr;
    BlocManager* blocs = GetSessionBlocManager();
    // The leader is exempt: a named nation that leads its bloc stays in it.
    if (bloc != nullptr && blocs != nullptr && bloc->GetLeader() != named)
        blocs->LeaveBloc(named, bloc, false);
}

// ---- Claims and cultures ----

void NationScriptModule::AcceptCulture(const ActionParameter& parameter)
{
    AddCulture(parameter.GetKey());
}

void NationScriptModule::Claim(const ActionParameter& parameter)
{
    ApplyToAddressee(parameter, &NationScriptModule::AddClaim);
}

void NationScriptModule::DropClaim(const ActionParameter& parameter)
{
    // Acts on this module's own nation, whatever the parameter's nation text says; DropClaimOf is
    // the form that looks for an addressee.
    RemoveClaim(parameter.GetKey());
}

void NationScriptModule::DropClaimOf(const ActionParameter& parameter)
{
    ApplyToAddressee(parameter, &NationScriptModule::RemoveClaim);
}

// Runs one step, adding or removing a claim, on the right nation. If the nation text finds a
// nation with a script module and the second text is filled, the step runs on that module with the
// second text as province key. If either is missing, it runs on this module with the parameter's
// own key.
void NationScriptModule::ApplyToAddressee(const ActionParameter& parameter,
                                          void (NationScriptModule::*step)(scriptrt::String* key))
{
    NationScriptModule* named = ScriptModuleOf(FindNationNamed(parameter.keyText));
    scriptrt::String* second = parameter.GetSecondText();
    if (named != nullptr && !ScriptActionIsEmpty(second))
        (named->*step)(second);
    else
        (this->*step)(parameter.GetKey());
}

void NationScriptModule::Assimilate(const ActionParameter& parameter)
{
    Province* province = ScriptActionProvinceAmongNations(parameter.GetKey());
    // A province that already shares a culture with the nation returns here, before a culture is
    // picked at random.
    if (province == nullptr || owner == nullptr || owner->SharesProvinceCulture(province))
        return;
    if (NamedDefinition* culture = owner->GetRandomTraitEntry())
        province->SetCulture(culture);
}

// The parameter's key is the province and its second text the culture's name. The culture need not
// be one the owner has accepted, and the owner is not consulted at all.
void NationScriptModule::SetProvinceCulture(const ActionParameter& parameter)
{
    Province* province = ScriptActionProvinceAmongNations(parameter.GetKey());
    WorldIndex* index = ScriptActionIndex();
    scriptrt::String* name = parameter.GetSecondText();
    NamedDefinition* culture = index != nullptr && name != nullptr ? index->FindByName(name) : nullptr;
    if (province != nullptr && culture != nullptr)
        province->SetCulture(culture);
}

// Claims one random province from the owner's lists toward the other nations, leaving out those it
// already claims.
void NationScriptModule::ClaimBorderProvince()
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    const NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    if (registry == nullptr || definition == nullptr)
        return;
    GameList<Province*> candidates;
    for (Nation* other : registry->GetNations())
    {
        if (other == nullptr || other == owner)
            continue;
        // The lists are joined without removing duplicates, so a province listed toward two
        // nations stands twice among the candidates and is twice as likely to be drawn.
        for (Province* province : owner->GetEntriesToward(other))
            if (province != nullptr && !definition->Contains(province->GetKey()))
                candidates.push_back(province);
    }
    // Nothing to claim: no draw, so the generator's sequence is the same as without the action.
    if (candidates.empty())
        return;
    // The upper bound is exclusive, so the draw is a valid index: three candidates give 0, 1 or 2.
    const int32_t drawn = VantoEngine::Random::Range(0, static_cast<int32_t>(candidates.size()));
    AddClaim(candidates[static_cast<size_t>(drawn)]->GetKey());
}

// Goes further than AddCulture: the nation accepts the culture and its provinces are converted to
// it. The name is trimmed first, and an unknown one is logged.
void NationScriptModule::AdoptCulture(scriptrt::String* name)
{
    scriptrt::String* trimmed = ActionParameter::Trimmed(name);
    WorldIndex* index = ScriptActionIndex();
    NamedDefinition* culture = index != nullptr && trimmed != nullptr ? index->FindByName(trimmed) : nullptr;
    if (culture == nullptr)
    {
        std::string message = Keys::kScriptUnknownCultureWarning;
        // The warning text must contain the {0} mark: without it find returns npos and replace
        // throws.
        message.replace(message.find("{0}"), 3, scriptrt::StringToUTF8(trimmed));
        GameLog::Warning(message);
        return;
    }
    if (owner == nullptr || owner->GetDefinition() == nullptr)
        return;
    if (!owner->GetDefinition()->HasTraitKey(culture->key))
        AcceptNewCulture(culture, false);
    // Runs even when the culture was accepted long ago, so repeating the action converts provinces
    // gained since.
    for (Province* province : owner->GetProvinces())
        if (province != nullptr)
            province->SetCulture(culture);
}

// Works on the session's focused nation and the player's nation, not on this module's owner.
void NationScriptModule::FocusedClaimsFromPlayer()
{
    Nation* focused = GetSessionFocusedNation();
    Nation* player = GetSessionPlayerNation();
    if (!Nation::IsAlive(focused) || !Nation::IsAlive(player))
        return;
    GameList<Province*> candidates;
    // The capital is never a candidate. A player left with just the capital gives an empty list,
    // and the function returns without a draw.
    for (Province* province : player->GetProvinces())
        if (province != nullptr && !province->IsCapital())
            candidates.push_back(province);
    if (candidates.empty())
        return;
    focused->ClaimProvince(
        candidates[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(candidates.size())))]);
}

// ---- Provinces changing hands ----

void NationScriptModule::TakeProvinceByRecord(const ActionParameter& parameter)
{
    ProvinceInfo* entry = ScriptActionEntry(parameter.GetKey());
    // An entry whose province was not made is passed over. TakeFromOwner in turn ignores a
    // province without a living holder, which TakeProvinceByKey can still take.
    if (entry != nullptr && entry->province != nullptr && owner != nullptr)
        TakeFromOwner(entry->province);
}

// Takes a province whether or not somebody holds it, and can show the place on the map.
void NationScriptModule::TakeProvinceByKey(scriptrt::String* key, bool moveCamera)
{
    ProvinceInfo* entry = ScriptActionEntry(ActionParameter::Trimmed(key));
    Province* province = entry != nullptr ? entry->province : nullptr;
    if (province == nullptr || !Nation::IsAlive(owner))
        return;
    // Kept from before the hand-over, because the camera test below asks who lost the province.
    Nation* from = province->GetOwner();
    // With a living holder the usual hand-over applies, claim included. Without one there is
    // nobody to take from, so the province is assigned through its registry entry.
    if (Nation::IsAlive(from))
        TakeFromOwner(province);
    else
        owner->ToggleProvince(entry, false);
    // The camera moves only if the player is the loser or the taker; exchanges between other
    // nations do not pull the view away.
    const bool playerConcerned = (Nation::IsAlive(from) && from->IsPlayer()) || owner->IsPlayer();
    MapCameraController* camera = moveCamera && playerConcerned ? GetSessionMapCamera() : nullptr;
    // A province without a living view has no position to move to; the hand-over stands all the
    // same.
    if (camera != nullptr && VantoEngine::IsAlive(province->GetView()))
        camera->MoveTo(province->GetView()->get_transform()->get_position());
}

// Hands everything over in one call. A player's nation can be given away here, whereas Annex
// refuses it.
void NationScriptModule::AnnexWhole(const ActionParameter& parameter)
{
    Nation* named = FindNationNamed(parameter.keyText);
    if (named != nullptr && named != owner && Nation::IsAlive(owner))
        named->GiveAllProvincesTo(owner);
}

// Moves the provinces one at a time in random order, with the capital last.
void NationScriptModule::Annex(const ActionParameter& parameter)
{
    Nation* named = FindNationNamed(parameter.keyText);
    if (named == nullptr || named == owner || named->IsPlayer() || !Nation::IsAlive(owner))
        return;
    // A reference to the live list, which shrinks with each hand-over; the loop's end depends on
    // that, and a copy would never become empty.
    GameList<Province*>& provinces = named->GetProvinces();
    while (!provinces.empty())
    {
        const size_t count = provinces.size();
        // A pass that draws the capital too early still uses up a draw. With three provinces left,
        // drawing the capital moves nothing and the next pass draws among the same three.
        Province* drawn = provinces[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(count)))];
        // The capital goes last: while others remain, a pass that draws it moves nothing.
        if (drawn != nullptr && drawn->IsCapital() && count > 1)
            continue;
        named->TakeProvince(owner, drawn, false, true, false, true);
        // A province the hand-over refuses (no view) stays: stop rather than draw for ever.
        if (provinces.size() >= count)
            break;
    }
    // Borders, fronts and bloc contacts are brought up to date once, after the loop, also when it
    // stopped early with provinces left.
    if (WorldRegistry* registry = GetSessionWorldRegistry())
        registry->RefreshBordersAndFronts();
    if (NationRelations* relations = GetSessionRelations())
        relations->MarkBlocContactsDirty(true);
}

// Takes one particular province from the named nation. The capital is refused while the nation
// holds others: with two provinces it cannot be taken, as the only one left it can.
void NationScriptModule::TakeNamedProvince(const ActionParameter& parameter)
{
    Nation* named = FindNationNamed(parameter.keyText);
    Province* province = named != nullptr ? named->FindProvince(parameter.GetSecondText()) : nullptr;
    if (province == nullptr || named == owner || !Nation::IsAlive(owner) ||
        (province->IsCapital() && named->GetProvinces().size() > 1))
        return;
    named->TakeProvince(owner, province, true, false, false, true);
    // As in TakeFromOwner, the loser keeps a claim on the province, recorded against its new
    // holder.
    if (NationDefinition* definition = named->GetDefinition())
        definition->AddClaim(province, owner);
}

// Takes a random province from the owner's list toward the named nation, avoiding the capital
// where it can. An empty list returns before any draw.
void NationScriptModule::TakeBorderProvince(const ActionParameter& parameter)
{
    Nation* named = FindNationNamed(parameter.keyText);
    if (named == nullptr || named == owner || !Nation::IsAlive(owner))
        return;
    const GameList<Province*>& toward = owner->GetEntriesToward(named);
    const int32_t available = static_cast<int32_t>(toward.size());
    if (available == 0)
        return;
    // If the nation is down to one province, the first draw is accepted even when it is the
    // capital.
    const size_t held = named->GetProvinces().size();
    constexpr int32_t kMaximumDraws = 101;
    Province* accepted = nullptr;
    // Draws again as long as the capital comes up, but at most 101 times. With a single entry the
    // first draw stands. If the last permitted draw is the capital too, it is taken, so the loop
    // always ends with a choice.
    for (int32_t draw = 1; draw <= kMaximumDraws; ++draw)
    {
        accepted = toward[static_cast<size_t>(VantoEngine::Random::Range(0, available))];
        if (available < 2 || held == 1 || accepted == nullptr || !accepted->IsCapital())
            break;
    }
    named->TakeProvince(owner, accepted, true, false, false, true);
}

// Lets the owner's provinces of a foreign culture go, each as a new nation of its own. The capital
// and provinces sharing the owner's culture stay.
void NationScriptModule::BreakAway()
{
    WorldRegistry* registry = GetSessionWorldRegistry();
    if (registry == nullptr || !Nation::IsAlive(owner))
        return;
    GameList<Province*>& provinces = owner->GetProvinces();
    // Runs from the end because a province that breaks away leaves the live list, and the entries
    // still to be visited keep their places. With capital, A, B, C and only B sharing the culture,
    // C is tried first, then A.
    for (size_t i = provinces.size(); i-- > 0;)
    {
        // Guards against a break-away that shortened the list by more than one entry.
        if (i >= provinces.size())
            continue;
        Province* province = provinces[i];
        if (province == nullptr || province->IsCapital() || owner->SharesProvinceCulture(province))
            continue;
        Nation* created = registry->CreateNationFromProvince(province, owner, owner, nullptr, false, false, true, true);
        // A refused creation skips only this province; the walk goes on with the next.
        if (created == nullptr)
            continue;
        // The new nation starts with 1 in these three modules; one that is not an integer module
        // is passed over.
        for (NationModule* component :
             {created->GetKind13Module(), created->GetKind14Module(), created->GetKind15Module()})
            if (IntValueModule* values = IntValueModule::Of(component))
                values->SetValue(1);
    }
}

// ---- Events, map and notifications ----

void NationScriptModule::TriggerRandomEventOfTwo(const ActionParameter& parameter)
{
    // The draw gives 0 or 1: 1 picks the second text, 0 the key. It is made before the test for
    // empty text, so an empty choice triggers nothing but still uses one draw.
    scriptrt::String* choice = VantoEngine::Random::Range(0, 2) == 1 ? parameter.GetSecondText() : parameter.GetKey();
    if (ScriptActionIsEmpty(choice))
        return;
    TriggerEventFor(choice, GetDefinitionName(), parameter.intAmount);
}

// Starts the event by key alone, after the given amount, without naming a nation as the trigger
// actions do.
void NationScriptModule::StartEventAfter(const ActionParameter& parameter)
{
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->StartEventByKey(parameter.GetKey(), parameter.intAmount, true);
}

void NationScriptModule::TriggerEventForNamed(const ActionParameter& parameter)
{
    // The second text is the event and the key is the nation. If the second text is empty,
    // TriggerEventFor uses the key as the event instead.
    TriggerEventFor(parameter.GetSecondText(), parameter.GetKey(), parameter.intAmount);
}

void NationScriptModule::SelectMapAnchor(int32_t anchor)
{
    if (MapExtent* extent = MapExtent::GetInstance())
        extent->SelectLayout(anchor);
}

void NationScriptModule::PostNotification(scriptrt::String* key)
{
    if (NotificationManager* notifications = GetSessionNotifications())
        notifications->PostFromTemplate(ActionParameter::Trimmed(key));
}

void NationScriptModule::DismissNotification(scriptrt::String* key)
{
    // Trimmed in the same way as in PostNotification, so that both actions arrive at the same
    // template key.
    if (NotificationManager* notifications = GetSessionNotifications())
        notifications->DismissTemplate(ActionParameter::Trimmed(key));
}

void NationScriptModule::StartContest(scriptrt::String* contestId, bool showPanel)
{
    GameSession* session = GameSession::GetCurrent();
    ContestRegistry* contests = session != nullptr ? session->GetContestRegistry() : nullptr;
    // The result is dropped on purpose: a contest that does not start is not reported here.
    if (VantoEngine::IsAlive(contests))
        (void)contests->StartContest(ActionParameter::Trimmed(contestId), showPanel);
}

void NationScriptModule::StartProgram(scriptrt::String* programKey)
{
    ProgramStateModule::StartByName(ActionParameter::Trimmed(programKey));
}

void NationScriptModule::RunRuleListStep(bool withPlayer)
{
    if (withPlayer)
        ResolutionManager::RestartTermWithPlayer();
    else
        ResolutionManager::RestartTerm();
}

// ---- The nation itself ----

void NationScriptModule::RecordPact(const ActionParameter& parameter)
{
    // The pact is made between the player's nation and the named one; this module's owner takes no
    // part.
    Nation* named = FindNationNamed(parameter.keyText);
    ItemRegistry* items = GetSessionItemRegistry();
    ItemRegistryEntry* entry = items != nullptr ? items->FindByKind(30) : nullptr;
    // The two errors are tested separately and neither returns at once, so a call that lacks both
    // the nation and the item entry logs both before the common exit below.
    if (named == nullptr)
        GameLog::Error(
            JoinedText({Keys::kScriptPactNoNationError, QuotedText(scriptrt::StringToUTF8(parameter.keyText))}));
    if (entry == nullptr)
        GameLog::Error(Keys::kScriptPactNoEntryError);
    WarManager* wars = GetSessionWarManager();
    AgreementRegistry* agreements = wars != nullptr ? wars->GetAgreements() : nullptr;
    Nation* player = GetSessionPlayerNation();
    // Looks for the same pair and the same agreement kind, 1, that would be made below. A pact
    // already in force is therefore left with its present term rather than renewed.
    if (named == nullptr || entry == nullptr || agreements == nullptr || agreements->Find(player, named, 1) != nullptr)
        return;
    agreements->MakeOrRenew(player, named, 1, entry->GetDuration(), true);
}

// Changes the score of the player's bloc, not of the owner's. A negative amount lowers it, and
// without a bloc nothing happens.
void NationScriptModule::RaiseBlocScore(const ActionParameter& parameter)
{
    Nation* player = GetSessionPlayerNation();
    if (Bloc* bloc = player != nullptr ? player->GetBloc() : nullptr)
        bloc->SetScore(bloc->GetScore() + parameter.floatAmount);
}

// Reads red, green and blue from one text and sets the nation's colour, either completely or not
// at all.
void NationScriptModule::SetColour(scriptrt::String* text)
{
    NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    const std::u16string_view whole = TextView(text);
    // At most three parts: the third holds the rest of the text, separators and all.
    std::u16string_view parts[3];
    size_t count = 0;
    size_t start = 0;
    // Cuts at the first two separators only. A fourth number is thus not dropped but stays in the
    // third part, where the number test gets to see it.
    while (count < 2)
    {
        const size_t end = whole.find(Keys::kScriptColourSeparator, start);
        if (end == std::u16string_view::npos)
            break;
        parts[count++] = whole.substr(start, end - start);
        // Stepping by one relies on a separator of a single character.
        start = end + 1;
    }
    parts[count++] = whole.substr(start);
    // Text with fewer than three parts returns without a message; only a part that is not a number
    // is logged.
    if (definition == nullptr || count < 3)
        return;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    // The parts go into local variables first, so a bad blue does not leave the colour with a new
    // red and green.
    if (!ScriptActionParseFloat(parts[0], red) || !ScriptActionParseFloat(parts[1], green) ||
        !ScriptActionParseFloat(parts[2], blue))
    {
        GameLog::Error(JoinedText({Keys::kScriptColourFormatError, QuotedText(scriptrt::StringToUTF8(text))}));
        return;
    }
    // The numbers are stored as read, with no clamping to a range; alpha is fixed at 1.
    definition->colour = VantoEngine::Color{red, green, blue, 1.0f};
}

void NationScriptModule::SwitchSetup(scriptrt::String* key)
{
    NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    const GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    scriptrt::String* trimmed = ActionParameter::Trimmed(key);
    VantoEngine::Object* setup =
        scenario != nullptr && trimmed != nullptr ? scenario->FindKeyedValue(trimmed) : nullptr;
    // The setup must be found in the current scenario before anything changes, so an unknown key
    // keeps the present setup.
    if (definition == nullptr || setup == nullptr)
        return;
    // The definition's reference and the nation's key name the same setup and are changed
    // together.
    definition->setupReference = setup;
    owner->SetSetupKey(trimmed);
}

// Gives the nation a new name that also serves as its definition's key, so the registry has to
// follow.
void NationScriptModule::Rename(scriptrt::String* name)
{
    NationDefinition* definition = owner != nullptr ? owner->GetDefinition() : nullptr;
    WorldRegistry* registry = GetSessionWorldRegistry();
    // The registry is asked first, while the definition still has its old key: the move needs both
    // old and new. If it refuses, the function returns with key and display name unchanged.
    if (definition == nullptr || registry == nullptr || ScriptActionIsEmpty(name) ||
        !registry->MoveDefinitionKey(definition->key, name))
        return;
    definition->ChangeKey(name);
    definition->SetDisplayName(name);
    definition->RefreshDisplayName();
    // Comes last, so that the bloc's name is refreshed with the nation's new name already in
    // place.
    if (Bloc* bloc = owner->GetBloc())
        bloc->RefreshName();
}

void NationScriptModule::ReinforceRebels(float factor)
{
    // A missing owner or army module makes this a no-op.
    if (ArmyModule* army = owner != nullptr ? ArmyModule::Of(owner->GetKind24Module()) : nullptr)
        army->ArmRebelNation(factor);
}

void NationScriptModule::AddToCounter(const ActionParameter& parameter)
{
    if (owner != nullptr)
        owner->AddToCounter(parameter.GetKey(), parameter.intAmount);
}

// Multiplies a province's economic value by the amount, or divides it when the flag is set.
void NationScriptModule::ScaleProvinceEconomy(const ActionParameter& parameter)
{
    Province* province = ScriptActionProvinceAmongNations(parameter.GetKey());
    if (province == nullptr)
        return;
    // The flag divides by the negated amount instead of multiplying; a divisor of 0 changes nothing, and
    // neither does an amount that is not a finite number (the clamp would take NaN as the minimum).
    const float amount = parameter.floatAmount;
    if (!std::isfinite(amount))
    {
        GameLog::Error(
            JoinedText({Keys::kScriptScaleNotANumberError, QuotedText(scriptrt::StringToUTF8(parameter.GetKey()))}));
        return;
    }
    // Zero is refused only as a divisor; without the flag an amount of 0 is valid and brings the
    // value to 0.
    if (parameter.ignore && amount == 0.0f)
        return;
    // From a value of 100, an amount of 0.5 without the flag gives 50. With the flag, an amount of
    // -4 divides by 4 and gives 25.
    const float value =
        parameter.ignore ? province->GetEconomicValue() / -amount : province->GetEconomicValue() * amount;
    province->SetEconomicValue(value);
}

// The second text finds the campaign and the key says who joins; the flag picks the side. An
// unknown campaign is ignored.
void NationScriptModule::AddToWarSide(const ActionParameter& parameter, bool side)
{
    const GameSession* session = GameSession::GetCurrent();
    if (ProvinceCampaign* record = session != nullptr ? session->FindCampaign(parameter.GetSecondText()) : nullptr)
        record->AddToWarSide(parameter.GetKey(), side);
}

void NationScriptModule::QueueDatedMessage(scriptrt::String* key, bool openWindow)
{
    // Scenario data may queue the same message every month: one warning for each key and form is enough.
    scriptrt::String* trimmed = ActionParameter::Trimmed(key);
    const std::string text = trimmed != nullptr ? scriptrt::StringToUTF8(trimmed) : std::string();
    // The leading digit keeps the two forms apart: the key "abc" is marked "1abc" with a window
    // and "0abc" without, so each form gets its own warning. Spaces around the key make no
    // difference, as it was trimmed before.
    scriptrt::String* mark = scriptrt::StringNew(((openWindow ? "1" : "0") + text).c_str());
    for (const scriptrt::String* reported : reportedMessages)
        if (scriptrt::StringEquals(reported, mark))
            return;
    // Remembered before the warning is written; later calls with the same key and form return in
    // the loop above.
    reportedMessages.push_back(mark);
    GameLog::Warning(JoinedText(
        {Keys::kScriptDatedMessageFallback, QuotedText(text), openWindow ? Keys::kScriptDatedMessageWindowMark : ""}));
}
} // namespace Game
