/*
 * Raises rebellions in unhappy provinces, arms the rebels, and settles the war that follows.
 * CheckNation() leads through a random draw per province to StartRebellion(), which creates the
 * rebel nation, gives it the province, equips it and opens a war, whose start is then confirmed by
 * popup, by a waiting list or at once. The Settle methods take that same War, tell its two sides
 * apart by the rebel flag, and turn the event templates loaded in Start() into outcome events. The
 * owner's link to its rebel nation ties both halves together: while it is set no further rising
 * begins, and ReleaseRebel() clears up through it.
 */
#include "Game/Diplomacy/Rebellions/RebellionManager.h"

#include <cmath>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/GameAnalytics.h"
#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/EventTargetSelector.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionRules.h"
#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationSetupRecord.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps that wait for their classes, in one place:
//   StartRebellion 5: the database's default texture (its settings record holds none); 14: the
//     rebellion sound (float settings).
//   Settlements: the war panel's update (screens).

namespace Game
{
namespace
{
// Set by Awake() and used by GetCurrent() only when there is no session. Nothing here resets it,
// which is why it is tested for being alive before it is handed out.
RebellionManager* s_CurrentRebellionManager = nullptr;

// The category goes both to the notice's constructor and to InitWithPopup(); the popup style is
// shared by the player's confirmation and the computer nations' notice.
constexpr int32_t kRebellionNotificationCategory = 5;
constexpr int32_t kRebellionPopupStyle = 1;

// A nation can still be alive as an object after it was removed from play, so both tests are
// needed before its state is changed.
bool RebellionLive(const Nation* nation)
{
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}

// Null becomes an empty string, so callers can join texts without testing each one.
std::string RebellionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// Falls back from the display name to the province key, and to an empty string when there is no
// province or no info, so a missing translation still names the place.
scriptrt::String* RebellionProvinceName(const Province* province)
{
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    if (info == nullptr)
        return scriptrt::StringNew("");
    return info->displayName != nullptr ? info->displayName : info->key;
}

// "{0}" in the text becomes the argument.
scriptrt::String* RebellionFormat(const scriptrt::String* text, const scriptrt::String* argument)
{
    // A null argument fills the slot with nothing. The result is a new string; the text passed in
    // keeps its "{0}" and can be filled again.
    return scriptrt::StringNew(FillEveryTextSlot(RebellionUtf8(text), "{0}", RebellionUtf8(argument)).c_str());
}

// The rebels may stand on either side of the war, so the side is found by the rebel flag and not
// by position. With a rebel attacker the owner is the defender; otherwise it is the attacker,
// which may be null.
Nation* RebellionOwnerSide(const War& war)
{
    Nation* attacker = war.GetAttacker();
    return attacker != nullptr && attacker->IsRebel() ? war.GetDefender() : attacker;
}

// The counterpart of RebellionOwnerSide(). When the attacker is not flagged as a rebel, the
// defender is taken for the rebels without testing its own flag.
Nation* RebellionRebelSide(const War& war)
{
    Nation* attacker = war.GetAttacker();
    return attacker != nullptr && attacker->IsRebel() ? attacker : war.GetDefender();
}
} // namespace

const char* const RebellionManager::kMessageKey = Keys::kRebellionMessageKey;
const char* const RebellionManager::kMessageKeyFlagged = Keys::kRebellionMessageFlaggedKey;
const char* const RebellionManager::kComputerMessageKey = Keys::kRebellionComputerMessageKey;

// Allocates through the script runtime, not with plain new, because the entry is a managed object
// whose class is registered at the end of the code.
ItemAmountEntry* ItemAmountEntry::New(scriptrt::String* key, int32_t amount)
{
    ItemAmountEntry* entry = static_cast<ItemAmountEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    entry->amount = amount;
    return entry;
}

// Creates only what is still null, so lists and rules that were already filled in keep their
// content. The last manager to awake becomes the fallback for GetCurrent().
void RebellionManager::Awake()
{
    if (rebelTermKeys == nullptr)
        rebelTermKeys = scriptrt::List<scriptrt::String*>::New();
    if (actionRules == nullptr)
        actionRules = RebellionActionRules::New();
    if (rebelUnitKeys == nullptr)
        rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
    if (rebelUnitWeights == nullptr)
        rebelUnitWeights = scriptrt::List<int32_t>::New();
    s_CurrentRebellionManager = this;
}

// Loads the template texts on each call, but builds the unit entries just once. A key without a
// matching weight gets amount 0: three keys with two weights give a third entry of 0.
// EquipRebels() is stricter, reads the two raw lists and refuses such a mismatch.
void RebellionManager::Start()
{
    for (RebellionEventTemplate* eventTemplate : {crushedElsewhereTemplate, crushedTemplate, rebelsWonElsewhereTemplate,
                                                  rebelsWonTemplate, reinforcedRebelsWonTemplate})
        if (eventTemplate != nullptr)
            eventTemplate->LoadTexts();
    if (rebelUnitEntries != nullptr)
        return;
    rebelUnitEntries = scriptrt::List<ItemAmountEntry*>::New();
    const int32_t weights = rebelUnitWeights != nullptr ? rebelUnitWeights->Count() : 0;
    for (int32_t i = 0; rebelUnitKeys != nullptr && i < rebelUnitKeys->Count(); ++i)
        rebelUnitEntries->Add(ItemAmountEntry::New((*rebelUnitKeys)[i], i < weights ? (*rebelUnitWeights)[i] : 0));
}

// An existing session decides alone: if its manager is gone the answer is null, and the static
// fallback is not tried. A manager left from elsewhere therefore can't act on the current session.
RebellionManager* RebellionManager::GetCurrent()
{
    if (const GameSession* session = GameSession::GetCurrent())
        return VantoEngine::IsAlive(session->GetRebellions()) ? session->GetRebellions() : nullptr;
    return VantoEngine::IsAlive(s_CurrentRebellionManager) ? s_CurrentRebellionManager : nullptr;
}

// A registry bound to this manager takes precedence over the session's. The result can be null,
// and callers test for it.
WorldRegistry* RebellionManager::GetWorldRegistry() const
{
    if (boundRegistry != nullptr)
        return boundRegistry;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// ---- Rising ----

void RebellionManager::CheckNation(Nation* nation)
{
    // One rebellion inside a bloc blocks new ones for all its members, so the whole member list is
    // searched before any province is drawn.
    if (!RebellionLive(nation))
        return;
    for (const Nation* member : nation->GetBlocMemberList())
        if (member != nullptr && member->GetRebelNation() != nullptr)
            return;
    CheckProvinces(nation);
}

// Tests the nation's own link again, so the rule of one rebellion per owner holds without
// CheckNation() too. The loop ends at the first successful draw, so one call starts at most one
// rebellion, and provinces early in the list are drawn first.
void RebellionManager::CheckProvinces(Nation* nation)
{
    if (nation->GetRebelNation() != nullptr)
        return;
    // A copy: a rising changes the nation's lists.
    const GameList<Province*> provinces = nation->GetProvinces();
    for (Province* province : provinces)
        if (province != nullptr && TryStartRebellion(nation, province))
            return;
}

// The chance grows in proportion to unhappiness. With unhappiness 0.8 and a factor of 0.1 the
// limit is 0.08, so about 8 draws in 100 succeed; a product of 1 or more always succeeds.
bool RebellionManager::IsRebellionDraw(float unhappiness, float draw) const
{
    return draw <= unhappiness * unhappinessFactor;
}

// The threshold is tested before the draw, so a calm province uses up no random number. A value
// exactly at the threshold is drawn. True means the draw succeeded; StartRebellion() reports
// nothing back.
bool RebellionManager::TryStartRebellion(Nation* nation, Province* province)
{
    const float unhappiness = province->GetUnhappiness();
    if (unhappiness < unhappinessThreshold)
        return false;
    if (!IsRebellionDraw(unhappiness, VantoEngine::Random::Range(0.0f, 1.0f)))
        return false;
    StartRebellion(nation, province);
    return true;
}

// The order of the steps matters: links, flags and definition are in place before the province
// changes hands, and the army exists before the war is made. The early returns up to the creation
// of the rebel nation leave the owner unchanged.
void RebellionManager::StartRebellion(Nation* owner, Province* province)
{
    WorldRegistry* registry = GetWorldRegistry();
    if (!RebellionLive(owner) || province == nullptr || province->GetInfo() == nullptr || registry == nullptr)
        return;
    ProvinceInfo& info = *province->GetInfo();
    // 1.-2.
    const std::string name = std::string(Keys::kRebellionNamePrefix) + RebellionUtf8(RebellionProvinceName(province));
    Nation* rebel = registry->AddRebelNation(info.key);
    if (rebel == nullptr)
        return;
    // The name has to be set before the nation object is spawned from rebelEntry below, since that
    // step reads it back from the game object.
    rebel->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    // 3. The player's separatism starts again from the first level.
    if (owner->IsPlayer())
        if (GameSession* current = GameSession::GetCurrent(); current != nullptr)
            if (SeparatismManager* separatism = current->GetProvinceManager(); VantoEngine::IsAlive(separatism))
                separatism->ResetAllRecords();
    // 4.
    owner->SetRebelNation(rebel);
    // The rebel flag is what the side helpers and ReleaseRebel() go by, so it must be set before
    // the war exists. The spawned flag is tested later by SettleReinforcedRebelsWon().
    rebel->SetIsRebel(true);
    rebel->SetIsSpawned(true);
    rebel->SetParentNation(owner);
    // 5.
    NationDefinition& definition = *rebel->GetDefinition();
    // The name kind and keys are filled in before RefreshDisplayName(), so the refresh works on
    // the province's identity. The flag is taken over from the owner.
    definition.nameKind = NationDefinition::kNameOfProvince;
    definition.key = info.key;
    definition.originKey = info.key;
    if (const NationDefinition* ownerDefinition = owner->GetDefinition())
        definition.flagSprite = ownerDefinition->flagSprite;
    definition.RefreshDisplayName();
    // 6.
    rebel->AddProvince(province);
    // 7.
    if (GameSession* current = GameSession::GetCurrent(); current != nullptr)
        if (NationObjectManager* objects = current->GetNationObjectManager(); VantoEngine::IsAlive(objects))
            objects->SpawnFromEntry(rebel->get_gameObject()->get_name(), objects->rebelEntry, true, rebel);
    rebel->CreateDefaultController();
    // 8.
    EquipRebels(rebel, owner);
    // 9.-10.
    GameSession* session = GameSession::GetCurrent();
    WarManager* wars = session != nullptr ? session->GetWarManager() : WarManager::Current();
    War* war = VantoEngine::IsAlive(wars) ? wars->StartWar(owner, rebel, false, false) : nullptr;
    if (war == nullptr)
        return;
    // Marked before Begin(), so whatever runs during the start already sees a rebellion war.
    war->SetRebellionWar(true);
    // 11.-13.
    scriptrt::String* title = TextTable::LookUp(Keys::kRebellionTitleKey);
    scriptrt::String* message = TextTable::LookUp(info.markerFlag ? kMessageKeyFlagged : kMessageKey);
    war->Begin();
    // The same context serves all three paths: the player's popup, the waiting list, and the
    // immediate confirmation followed by a notice.
    RebellionStartContext* context = MakeStartContext(war);
    if (war->IsPlayerInvolved())
    {
        // Without a popup window the confirmation waits for the day driver's answer, as it would for
        // the player's.
        if (WarManager::Screens.showRebellionConfirmation == nullptr)
        {
            const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
            // Without a living clock the entry is dated day 0, so the first answer for day 1 or
            // later confirms it.
            waitingConfirmations.push_back(
                {context, VantoEngine::IsAlive(const_cast<GameClock*>(clock)) ? clock->GetDay() : 0});
            return;
        }
        const std::string body = RebellionUtf8(message) + " " + RebellionUtf8(RebellionProvinceName(province));
        WarManager::Screens.showRebellionConfirmation(context, title, scriptrt::StringNew(body.c_str()),
                                                      kRebellionPopupStyle);
        return;
    }
    // A war between computer nations waits for nobody: it is confirmed first, and the notice only
    // reports it. Without a notification manager the war still goes ahead.
    context->Confirm();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(notifications))
        return;
    const std::string body = RebellionUtf8(message) + " " + RebellionUtf8(NationName(owner)) + " " +
                             RebellionUtf8(TextTable::LookUp(kComputerMessageKey));
    PopupMessage* popup =
        PopupMessage::New(title, scriptrt::StringNew(body.c_str()), context, kRebellionPopupStyle, nullptr);
    Notification* notice =
        Notification::New(kNotificationAlert, kRebellionNotificationCategory, Notification::kPopupTypeId);
    notice->InitWithPopup(popup, kRebellionNotificationCategory, notifications->GetDefaultTimeLeft());
    notifications->Post(notice);
}

// Looks up the configured term keys in the war's own manager, keeping their order. Unknown keys
// are skipped, and without a war or manager the context simply gets no terms.
RebellionStartContext* RebellionManager::MakeStartContext(War* war)
{
    GameList<PeaceTerm*> terms;
    WarManager* wars = war != nullptr ? war->GetManager() : nullptr;
    for (int32_t i = 0; wars != nullptr && rebelTermKeys != nullptr && i < rebelTermKeys->Count(); ++i)
        if (PeaceTerm* term = wars->FindPeaceTerm((*rebelTermKeys)[i]))
            terms.push_back(term);
    return RebellionStartContext::New(war, terms, this);
}

// Confirms entries from earlier days and keeps the rest. An entry queued on day 12 is put back by
// a call for day 12 and confirmed by one for day 13.
void RebellionManager::AnswerWaitingConfirmations(int32_t today)
{
    // A copy: a confirmation starts a front, whose listeners may start another rebellion.
    const GameList<WaitingConfirmation> waiting = waitingConfirmations;
    // Cleared before the loop, not after it, so that entries queued by a confirmation are kept for
    // a later call.
    waitingConfirmations.clear();
    for (const WaitingConfirmation& entry : waiting)
    {
        if (today > entry.day)
            entry.context->Confirm();
        else
            waitingConfirmations.push_back(entry);
    }
}

bool RebellionManager::FocusWarAttacker(const War* war) const
{
    return WarManager::FocusAttackerCapital(war);
}

// Gives the rebels a share of the owner's forces, sized by average unhappiness and split by unit
// weight. Any unusable input ends in rebels without an army, but the rebellion itself goes on. The
// capacity limit is lifted first, before stock is added.
void RebellionManager::EquipRebels(Nation* rebel, Nation* owner)
{
    if (!RebellionLive(rebel))
        return;
    NationModuleHost* rebelHost = rebel->GetModuleHost();
    // 1. Nations made in a rebellion hold their units beyond any capacity.
    if (rebelHost != nullptr && rebelHost->GetMainState() != nullptr)
        rebelHost->GetMainState()->ignoreCapacity = true;
    // 2.
    const int32_t count = rebelUnitKeys != nullptr ? rebelUnitKeys->Count() : 0;
    if (count == 0 || rebelUnitWeights == nullptr || rebelUnitWeights->Count() != count)
    {
        GameLog::Warning("rebellion: the rebel unit keys and weights are empty or differ in number; the rebels "
                         "get no army");
        return;
    }
    // 3. Missing kinds still count in the total; a kind listed twice makes the table unusable.
    const WorldRegistry* registry = GetWorldRegistry();
    const WorldIndex* index = registry != nullptr ? registry->GetWorldIndex() : nullptr;
    OrderedMap<UnitType*, int32_t> weights;
    // Summed in 64 bits, so that large weights can't overflow the total.
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        UnitType* kind = index != nullptr ? index->Find((*rebelUnitKeys)[i]) : nullptr;
        const int32_t weight = (*rebelUnitWeights)[i];
        // Added before the kind is tested. With weights 3 and 1 and the second kind unknown, the
        // total stays 4: the first kind gets three quarters and the last quarter is given to
        // nobody.
        total += weight;
        if (kind == nullptr)
            continue;
        if (weights.Contains(kind))
        {
            GameLog::Error("rebellion: the unit \"" + RebellionUtf8((*rebelUnitKeys)[i]) +
                           "\" is listed twice in the rebel weights; the rebels get no army");
            return;
        }
        weights.Set(kind, weight);
    }
    // 4. Each share divides by the total: a total of 0 or below (negative weights) gives no army.
    if (!RebellionLive(owner) || rebelHost == nullptr || total <= 0)
        return;
    if (ProvinceAggregateModule* aggregate = ProvinceAggregateModule::Of(owner->GetKind20Module()))
        aggregate->ComputeProvinceStats();
    // The plain mean over the owner's list: provinces at 0.2 and 0.6 give 0.4. A null entry adds 0
    // but still counts in the divisor, and an empty list gives 0 instead of a division by zero.
    float sum = 0.0f;
    for (const Province* province : owner->GetProvinces())
        sum += province != nullptr ? province->GetUnhappiness() : 0.0f;
    const size_t provinces = owner->GetProvinces().size();
    const float average = provinces > 0 ? sum / static_cast<float>(provinces) : 0.0f;
    const float factor = CurveValueOrZero(rebelsCurve, VantoEngine::Mathf::Clamp01(average));
    const NationModuleHost* ownerHost = owner->GetModuleHost();
    MainStateModule* ownerMain = ownerHost != nullptr ? ownerHost->GetMainState() : nullptr;
    // Without a main state the forces are 0, and then no kind gets any units.
    const float forces = ownerMain != nullptr ? static_cast<float>(ownerMain->GetValue()) : 0.0f;
    // 5.
    for (const auto& [kind, weight] : weights)
    {
        const float share = static_cast<float>(weight) / static_cast<float>(total);
        // Rounding up gives each kind with a positive share at least one unit, so the sum can
        // exceed the exact figure. With factor 0.5, forces 10 and weights 3 and 1, the shares 3.75
        // and 1.25 become 4 and 2, six units instead of five. Zero or negative amounts are dropped
        // by the next test.
        const int32_t amount = VantoEngine::Mathf::CeilToInt(factor * share * forces);
        if (amount > 0)
            rebelHost->AddStock(kind, amount, true);
    }
}

