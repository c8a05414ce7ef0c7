/*
 * Offers the player a secession at intervals, lets unrest mark provinces while an accepted offer
 * runs, and moves marked provinces towards their loss or a war against a new rebel nation. Start
 * joins a time group of the clock, and OnTick then advances the chain by one step. Offers and
 * unrest are shown as events whose options lead back through static handlers to AcceptOffer,
 * DeclineOffer and TrackProvince. The tracked dictionary holds one record per marked province and
 * is shared by all phases. SaveTo and LoadFrom exchange save data, while WriteState and ReadState
 * stream a different selection of the same fields.
 */
#include "Game/Diplomacy/Wars/SecessionChain.h"

#include <algorithm>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/GameAnalytics.h"
#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The end message's picture and style.
constexpr int32_t kSecessionEndMessagePicture = 31;
constexpr int32_t kSecessionEndMessageStyle = 1;
constexpr float kSecessionAnnounceSeconds = 0.5f;

// Null becomes an empty text, so names and keys can be joined without a check at the call.
std::string SecessionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// The decimal places keep year, month and day apart, so comparing two values as integers compares
// the dates: 15 March 1936 gives 19360000 + 300 + 15 = 19360315, which is below 1 April's
// 19360401.
int32_t SecessionDateValue(int32_t year, int32_t month, int32_t day)
{
    return year * 10000 + month * 100 + day;
}

// The option handlers: the chain (and for the unrest event's option, the province) the option acts for.
class SecessionOptionHandler : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionOptionHandler)
public:
    static SecessionOptionHandler* New(SecessionChain* chain, Province* province)
    {
        auto* handler = static_cast<SecessionOptionHandler*>(scriptrt::ObjectNew(StaticClass()));
        handler->chain = chain;
        handler->province = province;
        return handler;
    }

    SecessionChain* chain = nullptr;
    // Null for the two options of the offer, which concern no province.
    Province* province = nullptr;
};

// The cast relies on the callbacks below being paired with a SecessionOptionHandler as target, as
// the event builders do. An event can outlast its chain, so a chain that is gone gives null and
// the answer then has no effect.
SecessionChain* SecessionHandlerChain(const EventStage* stage)
{
    auto* handler = static_cast<SecessionOptionHandler*>(stage->handlerTarget);
    return handler != nullptr && VantoEngine::IsAlive(handler->chain) ? handler->chain : nullptr;
}

void SecessionAccept(EventStage* stage, Nation*)
{
    if (SecessionChain* chain = SecessionHandlerChain(stage))
        chain->AcceptOffer();
}

void SecessionDecline(EventStage* stage, Nation*)
{
    if (SecessionChain* chain = SecessionHandlerChain(stage))
        chain->DeclineOffer();
}

void SecessionTrack(EventStage* stage, Nation*)
{
    // A chain was found, so the handler is not null and can be read again for its province.
    // Tracking from an answered event passes false as the war flag.
    if (SecessionChain* chain = SecessionHandlerChain(stage))
        chain->TrackProvince(static_cast<SecessionOptionHandler*>(stage->handlerTarget)->province, false);
}

// Null and the empty text alike: a saved key comes back as text.
std::string SecessionKeyText(const scriptrt::String* key)
{
    return key != nullptr ? scriptrt::StringToUTF8(const_cast<scriptrt::String*>(key)) : std::string();
}

// Text and key may both be null: an event without a template still needs an option that can be
// answered.
EventStage* SecessionOption(scriptrt::String* text, scriptrt::String* key, int32_t durationDays)
{
    EventStage* option = EventStage::New();
    option->stageTitle = text;
    option->stageTitleKey = key;
    option->stageValue2 = durationDays;
    return option;
}
} // namespace

void SecessionChain::Awake()
{
    // Lists are created just where none was set, so configured entries survive and later code
    // finds a list even on a chain without any.
    if (nationNames == nullptr)
        nationNames = scriptrt::List<scriptrt::String*>::New();
    if (startingItems == nullptr)
        startingItems = scriptrt::List<SecessionStartingItem*>::New();
    if (listedProvinces == nullptr)
        listedProvinces = scriptrt::List<scriptrt::String*>::New();
    // Texts left unset fall back to the shared defaults. The offer's title and the variant of the
    // province description get no default here; an empty variant makes BuildProvinceEvent use the
    // ordinary description.
    furtherText = TextKeyOr(furtherText, Keys::kSecessionFurtherText);
    offerDescriptionKey = TextKeyOr(offerDescriptionKey, Keys::kSecessionOfferDescriptionKey);
    endMessageKey = TextKeyOr(endMessageKey, Keys::kSecessionEndMessageKey);
    provinceDescriptionKey = TextKeyOr(provinceDescriptionKey, Keys::kSecessionProvinceDescriptionKey);
    provinceTitleKey = TextKeyOr(provinceTitleKey, Keys::kSecessionProvinceTitleKey);
    provinceOptionKey = TextKeyOr(provinceOptionKey, Keys::kSecessionProvinceOptionKey);
    provinceNotificationTextKey = TextKeyOr(provinceNotificationTextKey, Keys::kSecessionProvinceNoticeKey);
    confirmationKey = TextKeyOr(confirmationKey, Keys::kSecessionConfirmationKey);
    confirmationVariantKey = TextKeyOr(confirmationVariantKey, Keys::kSecessionConfirmationVariantKey);
}

