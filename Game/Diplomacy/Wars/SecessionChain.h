#pragma once

// A scenario's chain of separatist events about the player's provinces or its neighbours': dormant
// until its start date, then every few ticks it may offer the player an activation event; once
// accepted it is active for a number of ticks, during which it now and then raises an unrest event
// for a candidate province whose option starts tracking the province. A tracked province's progress
// grows each tick; at 100 the province is lost. A nation that fights the separatists turns the
// province into a rebel nation at war with it (the secession war); its settlement raises the lost or
// the suppressed event. One component per scenario prefab, kept in the session's chain list and ticked
// by the clock's group 0. Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace Game
{
class Nation;
class Province;
class ScenarioEventDefinition;
class ScenarioEventManager;
class SecessionEventTemplate;
class SecessionRecord;
class SecessionSaveData;
class SecessionStartingItem;
class StateHash;
class TextTable;
class War;

class SecessionChain : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SecessionChain)
public:
    // The clock's group the chains tick with.
    static constexpr int32_t kTimeGroup = 0;
    static constexpr int32_t kModeListed = 0;
    static constexpr int32_t kModeOwn = 1;
    static constexpr int32_t kModeBorder = 2;

    // ---- Events ----
    CallbackList<SecessionRecord*> ProvinceTracked;
    CallbackList<SecessionChain*> ActiveChanged;

    // ---- Settings (scene data) ----
    scriptrt::ManagedObject* linkedObject = nullptr;
    scriptrt::String* key = nullptr;
    scriptrt::ManagedObject* rebelEmblem = nullptr;
    scriptrt::String* furtherText = nullptr;
    scriptrt::String* offerTitleKey = nullptr;
    scriptrt::String* offerDescriptionKey = nullptr;
    scriptrt::String* endMessageKey = nullptr;
    scriptrt::String* provinceDescriptionKey = nullptr;
    scriptrt::String* provinceDescriptionVariantKey = nullptr;
    scriptrt::String* provinceTitleKey = nullptr;
    scriptrt::String* provinceOptionKey = nullptr;
    bool achievementEnabled = true;
    scriptrt::String* warNotificationKey = nullptr;
    scriptrt::String* rebelSideNameKey = nullptr;
    scriptrt::ManagedObject* unrestEventValue = nullptr;
    float progressStep = 0.05f;
    scriptrt::String* chainNotificationTextKey = nullptr;
    scriptrt::ManagedObject* chainNotificationIcon = nullptr;
    scriptrt::ManagedObject* provinceNotificationPicture = nullptr;
    scriptrt::String* provinceNotificationTextKey = nullptr;
    scriptrt::List<scriptrt::String*>* nationNames = nullptr;
    scriptrt::String* confirmationKey = nullptr;
    scriptrt::String* confirmationVariantKey = nullptr;
    int32_t mode = kModeListed;
    SecessionEventTemplate* offerTemplate1 = nullptr;
    SecessionEventTemplate* offerTemplate2 = nullptr;
    SecessionEventTemplate* lostTemplate = nullptr;
    SecessionEventTemplate* suppressedTemplate = nullptr;
    int32_t unrestChance = 10;
    int32_t unrestInterval = 5;
    int32_t startDay = 0;
    int32_t startMonth = 0;
    int32_t startYear = 0;
    bool oneShot = false;
    int32_t levelThreshold = 0;
    int32_t offerChance = 0;
    int32_t activeDuration = 0;
    int32_t offerInterval = 0;
    scriptrt::List<SecessionStartingItem*>* startingItems = nullptr;
    scriptrt::List<scriptrt::String*>* listedProvinces = nullptr;
    int32_t maximumOwnerLevel = 0;

    // ---- Engine messages ----
    // The designer lists made when the scene left them empty.
    void Awake();
    void OnDestroy();

    // At the start of play: the chain starts when its nation-name list is empty or names the player
    // nation's definition; otherwise it stays idle for the session.
    void StartForPlayer(Nation* player);
    // On the clock's group, the texts resolved and the start date set.
    void Start();
    bool IsStarted() const { return started; }
    void Tick() override { OnTick(); }
    void OnTick();

    // ---- Offer ----
    bool IsStartDateReached();
    bool MeetsLevelThreshold() const;
    ScenarioEventDefinition* BuildOfferEvent();
    void ShowOffer();
    void AcceptOffer();
    void DeclineOffer();
    // After a load has restored the events: the waiting offer (shown, queued, or answered and not yet in
    // effect) answers this chain again; without one no offer waits.
    void ReattachOffer(ScenarioEventManager& events);
    // The event is an offer this chain built (its keys and two options).
    bool IsOfferEvent(const ScenarioEventDefinition* event) const;

    // ---- Unrest and tracking ----
    void TryProvinceEvent();
    Province* PickProvince();
    // The candidates of the chain's mode (a province once per border in mode 2), before the secession
    // wars' provinces are taken out.
    GameList<Province*> CollectCandidates() const;
    ScenarioEventDefinition* BuildProvinceEvent(Province* province);
    void RaiseProvinceEvent(Province* province);
    // Starts tracking the province unless it is tracked already or is a running secession war's.
    void TrackProvince(Province* province, bool warFlag);
    void OnProvinceLost(Province* province);
    void OnSecessionSuppressed(Province* province);
    // The nation fights the separatists of the record's province: a rebel nation for the province, at
    // war with it.
    War* StartSecessionWar(Nation* acting, SecessionRecord* record);
    void GrantStartingItems(Nation* nation);
    void AnnounceTrackedProvinces();
    void SetActive(bool value);

    // ---- Saving ----
    void SaveTo(SecessionSaveData& data) const;
    void LoadFrom(const SecessionSaveData& data);
    // Active, start reached, the counters and per record its owner's index, province key, decided and
    // progress.
    void WriteState(class BinaryWriter& writer) const;
    void ReadState(class BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;
    scriptrt::String* Describe() const;

    // r := Random.Range(0, 100); true when r < percent: 0 never, 100 always.
    static bool RollPercent(int32_t percent);
    // The level value of a nation: its level entry's integer (its state set's level without one).
    static int32_t GetLevelValue(const Nation* nation);

    // ---- Accessors ----
    scriptrt::String* GetKey() const { return key; }
    bool IsActive() const { return active; }
    bool IsOfferPending() const { return offerPending; }
    void SetOfferPending(bool value) { offerPending = value; }
    bool IsOfferedOnce() const { return offeredOnce; }
    void SetOfferedOnce(bool value) { offeredOnce = value; }
    bool IsStartReached() const { return startReached; }
    int32_t GetPeriodCounter() const { return periodCounter; }
    void SetPeriodCounter(int32_t value) { periodCounter = value; }
    int32_t GetUnrestCounter() const { return unrestCounter; }
    void SetUnrestCounter(int32_t value) { unrestCounter = value; }
    War* GetSecessionWar() const { return secessionWar; }
    TextTable* GetTextTable() const { return textTable; }
    int32_t GetMode() const { return mode; }
    void SetMode(int32_t value) { mode = value; }
    const OrderedMap<Province*, SecessionRecord*>& GetTrackedProvinces() const { return tracked; }
    // The events the chain showed, in order (tests and the screens read them).
    const GameList<ScenarioEventDefinition*>& GetShownEvents() const { return shownEvents; }

private:
    void DormantStep();
    void ActiveStep();
    void ProgressStep();
    void ShowEndMessage();
    // Resolves the event's texts from its keys, then presents it.
    void Show(ScenarioEventDefinition* event, Nation* nation);
    void Present(ScenarioEventDefinition* event, Nation* nation);
    ScenarioEventDefinition* BuildEventFromTemplate(const SecessionEventTemplate* eventTemplate);
    void RemoveTracked(Province* province);
    bool IsCandidate(Province* province, const Nation* owner) const;
    bool IsSecessionWarProvince(const Province* province, bool firstOnly) const;
    Nation* GetPlayer() const;
    scriptrt::Enumerator AnnounceAfterLoad();

    bool started = false;
    bool startReached = false;
    bool active = false;
    bool offerPending = false;
    int32_t startDateValue = 0; // year x 10000 + month x 100 + day
    TextTable* textTable = nullptr;
    bool offeredOnce = false;
    int32_t periodCounter = 0;
    int32_t unrestCounter = 0;
    War* secessionWar = nullptr;
    OrderedMap<Province*, SecessionRecord*> tracked;
    GameList<ScenarioEventDefinition*> shownEvents;
};
} // namespace Game