// ---- Settling ----

void RebellionManager::GrantGrace(War* war)
{
    // The cooldown goes to the owner, not the rebels, and only if the owner still exists.
    if (Nation* side = RebellionOwnerSide(*war); RebellionLive(side))
        side->SetRebellionCooldown(graceDays);
}

// Chooses the template by who owns the first province on the rebels' list. If that is a nation
// other than the original owner, the event is addressed to it and the owner becomes a target;
// otherwise the plain template goes to the owner. With appendTarget the addressed nation is added
// too, so the displaced case adds owner, then holder, and the plain case only the owner.
ScenarioEventDefinition* RebellionManager::BuildSettlementEvent(War* war, RebellionEventTemplate* displaced,
                                                                RebellionEventTemplate* plain, bool appendTarget)
{
    Nation* owner = RebellionOwnerSide(*war);
    Nation* rebel = RebellionRebelSide(*war);
    Nation* holder = rebel != nullptr && !rebel->GetProvinces().empty() && rebel->GetProvinces()[0] != nullptr
                         ? rebel->GetProvinces()[0]->GetOwner()
                         : nullptr;
    const bool isDisplaced = holder != nullptr && holder != owner;
    ScenarioEventDefinition* event = BuildOutcomeEvent(isDisplaced ? displaced : plain);
    event->nation = isDisplaced ? holder : owner;
    if (isDisplaced)
        event->targets->Add(EventTarget::New(owner));
    if (appendTarget)
        event->targets->Add(EventTarget::New(isDisplaced ? holder : owner));
    return event;
}