void SecessionChain::OnDestroy()
{
    // Start joins the time group, so a chain that never started has nothing to leave. Session and
    // clock are checked because they may be gone before the chain when the game closes.
    GameSession* current = GameSession::GetCurrent();
    if (started && current != nullptr && VantoEngine::IsAlive(current->GetClock()))
        current->GetClock()->RemoveFromTimeGroup(this, kTimeGroup);
}

// Gives null without a session as well as for a nation no longer alive, so callers need just the
// one null test.
Nation* SecessionChain::GetPlayer() const
{
    const GameSession* current = GameSession::GetCurrent();
    Nation* player = current != nullptr ? current->GetPlayerNation() : nullptr;
    return Nation::IsAlive(player) ? player : nullptr;
}

// An empty name list means the chain is open to everyone and starts even without a living player.
// Otherwise the player's definition must carry one of the listed name keys; without a definition
// the loop finds nothing and the chain stays idle.
void SecessionChain::StartForPlayer(Nation* player)
{
    const NationDefinition* definition = Nation::IsAlive(player) ? player->GetDefinition() : nullptr;
    bool named = nationNames == nullptr || nationNames->Count() == 0;
    for (int32_t i = 0; !named && definition != nullptr && i < nationNames->Count(); ++i)
        named = scriptrt::StringEquals((*nationNames)[i], definition->nameKey);
    if (named)
        Start();
}

// Without a session and a living clock this returns before anything is set, so started stays false
// and OnDestroy does not try to leave the group.
void SecessionChain::Start()
{
    GameSession* current = GameSession::GetCurrent();
    if (current == nullptr || !VantoEngine::IsAlive(current->GetClock()))
        return;
    current->GetClock()->AddToTimeGroup(this, kTimeGroup);
    started = true;
    textTable = TextTable::GetInstance();
    // The templates must have their texts before an event is built from them, since the builders
    // copy the text pointers out of the template.
    for (SecessionEventTemplate* eventTemplate : {offerTemplate2, offerTemplate1, lostTemplate, suppressedTemplate})
        if (eventTemplate != nullptr)
            eventTemplate->LoadTexts(textTable);
    // Computed once here, so a start date changed after Start has no influence on
    // IsStartDateReached.
    startDateValue = SecessionDateValue(startYear, startMonth, startDay);
}

// The upper end of the range is exclusive, so the draw is one of 0 to 99: a chance of 0 never
// succeeds, 100 always does, and 25 succeeds for the 25 values 0 to 24.
bool SecessionChain::RollPercent(int32_t percent)
{
    return VantoEngine::Random::Range(0, 100) < percent;
}

// An entry in the state set's registry takes precedence over the set's plain level. A nation that
// is null, dead or without a state set counts as 0, which the threshold tests below then compare
// like a real level.
int32_t SecessionChain::GetLevelValue(const Nation* nation)
{
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    if (set == nullptr)
        return 0;
    const KeyedEntry* entry = set->GetRegistryEntry();
    return entry != nullptr ? entry->id : set->GetLevel();
}

// ---- Tick ----

void SecessionChain::OnTick()
{
    // A one-shot chain that has made its offer never goes back to the dormant step. It still has
    // to run while provinces are tracked, because their progress continues after the active phase;
    // with none left the tick ends here.
    if (oneShot && offeredOnce && !active)
    {
        if (tracked.Count() == 0)
            return;
    }
    else if (active)
    {
        ActiveStep();
    }
    else
    {
        DormantStep();
    }
    // Runs in the dormant phase too, and after the phase step, so a province tracked earlier
    // advances whether or not the chain is active.
    ProgressStep();
}

// A latch: once the date is reached the clock is no longer asked. The first success also changes
// the period counter, so calling this is not a mere question.
bool SecessionChain::IsStartDateReached()
{
    if (startReached)
        return true;
    const GameSession* current = GameSession::GetCurrent();
    const GameClock* clock = current != nullptr ? current->GetClock() : nullptr;
    if (clock == nullptr)
        return false;
    if (SecessionDateValue(clock->GetYear(), clock->GetMonth(), clock->GetDayOfMonth()) < startDateValue)
        return false;
    startReached = true;
    // Filling the counter lets DormantStep pass its interval test in the same tick, so the first
    // roll comes on the start date and not a whole interval later.
    periodCounter = offerInterval;
    return true;
}

// Without a living player the value compared is 0, so a threshold of 0 or below is met even then.
bool SecessionChain::MeetsLevelThreshold() const
{
    return GetLevelValue(GetPlayer()) >= levelThreshold;
}

// Counts ticks until the next roll. With an interval of 30 the counter climbs from 0 to 29 in 29
// ticks and the 30th rolls. It also climbs while an offer waits for its answer, so after a long
// wait and a refusal the next tick can roll at once.
void SecessionChain::DormantStep()
{
    if (!IsStartDateReached() || offerPending || periodCounter < offerInterval - 1)
    {
        ++periodCounter;
        return;
    }
    // Reset before the tests, so a level too low or a failed roll costs a whole further interval.
    periodCounter = 0;
    if (!MeetsLevelThreshold())
        return;
    if (!RollPercent(offerChance))
        return;
    // Both flags are set before the event is shown, so an answer given during ShowOffer clears
    // offerPending afterwards and is not overwritten.
    offeredOnce = true;
    offerPending = true;
    ShowOffer();
}