// The event is recorded in outcomeEvents even when no event manager can present it. If the player
// is involved it is shown for an answer; otherwise option 0 is chosen for the owner, provided the
// event has a stage.
void RebellionManager::PresentOutcome(War* war, ScenarioEventDefinition* event)
{
    outcomeEvents.push_back(event);
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    Nation* owner = RebellionOwnerSide(*war);
    if (events == nullptr)
        return;
    if (war->IsPlayerInvolved())
        events->ShowEvent(event, owner);
    else if (event->GetStageCount() > 0)
        events->ChooseOption(event, 0, owner, true);
}

// The war is finished before its manager ends it. The Settle methods go on reading the war's sides
// and its player involvement afterwards, so those must outlast both calls.
void RebellionManager::FinishWar(War* war)
{
    war->Finish(true, true);
    if (WarManager* wars = war->GetManager(); VantoEngine::IsAlive(wars))
        wars->EndWar(war);
}

// The event is built after FinishWar(), so the template is chosen by who owns the province once
// the war is over. The achievement is checked only for wars that involve the player.
void RebellionManager::SettleCrushed(War* war)
{
    GrantGrace(war);
    if (AchievementManager* achievements = AchievementManager::GetInstance();
        achievements != nullptr && war->IsPlayerInvolved())
        achievements->CheckAchievement(achievements->warOutcomeCrushed);
    FinishWar(war);
    PresentOutcome(war, BuildSettlementEvent(war, crushedElsewhereTemplate, crushedTemplate, false));
}