// Uses the same period counter as the dormant phase, now measured against activeDuration. With a
// duration of 10 and a counter at 0, nine ticks may raise unrest and the tenth ends the phase
// without trying.
void SecessionChain::ActiveStep()
{
    ++periodCounter;
    if (periodCounter < activeDuration)
    {
        TryProvinceEvent();
        return;
    }
    // Both counters return to 0 before SetActive tells the listeners, so they already see the
    // state from which the next dormant phase counts. The tracked provinces are kept and go on
    // progressing.
    periodCounter = 0;
    unrestCounter = 0;
    SetActive(false);
    ShowEndMessage();
}

// A game run without screens leaves the hook unset and gets no message. If no text table is alive,
// the key itself is shown in place of the text.
void SecessionChain::ShowEndMessage()
{
    if (WarManager::Screens.showMessage == nullptr)
        return;
    TextTable* table = VantoEngine::IsAlive(textTable) ? textTable : TextTable::GetInstance();
    scriptrt::String* title = TextTable::LookUp(Keys::kSecessionNoticeTitleKey);
    scriptrt::String* text = VantoEngine::IsAlive(table) ? table->Get(endMessageKey) : endMessageKey;
    WarManager::Screens.showMessage(title, text, kSecessionEndMessagePicture, kSecessionEndMessageStyle);
}

void SecessionChain::ProgressStep()
{
    // A copy from the last key to the first: a lost province leaves the dictionary.
    GameList<Province*> keys;
    for (const auto& [province, record] : tracked)
        keys.push_back(province);
    GameList<Province*> removed;
    for (size_t i = keys.size(); i-- > 0;)
    {
        // Looked up afresh by key, because handling a loss takes entries out of the dictionary and
        // shows an event while this loop runs. A key without a record is dropped as well.
        SecessionRecord** found = tracked.Find(keys[i]);
        SecessionRecord* record = found != nullptr ? *found : nullptr;
        if (record == nullptr)
        {
            removed.push_back(keys[i]);
            continue;
        }
        record->progress += progressStep;
        // The test is at least 100, so a step that does not divide 100 still ends: steps of 30
        // give 30, 60, 90 and 120, and the province is lost on the fourth. A decided record keeps
        // counting but is no longer lost by it.
        if (record->progress >= 100.0f && !record->decided)
        {
            OnProvinceLost(keys[i]);
            removed.push_back(keys[i]);
        }
    }
    for (Province* province : removed)
        tracked.Remove(province);
}

// ---- Offer ----

void SecessionChain::Show(ScenarioEventDefinition* event, Nation* nation)
{
    // Loading the texts replaces what the event holds with the texts of its keys. An event whose
    // body was filled in by hand must therefore go through Present instead.
    event->LoadTexts();
    Present(event, nation);
}

// The event is recorded in shownEvents even when there is no event manager to show it.
void SecessionChain::Present(ScenarioEventDefinition* event, Nation* nation)
{
    shownEvents.push_back(event);
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent())
        events->ShowEvent(event, nation);
}

// The order of the two options is a contract: ReattachOffer puts the accepting handler on stage 0
// and the declining one on stage 1, and IsOfferEvent recognises the offer by its having two stages
// and these two keys.
ScenarioEventDefinition* SecessionChain::BuildOfferEvent()
{
    ScenarioEventDefinition* event = ScenarioEventDefinition::New();
    event->titleKey = offerTitleKey;
    event->title = offerTitleKey;
    event->bodyKey = offerDescriptionKey;
    event->body = offerDescriptionKey;
    // The values beside the texts come from the accepting option's template.
    if (offerTemplate2 != nullptr)
    {
        event->extra = offerTemplate2->valueA;
        event->context = offerTemplate2->valueB;
    }
    event->oneShot = true;
    event->nation = GetPlayer();
    // Option 1 accepts (the answer a run without a player gives), option 2 declines.
    const auto option = [this](const SecessionEventTemplate* eventTemplate, EventStage::NationCallback handler)
    {
        // A missing template still yields an option, with neither text nor actions, so that the
        // stage count stays at two and the offer can be answered.
        EventStage* stage =
            eventTemplate != nullptr
                ? SecessionOption(eventTemplate->optionText, eventTemplate->optionKey, eventTemplate->durationDays)
                : SecessionOption(nullptr, nullptr, 0);
        // The actions are cloned, so the event owns its own and the template can serve the next
        // offer unchanged.
        for (int32_t i = 0;
             eventTemplate != nullptr && eventTemplate->actions != nullptr && i < eventTemplate->actions->Count(); ++i)
            if (const NationActionDefinition* action = (*eventTemplate->actions)[i])
                stage->actions->Add(action->Clone());
        stage->onNation = handler;
        stage->handlerTarget = SecessionOptionHandler::New(this, nullptr);
        return stage;
    };
    event->AddStage(option(offerTemplate2, &SecessionAccept));
    event->AddStage(option(offerTemplate1, &SecessionDecline));
    return event;
}

void SecessionChain::ShowOffer()
{
    Show(BuildOfferEvent(), GetPlayer());
}

// Keys are compared by their text and not by pointer, because an event read back from a save
// carries new string objects. The chain's other events have one stage and so never match.
bool SecessionChain::IsOfferEvent(const ScenarioEventDefinition* event) const
{
    return event != nullptr && event->GetStageCount() == 2 &&
           SecessionKeyText(event->titleKey) == SecessionKeyText(offerTitleKey) &&
           SecessionKeyText(event->bodyKey) == SecessionKeyText(offerDescriptionKey);
}

// Handlers are code pointers and objects of the running game, which restored events come back
// without; this gives the waiting offer its two answers again. It expects the events to be
// restored already, and does nothing unless the chain believes an offer is open.
void SecessionChain::ReattachOffer(ScenarioEventManager& events)
{
    if (!offerPending)
        return;
    GameList<ScenarioEventDefinition*> waiting;
    // The offer may be on show, queued or running, so all three places are gathered. Null entries
    // may enter the list, since IsOfferEvent rejects them.
    waiting.push_back(events.GetCurrentEvent());
    for (const PendingEventStart* start : events.GetStartQueue())
        waiting.push_back(start != nullptr ? start->definition : nullptr);
    for (const RunningEvent* running : events.GetRunningEvents())
        if (running != nullptr && !running->applied)
            waiting.push_back(running->definition);
    bool found = false;
    for (ScenarioEventDefinition* event : waiting)
    {
        // An event that already has a handler belongs to someone: it is left alone and does not
        // count as found.
        if (!IsOfferEvent(event) || event->GetStage(0)->onNation != nullptr)
            continue;
        for (int32_t i = 0; i < 2; ++i)
        {
            EventStage* stage = event->GetStage(i);
            stage->onNation = i == 0 ? &SecessionAccept : &SecessionDecline;
            stage->handlerTarget = SecessionOptionHandler::New(this, nullptr);
        }
        found = true;
    }
    // An offer no event carries any more can never be answered: the chain may offer again.
    if (!found)
        offerPending = false;
}

// SetActive comes first, so listeners to ActiveChanged still see the offer as pending during the
// call.
void SecessionChain::AcceptOffer()
{
    SetActive(true);
    offerPending = false;
}

void SecessionChain::DeclineOffer()
{
    offerPending = false;
}

// Raises the event even if the value is the same as before; LoadFrom relies on this to refresh
// listeners after a load.
void SecessionChain::SetActive(bool value)
{
    active = value;
    if (ActiveChanged.HasListeners())
        ActiveChanged.Raise(this);
}

// ---- Unrest and tracking ----

void SecessionChain::TryProvinceEvent()
{
    // Counted up before the comparison: with an interval of 5, four ticks return here and the
    // fifth resets the counter and rolls. A failed roll or an empty choice waits for the next full
    // interval.
    if (++unrestCounter < unrestInterval)
        return;
    unrestCounter = 0;
    if (!RollPercent(unrestChance))
        return;
    // Raising the event does not track the province yet. That happens when the event's option is
    // applied, so until then the province stays a candidate and may be picked again.
    if (Province* province = PickProvince())
        RaiseProvinceEvent(province);
}

// The conditions shared by all modes: not tracked already, not contested in a war and with an
// owner whose level is not above the maximum. A missing war manager just drops the second
// condition.
bool SecessionChain::IsCandidate(Province* province, const Nation* owner) const
{
    if (province == nullptr || tracked.Contains(province))
        return false;
    const GameSession* current = GameSession::GetCurrent();
    const WarManager* wars = current != nullptr ? current->GetWarManager() : nullptr;
    if (VantoEngine::IsAlive(const_cast<WarManager*>(wars)) && wars->IsProvinceContested(owner, province))
        return false;
    return static_cast<float>(GetLevelValue(owner)) <= static_cast<float>(maximumOwnerLevel);
}

// The mode decides where provinces are looked for: a fixed list of keys, the player's own, or
// those next to the player's. An unknown mode, or a missing player in the last two, gives an empty
// list, which PickProvince turns into no event.
GameList<Province*> SecessionChain::CollectCandidates() const
{
    GameList<Province*> candidates;
    Nation* player = GetPlayer();
    const GameSession* current = GameSession::GetCurrent();
    const WorldRegistry* registry = current != nullptr ? current->GetWorldRegistry() : nullptr;
    if (mode == kModeListed)
    {
        // This mode needs the registry but no player. Keys whose province has no owner are passed
        // over.
        for (int32_t i = 0; registry != nullptr && listedProvinces != nullptr && i < listedProvinces->Count(); ++i)
        {
            const scriptrt::String* provinceKey = (*listedProvinces)[i];
            const Nation* owner = registry->FindProvinceOwner(provinceKey);
            if (owner == nullptr)
                continue;
            Province* province = registry->FindProvinceAmongNations(provinceKey);
            if (IsCandidate(province, owner))
                candidates.push_back(province);
        }
    }
    else if (mode == kModeOwn && player != nullptr)
    {
        for (Province* province : player->GetProvinces())
            if (IsCandidate(province, player))
                candidates.push_back(province);
    }
    else if (mode == kModeBorder && player != nullptr)
    {
        for (ProvinceView* view : player->GetProvinceViews())
        {
            scriptrt::List<ProvinceView*>* neighbours = VantoEngine::IsAlive(view) ? view->GetNeighbours() : nullptr;
            for (int32_t i = 0; neighbours != nullptr && i < neighbours->Count(); ++i)
            {
                ProvinceView* neighbour = (*neighbours)[i];
                Province* province = VantoEngine::IsAlive(neighbour) ? neighbour->GetProvince() : nullptr;
                const Nation* owner = province != nullptr ? province->GetOwner() : nullptr;
                // An unowned neighbour is not the player's and goes on to IsCandidate with a null
                // owner, whose level counts as 0. A province that touches several of the player's
                // is listed once per border, which raises its odds in the draw.
                if (province == nullptr || owner == player)
                    continue;
                if (IsCandidate(province, owner))
                    candidates.push_back(province);
            }
        }
    }
    return candidates;
}