// The provinces are released while the war still runs, and only then is it finished and the
// outcome built from what the rebels have left.
void RebellionManager::SettleRebelsWon(War* war)
{
    GrantGrace(war);
    ReleaseProvinces(RebellionRebelSide(*war));
    FinishWar(war);
    PresentOutcome(war, BuildSettlementEvent(war, rebelsWonElsewhereTemplate, rebelsWonTemplate, true));
}

// Unlike the other two settlements, this one neither sets the cooldown nor finishes the war. The
// event is addressed to the player's nation and shown even if the player took no part.
void RebellionManager::SettleReinforcedRebelsWon(War* war)
{
    ScenarioEventDefinition* event = BuildOutcomeEvent(reinforcedRebelsWonTemplate);
    Nation* owner = RebellionOwnerSide(*war);
    Nation* rebel = RebellionRebelSide(*war);
    if (RebellionLive(rebel) && rebel->IsSpawned())
        ReleaseProvinces(rebel);
    // The stage's actions are applied here directly, before the event is shown, and do not wait
    // for an option to be chosen.
    if (event->GetStageCount() > 0 && actionRules != nullptr)
        actionRules->Apply(owner, event->GetStage(0));
    scriptrt::String* ownerName =
        owner != nullptr && owner->GetDefinition() != nullptr ? owner->GetDefinition()->displayName : nullptr;
    // Only the event's copy of the text is replaced, so the template keeps its slot for the next
    // rebellion. An owner without a name leaves the slot empty.
    event->title = RebellionFormat(event->title, ownerName);
    event->body = RebellionFormat(event->body, ownerName);
    const GameSession* session = GameSession::GetCurrent();
    event->nation = session != nullptr ? session->GetPlayerNation() : nullptr;
    outcomeEvents.push_back(event);
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->ShowEvent(event, owner);
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->CheckAchievement(achievements->warOutcomeReinforced);
    GameAnalytics::SendWarEventB();
}