// Looks through the player's secession wars for one whose defender, the rebel nation, holds the
// province. With firstOnly just the defender's first province is compared. Defenders without
// provinces are skipped, which also keeps the access to element 0 valid.
bool SecessionChain::IsSecessionWarProvince(const Province* province, bool firstOnly) const
{
    Nation* player = GetPlayer();
    if (player == nullptr)
        return false;
    for (const War* war : player->GetWars())
    {
        const Nation* defender = war != nullptr && war->IsSecessionWar() ? war->GetDefender() : nullptr;
        if (defender == nullptr || defender->GetProvinces().empty())
            continue;
        if (firstOnly ? defender->GetProvinces()[0] == province
                      : std::find(defender->GetProvinces().begin(), defender->GetProvinces().end(), province) !=
                            defender->GetProvinces().end())
            return true;
    }
    return false;
}

Province* SecessionChain::PickProvince()
{
    GameList<Province*> candidates = CollectCandidates();
    Nation* player = GetPlayer();
    // Removes the first province of the rebels in running secession wars. Going from the back
    // keeps the remaining indices valid while elements are erased.
    if (player != nullptr && !player->GetWars().empty())
        for (size_t i = candidates.size(); i-- > 0;)
            if (candidates[i] == nullptr || IsSecessionWarProvince(candidates[i], true))
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    if (candidates.empty())
        return nullptr;
    // A single candidate is returned without a draw, so the random sequence moves just when there
    // is a real choice. Adding a draw here would shift every later random result.
    if (candidates.size() == 1)
        return candidates[0];
    return candidates[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
}

ScenarioEventDefinition* SecessionChain::BuildProvinceEvent(Province* province)
{
    ScenarioEventDefinition* event = ScenarioEventDefinition::New();
    event->titleKey = provinceTitleKey;
    event->title = provinceTitleKey;
    const ProvinceInfo* info = province->GetInfo();
    // The variant needs both the province's marker flag and a variant text; if either is missing
    // the ordinary description is used.
    scriptrt::String* descriptionKey =
        info != nullptr && info->markerFlag && !IsEmptyText(provinceDescriptionVariantKey)
            ? provinceDescriptionVariantKey
            : provinceDescriptionKey;
    TextTable* table = VantoEngine::IsAlive(textTable) ? textTable : TextTable::GetInstance();
    scriptrt::String* text = VantoEngine::IsAlive(table) ? table->Get(descriptionKey) : descriptionKey;
    // Fills every {0} with the province's display name, or with nothing if the province has no
    // info.
    const std::string description =
        FillEveryTextSlot(SecessionUtf8(text), "{0}", SecessionUtf8(info != nullptr ? info->displayName : nullptr));
    event->bodyKey = descriptionKey;
    event->extra = unrestEventValue;
    event->image = rebelEmblem;
    event->oneShot = true;
    event->nation = GetPlayer();
    // The single option carries the province in its handler, which is how the answer finds its way
    // back to TrackProvince.
    EventStage* option = SecessionOption(provinceOptionKey, provinceOptionKey, 0);
    option->onNation = &SecessionTrack;
    option->handlerTarget = SecessionOptionHandler::New(this, province);
    event->AddStage(option);
    // The body is the key's text filled with the province's name, which no text table holds as a key.
    event->LoadTexts();
    event->body = scriptrt::StringNew(description.c_str());
    return event;
}

void SecessionChain::RaiseProvinceEvent(Province* province)
{
    // Present and not Show, because loading the texts again would overwrite the body that was
    // filled with the name. The event goes to the province's owner, who in listed and border mode
    // may be another nation than the player.
    Present(BuildProvinceEvent(province), province->GetOwner());
}

// Answering two events for one province leads here twice, so a province already tracked is
// ignored, and so is one held by the rebels of a running secession war. The war flag stays in the
// record until StartSecessionWar passes it to the front.
void SecessionChain::TrackProvince(Province* province, bool warFlag)
{
    if (province == nullptr || tracked.Contains(province) || IsSecessionWarProvince(province, false))
        return;
    SecessionRecord* record = SecessionRecord::New(province, warFlag, this, key);
    tracked.Set(province, record);
    // Raised after the record is in the dictionary, so a listener that looks the province up finds
    // it.
    if (ProvinceTracked.HasListeners())
        ProvinceTracked.Raise(record);
}

// Builds the one-option notice used for a loss and a suppression. Without a template the event
// still gets an empty option, so it can be closed.
ScenarioEventDefinition* SecessionChain::BuildEventFromTemplate(const SecessionEventTemplate* eventTemplate)
{
    ScenarioEventDefinition* event = ScenarioEventDefinition::New();
    Nation* player = GetPlayer();
    event->oneShot = true;
    event->nation = player;
    if (eventTemplate == nullptr)
    {
        event->AddStage(SecessionOption(nullptr, nullptr, 0));
        return event;
    }
    event->title = eventTemplate->titleText;
    event->titleKey = eventTemplate->titleKey;
    event->body = eventTemplate->descriptionText;
    event->bodyKey = eventTemplate->descriptionKey;
    event->extra = eventTemplate->valueA;
    event->context = eventTemplate->valueB;
    event->image = eventTemplate->picture;
    EventStage* option =
        SecessionOption(eventTemplate->optionText, eventTemplate->optionKey, eventTemplate->durationDays);
    option->firstNation = player;
    // Clones again, since both notices can be shown many times from the same template.
    for (int32_t i = 0; eventTemplate->actions != nullptr && i < eventTemplate->actions->Count(); ++i)
        if (const NationActionDefinition* action = (*eventTemplate->actions)[i])
            option->actions->Add(action->Clone());
    event->AddStage(option);
    return event;
}

void SecessionChain::RemoveTracked(Province* province)
{
    tracked.Remove(province);
}

void SecessionChain::OnProvinceLost(Province* province)
{
    // The record goes first, so whatever reacts to the event already finds the province untracked.
    RemoveTracked(province);
    Show(BuildEventFromTemplate(lostTemplate), province != nullptr ? province->GetOwner() : nullptr);
}

// Ends the tracking and shows the notice like a loss, then tidies up after the war. The panel is
// hidden just if the chain's last war still has its front, the achievement is checked if this
// chain allows it, and the analytics event is sent in either case.
void SecessionChain::OnSecessionSuppressed(Province* province)
{
    RemoveTracked(province);
    Show(BuildEventFromTemplate(suppressedTemplate), province != nullptr ? province->GetOwner() : nullptr);
    if (secessionWar != nullptr && secessionWar->GetLink() != nullptr && WarManager::Screens.hideWarPanel != nullptr)
        WarManager::Screens.hideWarPanel();
    if (AchievementManager* achievements = AchievementManager::GetInstance();
        achievements != nullptr && achievementEnabled)
        achievements->CheckAchievement(achievements->secessionSuppressed);
    GameAnalytics::SendWarEventA();
}

// Turns a tracked province into a rebel nation and opens a war against it, with the acting nation
// as attacker. The record must name a province that has info, since its key names the rebels.
War* SecessionChain::StartSecessionWar(Nation* acting, SecessionRecord* record)
{
    GameSession* current = GameSession::GetCurrent();
    WorldRegistry* registry = current != nullptr ? current->GetWorldRegistry() : nullptr;
    Province* province = record != nullptr ? record->GetProvince() : nullptr;
    // Everything is checked before the registry is changed, so a null from here leaves the world
    // as it was. A registry also implies a session, which is why current is used without a test
    // further down.
    if (!Nation::IsAlive(acting) || province == nullptr || province->GetInfo() == nullptr || registry == nullptr)
        return nullptr;
    // 1.-2.
    const std::string name = std::string(Keys::kSecessionNamePrefix) + SecessionUtf8(acting->GetDisplayName());
    Nation* rebel = registry->AddRebelNation(province->GetInfo()->key);
    if (rebel == nullptr)
        return nullptr;
    // The object's name is set before SpawnFromEntry, which is given that name. It is separate
    // from the display name, which follows the province.
    rebel->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    rebel->SetIsRebel(true);
    NationDefinition& definition = *rebel->GetDefinition();
    // Kind and keys must be in place before RefreshDisplayName derives the name from them.
    definition.nameKind = NationDefinition::kNameAfterProvince;
    definition.key = province->GetInfo()->key;
    definition.originKey = province->GetInfo()->key;
    definition.RefreshDisplayName();
    // 3.-4.
    rebel->AddProvince(province);
    if (NationObjectManager* objects = current->GetNationObjectManager(); VantoEngine::IsAlive(objects))
        objects->SpawnFromEntry(rebel->get_gameObject()->get_name(), objects->rebelEntry, true, rebel);
    rebel->CreateDefaultController();
    // 5.
    GrantStartingItems(rebel);
    // 6.
    WarManager* wars = current->GetWarManager();
    War* war = VantoEngine::IsAlive(wars) ? wars->StartWar(acting, rebel, false, false) : nullptr;
    if (war == nullptr)
        return nullptr;
    secessionWar = war;
    // Mark, record and both sides are set before the front is created and started, so the first
    // code to run on the front sees a complete secession war. IsSecessionWarProvince also depends
    // on the mark.
    war->SetSecessionWar(true);
    war->SetSecessionRecord(record);
    war->AssignAttacker(acting);
    war->AssignDefender(rebel);
    war->CreateSecessionLink(record->warFlag)->Start();
    // 7.
    if (acting->IsPlayer() && WarManager::Screens.startWarMusic != nullptr)
        WarManager::Screens.startWarMusic();
    return war;
}

// Gives the new rebels random amounts of the configured items. A nation without a module host gets
// nothing; null items and keys the world index does not know are skipped.
void SecessionChain::GrantStartingItems(Nation* nation)
{
    NationModuleHost* host = Nation::IsAlive(nation) ? nation->GetModuleHost() : nullptr;
    if (host == nullptr)
        return;
    // Set before the stock is added, so it is already in force during AddStock. It is not taken
    // back here and so stays on for the rebel nation.
    if (host->GetMainState() != nullptr)
        host->GetMainState()->ignoreCapacity = true;
    const WorldRegistry* registry = nation->GetWorldRegistry();
    const WorldIndex* index = registry != nullptr ? registry->GetWorldIndex() : nullptr;
    for (int32_t i = 0; index != nullptr && startingItems != nullptr && i < startingItems->Count(); ++i)
    {
        const SecessionStartingItem* item = (*startingItems)[i];
        UnitType* type = item != nullptr ? index->Find(item->itemKey) : nullptr;
        if (type == nullptr)
            continue;
        const int32_t amount = VantoEngine::Random::Range(item->minimum, item->maximum);
        // A draw of 0 adds no stock entry at all.
        if (amount != 0)
            host->AddStock(type, amount, true);
    }
}

// Tells listeners again about provinces tracked before they subscribed. The records are copied
// first, since a listener may track or remove a province and would change the dictionary during
// the loop.
void SecessionChain::AnnounceTrackedProvinces()
{
    GameList<SecessionRecord*> records;
    for (const auto& [province, record] : tracked)
        records.push_back(record);
    for (SecessionRecord* record : records)
        ProvinceTracked.Raise(record);
}

// ---- Saving ----

void SecessionChain::SaveTo(SecessionSaveData& data) const
{
    data.key = key;
    data.active = active;
    data.unrestCounter = unrestCounter;
    data.periodCounter = periodCounter;
    data.offeredOnce = offeredOnce;
    data.offerPending = offerPending;
    data.records.clear();
    // The data receives pointers to the live records, not copies, so it must be written out before
    // the chain moves on if it is to show this moment.
    for (const auto& [province, record] : tracked)
        data.records.push_back(record);
}

// Takes over the saved records themselves and does not build new ones. The key is set first
// because the records below receive it as their chain key.
void SecessionChain::LoadFrom(const SecessionSaveData& data)
{
    key = data.key;
    SetActive(data.active);
    unrestCounter = data.unrestCounter;
    periodCounter = data.periodCounter;
    offeredOnce = data.offeredOnce;
    offerPending = data.offerPending;
    tracked.Clear();
    const GameSession* current = GameSession::GetCurrent();
    const WorldRegistry* registry = current != nullptr ? current->GetWorldRegistry() : nullptr;
    // The start-date latch is not saved: set again from the loaded date, without the reset of the count
    // that marks the first reach, which would throw the saved count away.
    const GameClock* clock = current != nullptr ? current->GetClock() : nullptr;
    // Uses the configured date fields and not startDateValue, which holds nothing useful until
    // Start has run.
    startReached =
        clock != nullptr && SecessionDateValue(clock->GetYear(), clock->GetMonth(), clock->GetDayOfMonth()) >=
                                SecessionDateValue(startYear, startMonth, startDay);
    for (SecessionRecord* record : data.records)
    {
        // The save holds no link to the chain or the province object, just a key, so both links
        // are made here. A record whose province the registry cannot find is dropped.
        record->chain = this;
        record->chainKey = key;
        if (record->province == nullptr && registry != nullptr)
            record->province = registry->FindProvince(record->savedProvinceKey);
        if (record->province == nullptr)
            continue;
        tracked.Set(record->province, record);
        if (ProvinceTracked.HasListeners())
            ProvinceTracked.Raise(record);
    }
    // Listeners that subscribe after the load have missed the call made by SetActive above, so the
    // active state is announced once more a little later.
    StartCoroutine(AnnounceAfterLoad());
}

// Yields at least one frame, then goes on until the wait has counted its half second, and raises
// the event with whatever state the chain has by then.
scriptrt::Enumerator SecessionChain::AnnounceAfterLoad()
{
    FrameCountedWait wait(kSecessionAnnounceSeconds);
    do
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    while (wait.CountFrame());
    if (ActiveChanged.HasListeners())
        ActiveChanged.Raise(this);
}

// The order and types of these writes are the format that ReadState expects, so both must change
// together. offeredOnce and offerPending travel in the save data and not here.
void SecessionChain::WriteState(BinaryWriter& writer) const
{
    writer.WriteBool(active);
    writer.WriteBool(startReached);
    writer.WriteInt32(periodCounter);
    writer.WriteInt32(unrestCounter);
    writer.WriteInt32(tracked.Count());
    for (const auto& [province, record] : tracked)
    {
        const Nation* owner = province->GetOwner();
        // An index of -1 stands for a province without a living owner. The reader looks for the
        // province among the provinces of the nation with this index.
        writer.WriteInt32(Nation::IsAlive(owner) ? owner->GetIndex() : -1);
        writer.WriteText(province->GetKey());
        writer.WriteBool(record->decided);
        writer.WriteFloat(record->progress);
    }
}

// Fields are assigned directly, so neither ActiveChanged nor ProvinceTracked is raised;
// AnnounceTrackedProvinces can tell listeners about the provinces afterwards.
void SecessionChain::ReadState(BinaryReader& reader)
{
    active = reader.ReadBool();
    startReached = reader.ReadBool();
    periodCounter = reader.ReadInt32();
    unrestCounter = reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // An owner index, a text of at least one byte, a boolean and a float per record.
    if (reader.Failed() || count < 0 || static_cast<size_t>(count) > reader.Remaining() / 10)
    {
        reader.MarkFailed();
        return;
    }
    tracked.Clear();
    const GameSession* current = GameSession::GetCurrent();
    const WorldRegistry* registry = current != nullptr ? current->GetWorldRegistry() : nullptr;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        // All four values are read before any record is skipped; otherwise the next record would
        // start in the middle of this one.
        const int32_t ownerIndex = reader.ReadInt32();
        scriptrt::String* provinceKey = reader.ReadText();
        const bool decided = reader.ReadBool();
        const float progress = reader.ReadFloat();
        const Nation* owner = registry != nullptr ? registry->GetNationByIndex(ownerIndex) : nullptr;
        Province* province = Nation::IsAlive(owner) ? owner->FindProvince(provinceKey) : nullptr;
        if (province == nullptr || reader.Failed())
            continue;
        SecessionRecord* record = SecessionRecord::New(province, false, this, key);
        record->decided = decided;
        record->progress = progress;
        tracked.Set(province, record);
    }
}

// Games that should agree must add the same values in the same order, the tracked records in
// dictionary order included. A field that steers the chain and is left out would let two games
// drift apart unnoticed.
void SecessionChain::AddToStateHash(StateHash& hash) const
{
    hash.AddText(key);
    hash.AddBool(active);
    hash.AddBool(offeredOnce);
    hash.AddInt(periodCounter);
    hash.AddInt(unrestCounter);
    hash.AddInt(tracked.Count());
    for (const auto& [province, record] : tracked)
    {
        hash.AddText(province->GetKey());
        hash.AddFloat(record->progress);
        hash.AddBool(record->decided);
        hash.AddBool(record->warFlag);
    }
    // Not saved: whether the chain runs for this player (the start of play decides it again), the date
    // latch and the pending offer (the next days find them again).
    if (hash.IncludesUnsavedState())
    {
        hash.AddBool(started);
        hash.AddBool(startReached);
        hash.AddBool(offerPending);
    }
}

// A one-line text for logs and debugging, such as tracked {p1: 2.500000}, where the progress
// always has six decimals.
scriptrt::String* SecessionChain::Describe() const
{
    std::string text = "SecessionChain \"" + SecessionUtf8(key) + "\": linked " +
                       (linkedObject != nullptr ? "object" : "none") + ", active " + (active ? "true" : "false") +
                       ", offer pending " + (offerPending ? "true" : "false") + ", tracked {";
    bool first = true;
    for (const auto& [province, record] : tracked)
    {
        text += (first ? "" : ", ") + SecessionUtf8(province->GetKey()) + ": " +
                std::to_string(static_cast<double>(record->progress));
        first = false;
    }
    text += "}";
    return scriptrt::StringNew(text.c_str());
}