// Turns the nation's provinces into nations of their own through the registry. The capital stays,
// and so does a province whose living owner both contains its key and has its culture among its
// traits; meeting just one of the two is not enough.
void RebellionManager::ReleaseProvinces(Nation* nation)
{
    WorldRegistry* registry = GetWorldRegistry();
    if (!RebellionLive(nation) || registry == nullptr)
        return;
    // A copy: each release takes the province out of its owner's lists.
    const GameList<Province*> provinces = nation->GetProvinces();
    for (Province* province : provinces)
    {
        if (province == nullptr || province->IsCapital() || province->GetInfo() == nullptr)
            continue;
        Nation* owner = province->GetOwner();
        const NationDefinition* definition = RebellionLive(owner) ? owner->GetDefinition() : nullptr;
        if (definition != nullptr && definition->Contains(province->GetInfo()->key) &&
            definition->HasTraitKey(province->GetInfo()->cultureKey))
            continue;
        registry->CreateNationFromProvince(province, owner, owner, independenceSetup, false, false, true, true);
    }
}

// Does nothing for nations that aren't rebels or are already removed, so a repeated call is
// harmless once the removal is marked.
void RebellionManager::ReleaseRebel(Nation* rebel)
{
    if (rebel == nullptr || !rebel->IsRebel() || rebel->IsRemoved())
        return;
    WorldRegistry* registry = rebel->GetWorldRegistry();
    Nation* owner = rebel->GetParentNation();
    // A saved game keeps the owner's link, not the rebel's: the owner is found by its link then.
    if ((!Nation::IsAlive(owner) || owner->GetRebelNation() != rebel) && registry != nullptr)
        for (Nation* nation : registry->GetNations())
            if (Nation::IsAlive(nation) && nation->GetRebelNation() == rebel)
                owner = nation;
    // Tested again because the search may have found nobody. A linked owner releases the rebels
    // itself, so that its link goes with them; without one the registry removes them directly.
    if (Nation::IsAlive(owner) && owner->GetRebelNation() == rebel)
        owner->ReleaseRebelNation();
    else if (registry != nullptr)
        registry->RemoveRebelNation(rebel);
}