// Registers the handler as a managed type, which ObjectNew needs; it has no fields to load by
// name.
SCRIPTRT_CLASS(SecessionOptionHandler, "Game.dll", "Game", "SecessionOptionHandler", scriptrt::ManagedObject) {}

// The strings are the names under which configured values are found, so renaming one cuts it off
// from its data. Running state such as the counters, the flags and the tracked records is left out
// on purpose of the list and is carried by the save methods instead.
SCRIPTRT_CLASS(SecessionChain, "Game.dll", "Game", "SecessionChain", VantoEngine::NovaBehaviour)
{
    c.AddField("linkedObject", &SecessionChain::linkedObject);
    c.AddField("key", &SecessionChain::key);
    c.AddField("rebelEmblem", &SecessionChain::rebelEmblem);
    c.AddField("furtherText", &SecessionChain::furtherText);
    c.AddField("offerTitleKey", &SecessionChain::offerTitleKey);
    c.AddField("offerDescriptionKey", &SecessionChain::offerDescriptionKey);
    c.AddField("endMessageKey", &SecessionChain::endMessageKey);
    c.AddField("provinceDescriptionKey", &SecessionChain::provinceDescriptionKey);
    c.AddField("provinceDescriptionVariantKey", &SecessionChain::provinceDescriptionVariantKey);
    c.AddField("provinceTitleKey", &SecessionChain::provinceTitleKey);
    c.AddField("provinceOptionKey", &SecessionChain::provinceOptionKey);
    c.AddField("achievementEnabled", &SecessionChain::achievementEnabled);
    c.AddField("warNotificationKey", &SecessionChain::warNotificationKey);
    c.AddField("rebelSideNameKey", &SecessionChain::rebelSideNameKey);
    c.AddField("unrestEventValue", &SecessionChain::unrestEventValue);
    c.AddField("progressStep", &SecessionChain::progressStep);
    c.AddField("chainNotificationTextKey", &SecessionChain::chainNotificationTextKey);
    c.AddField("chainNotificationIcon", &SecessionChain::chainNotificationIcon);
    c.AddField("provinceNotificationPicture", &SecessionChain::provinceNotificationPicture);
    c.AddField("provinceNotificationTextKey", &SecessionChain::provinceNotificationTextKey);
    c.AddField("nationNames", &SecessionChain::nationNames);
    c.AddField("confirmationKey", &SecessionChain::confirmationKey);
    c.AddField("confirmationVariantKey", &SecessionChain::confirmationVariantKey);
    c.AddField("mode", &SecessionChain::mode);
    c.AddField("offerTemplate1", &SecessionChain::offerTemplate1);
    c.AddField("offerTemplate2", &SecessionChain::offerTemplate2);
    c.AddField("lostTemplate", &SecessionChain::lostTemplate);
    c.AddField("suppressedTemplate", &SecessionChain::suppressedTemplate);
    c.AddField("unrestChance", &SecessionChain::unrestChance);
    c.AddField("unrestInterval", &SecessionChain::unrestInterval);
    c.AddField("startDay", &SecessionChain::startDay);
    c.AddField("startMonth", &SecessionChain::startMonth);
    c.AddField("startYear", &SecessionChain::startYear);
    c.AddField("oneShot", &SecessionChain::oneShot);
    c.AddField("levelThreshold", &SecessionChain::levelThreshold);
    c.AddField("offerChance", &SecessionChain::offerChance);
    c.AddField("activeDuration", &SecessionChain::activeDuration);
    c.AddField("offerInterval", &SecessionChain::offerInterval);
    c.AddField("startingItems", &SecessionChain::startingItems);
    c.AddField("listedProvinces", &SecessionChain::listedProvinces);
    c.AddField("maximumOwnerLevel", &SecessionChain::maximumOwnerLevel);
    // Awake and OnDestroy are offered to the engine by name. Start is not, so it runs when code
    // calls it, as StartForPlayer does once the player is known.
    c.AddMethod<&SecessionChain::Awake>("Awake");
    c.AddMethod<&SecessionChain::OnDestroy>("OnDestroy");
}
} // namespace Game