// Never returns null: without a template the event has no texts and no option added, but its
// target list exists, so callers can add to it untested. A template yields exactly one option.
ScenarioEventDefinition* RebellionManager::BuildOutcomeEvent(const RebellionEventTemplate* eventTemplate)
{
    ScenarioEventDefinition* event = ScenarioEventDefinition::New();
    if (event->targets == nullptr)
        event->targets = scriptrt::List<EventTarget*>::New();
    if (eventTemplate == nullptr)
        return event;
    event->title = eventTemplate->titleKey;
    event->body = eventTemplate->descriptionKey;
    event->image = eventTemplate->displayValue1;
    event->context = eventTemplate->displayValue2;
    EventStage* option = EventStage::New();
    option->stageTitle = eventTemplate->optionKey;
    option->stageValue3 = eventTemplate->optionFlag;
    // Each action is cloned, so events built from the same template don't share action objects
    // with it or with each other. Null entries are skipped.
    for (int32_t i = 0; eventTemplate->actions != nullptr && i < eventTemplate->actions->Count(); ++i)
        if (const NationActionDefinition* action = (*eventTemplate->actions)[i])
            option->actions->Add(action->Clone());
    event->AddStage(option);
    return event;
}

// Registers the managed class that ItemAmountEntry::New() allocates, with both fields under their
// script names.
SCRIPTRT_CLASS(ItemAmountEntry, "Game.dll", "Game", "ItemAmountEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ItemAmountEntry::key);
    c.AddField("amount", &ItemAmountEntry::amount);
}

// The strings are the names the script runtime knows the members by, so renaming a C++ member does
// not change them. Awake and Start are registered by name as well. Working state such as
// waitingConfirmations, outcomeEvents and rebelUnitEntries is not listed.
SCRIPTRT_CLASS(RebellionManager, "Game.dll", "Game", "RebellionManager", VantoEngine::NovaBehaviour)
{
    c.AddField("checkIntervalDays", &RebellionManager::checkIntervalDays);
    c.AddField("unhappinessThreshold", &RebellionManager::unhappinessThreshold);
    c.AddField("unhappinessFactor", &RebellionManager::unhappinessFactor);
    c.AddField("rebelsCurve", &RebellionManager::rebelsCurve);
    c.AddField("graceDays", &RebellionManager::graceDays);
    c.AddField("rebelTermKeys", &RebellionManager::rebelTermKeys);
    c.AddField("actionRules", &RebellionManager::actionRules);
    c.AddField("crushedElsewhereTemplate", &RebellionManager::crushedElsewhereTemplate);
    c.AddField("crushedTemplate", &RebellionManager::crushedTemplate);
    c.AddField("rebelsWonElsewhereTemplate", &RebellionManager::rebelsWonElsewhereTemplate);
    c.AddField("rebelsWonTemplate", &RebellionManager::rebelsWonTemplate);
    c.AddField("reinforcedRebelsWonTemplate", &RebellionManager::reinforcedRebelsWonTemplate);
    c.AddField("rebelUnitKeys", &RebellionManager::rebelUnitKeys);
    c.AddField("rebelUnitWeights", &RebellionManager::rebelUnitWeights);
    c.AddField("independenceSetup", &RebellionManager::independenceSetup);
    c.AddField("plainValue", &RebellionManager::plainValue);
    c.AddMethod<&RebellionManager::Awake>("Awake");
    c.AddMethod<&RebellionManager::Start>("Start");
}
} // namespace Game
