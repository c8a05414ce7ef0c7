#pragma once

// The session's owner of the wars being fought: who may declare war and what it costs in warmonger
// points, starting, finding and ending wars, bloc changes passed to every war, the timed agreements
// between nations (truces and pacts), the operation definitions and the settings the fronts read, and
// the wars' save record. Screens follow FrontOpened and WarEnded. Main thread only.

#include <cstdint>

#include "Game/Diplomacy/Wars/WarScreens.h"
#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class BattleType;
class BinaryReader;
class BinaryWriter;
class Bloc;
class GameClock;
class Nation;
class ChanceBandTable;
class RandomDelaySettings;
class PeaceTerm;
class ProvinceCampaignSaveSet;
class ProvinceScoreRules;
class SideAction;
class Province;
class NationRelations;
class StateHash;
class UnitType;
class War;
class WarManager;
class WarFront;
class WarBalanceScale;
class WarItemDefinition;
class WarOption;
class WarOperationDefinition;
class WarSideRecord;
class WorldRegistry;

// (also called a pair record) A timed agreement between two nations (a treaty): kind 0 a truce (made
// when a war ends), kind 1 a pact. The pair's order does not matter. The end day is the clock day shown as its end.
class AgreementRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AgreementRecord)
public:
    Nation* first = nullptr;
    Nation* second = nullptr;
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    int32_t kind = 0;
    int32_t daysLeft = 0;
    int32_t endDay = 0;

    bool Involves(const Nation* nation) const { return nation != nullptr && (first == nation || second == nation); }
    // False for a null bloc.
    bool InvolvesBloc(const Bloc* bloc) const;
};

// (also called PairRecordList) The agreements in force and the queue of computer nations' peace offers
// to the player; the clock's daily group 0 counts the agreements down and shows the next offer.
class AgreementRegistry : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(AgreementRegistry)
public:
    // The manager whose clock dates the agreements (null: the session's).
    static AgreementRegistry* New(WarManager* owner = nullptr);

    // One day: every record counts down; those with a nation gone leave unreported, those run out leave
    // with one end report per pair of nations (or of their blocs). Then, unless a window other than the
    // war window is in front, the oldest offer is shown.
    void Tick() override;
    AgreementRecord* Find(const Nation* a, const Nation* b, int32_t kind) const;
    // The pair's record of the kind has its days renewed (a pact keeps its days), or a new one ends in
    // `days` from today; with `notify` the conclusion is reported. Nothing for a missing or removed
    // nation.
    AgreementRecord* MakeOrRenew(Nation* a, Nation* b, int32_t kind, int32_t days, bool notify = false);
    void Remove(const Nation* a, const Nation* b, int32_t kind);
    void CopyFrom(const AgreementRegistry& other);
    const GameList<AgreementRecord*>& GetRecords() const { return records; }
    // Every record involving the nation, in list order (the list emptied first).
    void CollectFor(const Nation* nation, GameList<AgreementRecord*>& out) const;

    void EnqueueOffer(WarSideRecord* offer);
    // The offers of the war leave the queue (the war ended).
    void WithdrawOffers(const War* war);
    // The one offer leaves the queue (its side took it back).
    void WithdrawOffer(const WarSideRecord* offer);
    const GameList<WarSideRecord*>& GetOffers() const { return offers; }
    // The offers queued before today's step, taken out of the queue for the headless player's answer.
    GameList<WarSideRecord*> TakeWaitingOffers();
    void ClearOffers() { offers.clear(); }

    // Two lists: the truces, then the pacts; each a count and per record the two nation indices, the
    // days left and the end day.
    void WriteTo(BinaryWriter& writer) const;
    static AgreementRegistry* ReadFrom(BinaryReader& reader);
    // Saved indices to nations; records whose nations are gone are dropped.
    void Relink(const WorldRegistry* registry);

private:
    int32_t Today() const;

    WarManager* owner = nullptr;
    GameList<AgreementRecord*> records;
    GameList<WarSideRecord*> offers;
};

// The manager's save record: the wars, the agreements, each war's two side records' negotiations and
// the queued offers (as war index and side).
class WarManagerSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarManagerSaveData)
public:
    static WarManagerSaveData* New();
    GameList<War*> wars;
    AgreementRegistry* agreements = nullptr;
    // Per war its attacker side's then its defender side's saved negotiation (no war attached).
    GameList<WarSideRecord*> negotiations;
    // Per queued offer: the war's position in `wars` and whether it is the attacker side's.
    GameList<int32_t> offerWars;
    GameList<bool> offerSides;
    // Written from the session's campaigns; read back as states to restore.
    ProvinceCampaignSaveSet* campaigns = nullptr;

    void WriteTo(BinaryWriter& writer) const;
    // Null, with the reader failed, for a record that does not read whole.
    static WarManagerSaveData* ReadFrom(BinaryReader& reader, WarManager* manager);
};

class WarManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarManager)
public:
    // The clock group whose ticks drive the agreements and the fronts.
    static constexpr int32_t kTimeGroupId = 0;
    // The style of the message that tells the player it is declared on.
    static constexpr int32_t kDeclaredOnPlayerStyle = 33;
    static WarScreens Screens;

    // ---- Settings (scene data) ----
    bool alwaysAllowWar = false;
    // The deployment panels let the player change the other side's units too (a testing setting).
    bool editBothSides = false;
    int32_t warmongerDecay = 1;     // the warmonger points a nation loses per month
    float peaceRate = 1.0f;         // the peace-decay value a nation at peace loses per month
    float losingWarPenalty = -0.5f; // added to a nation's growth rate per war whose front it is losing
    int32_t warmongerPointsWithCause = 1;
    // x: the target's warmonger points, y: the points a declaration without a cause costs.
    VantoEngine::AnimationCurve* warmongerCurve = nullptr;
    // The stability term of a nation's provinces at its peace-decay value; none: no term.
    VantoEngine::AnimationCurve* moduleValueCurve = nullptr;
    // x: a nation's stage points, y: the share by which its units' build days shorten; none: no change.
    VantoEngine::AnimationCurve* buildTimeCurve = nullptr;
    float daysPerDistanceUnit = 3.0f;
    float cashPerDistanceUnit = 50.0f;
    float actionPointsPerDistanceUnit = 3.0f;
    int32_t actionPointCap = 100;
    int32_t randomDaysMin = 4;
    int32_t randomDaysMax = 7;
    int32_t agreementLengthDays = 30;
    int32_t breakTruceWarmonger = 2;
    int32_t breakPactWarmonger = 2;
    int32_t minimumPeaceDays = 25;
    float winningThreshold = 100.0f;
    float defendingFactor = 1.0f;
    float attackingFactor = 1.0f;
    float memberFactor = 0.5f;
    float lossFactor = 0.1f;
    bool coreWarningFlag = false;
    // The scenario event a nation that wins a war against a nation (no rebel on either side) gets;
    // empty: none.
    scriptrt::String* victoryEventKey = nullptr;
    // Ascending |balance| thresholds of the bands announced to the player.
    scriptrt::List<int32_t>* bandThresholds = nullptr;
    scriptrt::List<WarOperationDefinition*>* operations = nullptr;
    // The screens' words for an operation's chance, and the seconds between two of its pictures.
    ChanceBandTable* chanceBands = nullptr;
    RandomDelaySettings* pictureInterval = nullptr; // 4 to 8 seconds unless the scene sets it
    // Battles: the kinds of engagement, a unit type's modifier against a type it does not list, the
    // bonus of a force with free core units and no free special ones, and the range of the kill roll.
    static constexpr float kDefaultKillScale = 100.0f;
    scriptrt::List<BattleType*>* battleTypes = nullptr;
    int32_t defaultModifier = 1;
    int32_t forceBonus = 0;
    float killScale = kDefaultKillScale;
    scriptrt::List<WarItemDefinition*>* itemDefinitions = nullptr;
    // One term may be marked as the default (the last marked one counts).
    scriptrt::List<PeaceTerm*>* peaceTerms = nullptr;
    // The settings and texts a spawned nation's side copies into its special action.
    SideAction* actionTemplate = nullptr;
    // Ascending thresholds of a nation's relative place in the strength ranking.
    scriptrt::List<float>* strengthTiers = nullptr;
    // What a province is worth to a nation: the price of provinces claimed in a war.
    ProvinceScoreRules* provinceScoreRules = nullptr;
    // The label and colour the war screens show beside a war's balance.
    WarBalanceScale* balanceScale = nullptr;
    // The options every nation's war-option module copies for each of its wars.
    scriptrt::List<WarOption*>* warOptions = nullptr;
    // Peace: the share of its capacity a disarmed nation loses and for how many days; the points a
    // ceded core province (one the receiver's definition lists) and any other earns; the days a side
    // waits after a proposal (the player's, a computer's); the white peace's curves by economic size
    // for the proposing and the answering side (none: the raw balance).
    float disarmShare = 0.5f;
    int32_t disarmDays = 365;
    int32_t coreCessionValue = 10;
    int32_t otherCessionValue = 5;
    int32_t playerProposalDelay = 10;
    int32_t computerProposalDelay = 30;
    VantoEngine::AnimationCurve* whitePeaceProposerCurve = nullptr;
    VantoEngine::AnimationCurve* whitePeaceAnswererCurve = nullptr;

    // Raised with the war when its front opens / once when it leaves the running list.
    CallbackList<War*> FrontOpened;
    CallbackList<War*> WarEnded;

    void Awake();
    void Start();
    // Every frame: the link panel queue.
    void Update();
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();

    // Tests and the session: the world, relations and clock this manager works on (default: the session's).
    void BindWorld(WorldRegistry* registry, NationRelations* relations, GameClock* clock);
    WorldRegistry* GetWorldRegistry() const;
    // The unit types sides commit (the session's definitions unless bound).
    void BindUnitTypes(scriptrt::List<UnitType*>* types) { boundUnitTypes = types; }
    scriptrt::List<UnitType*>* GetUnitTypes() const;
    // The campaigns saved with the wars: the session's save set unless one was bound (a test's).
    void BindCampaignSaveSet(ProvinceCampaignSaveSet* set) { boundCampaignSaveSet = set; }
    ProvinceCampaignSaveSet* GetCampaignSaveSet() const;
    NationRelations* GetRelations() const;
    GameClock* GetClock() const;
    int32_t Today() const;

    // ---- Declaration ----
    bool CanDeclareWar(Nation* attacker, Nation* target, bool ignoreCause) const;
    int32_t GetDeclarationCost(Nation* attacker, Nation* target) const;
    int32_t GetWarmongerPenalty(Nation* target) const;
    static bool HasListedCause(Nation* attacker, Nation* target);
    static bool HoldsClaimedProvince(Nation* attacker, Nation* target);
    static bool MeetsClaimRule(Nation* attacker, Nation* target);
    bool MeetsRelationRule(Nation* attacker, Nation* target) const;
    int32_t GetCashCost(const War* war) const;
    int32_t GetActionPointCost(const War* war) const;
    // The declaration panel with an unregistered war between the two, only to show its costs.
    void ShowDeclarationPreview(Nation* attacker, Nation* target);
    // Days a front of the war mobilises and reinforcements travel: at least 1, saturated.
    int32_t GetTransferDays(const War* war) const;

    // ---- Starting, finding, ending ----
    // The new running war, or null for a duplicate (nothing changed then). The front is not opened.
    War* StartWar(Nation* attacker, Nation* defender, bool notify, bool free);
    War* FindWar(const Nation* a, const Nation* b) const;
    void EndWar(War* war);
    void EndSharedWars(Nation* a, Nation* b);
    void ClearWars();
    void AddWar(War* war);
    void ApplyBlocJoin(Nation* nation);
    void ApplyBlocLeave(Nation* nation, Nation* other);
    bool IsDuplicateWar(const War* war) const;
    void EndAgreementsBetween(Nation* a, Nation* b);
    static void AssignSide(Nation* nation, War* war, bool isAttacker);
    static void AddWarToSides(Nation* nation, War* war);
    static void AddWarToMembers(Nation* nation, War* war);
    // Pauses the clock and opens the war's front (started unless the player defends).
    void OpenPlayerLink(War* war);
    // The headless stand-in for the player at the link panel: each front of a war on the player that
    // waits for the player to start it (the popup paused the clock for it) is started, and a clock
    // paused for it runs again. True when a front was waiting.
    bool AnswerWaitingFronts();
    // The headless player answers every peace offer queued on an earlier day as a careful player would:
    // a white peace is taken, once the minimum days before peace have passed since the front's last
    // operation, when the player's side of the front is losing or the front stands still
    // (WarFront::CanMakePeace); everything else is turned down. True when an offer waited.
    bool AnswerWaitingOffers();
    static bool AcceptsWhitePeaceHeadless(const WarSideRecord& offer);
    // The headless player proposes a white peace on each front of its wars that allows one
    // (WarFront::CanMakePeace) while its side has no proposal out, so that a front that stands still
    // does not hold a war open for ever. True when a proposal went out.
    bool ProposeStalledPeaces();
    // The session's map camera glides to the anchor of the attacker's capital view; false (nothing
    // moves) without the war, its attacker, that view or a map camera.
    static bool FocusAttackerCapital(const War* war);
    void RaiseFrontOpened(War* war) { FrontOpened.Raise(war); }
    // Once, at the start of play: FrontOpened for each war with a front, in order.
    void AnnounceWars();
    // Once the alert monitor has made its producers: the war producer's alert of each war whose side was
    // reinforced, so that wars begun before the producers existed are watched too.
    void AnnounceRunningWars();
    // A front the player fights on waits for its link panel; it joins the queue once, after the frame
    // in which it was made.
    void QueueLinkPanel(WarFront* front);
    const GameList<WarFront*>& GetLinkQueue() const { return linkQueue; }
    // The front's presentation, started once per front until its war ends.
    void StartFrontPresentation(WarFront* front);
    // The war panel hides and the nation's side record, opened (a side whose proposal day came may
    // start afresh), shows its peace talks (nothing for a war not running or a nation that is neither
    // side).
    void OpenPeaceTalks(War* war, Nation* nation);
    // A kind-0 agreement between the pair for agreementLengthDays.
    void MakeTruce(Nation* a, Nation* b);
    const GameList<War*>& GetWars() const { return wars; }
    ProvinceScoreRules* GetProvinceScoreRules() const { return provinceScoreRules; }
    AgreementRegistry* GetAgreements() const { return agreements; }
    WarBalanceScale* GetBalanceScale() const { return balanceScale; }
    WarOperationDefinition* FindOperation(const scriptrt::String* key) const;
    // The battle type of the identifier; the first listed one when none has it; null without any.
    BattleType* FindBattleType(const scriptrt::String* identifier) const;

    // ---- Strength ranking ----
    // All nations by descending main-state value; kept unless forced while it counts every nation.
    void RankNationsByStrength(bool force);
    // The length of strengthTiers minus the first tier the nation's relative place is below; 1 when none.
    int32_t GetStrengthTier(const Nation* nation) const;
    int32_t GetTierCount() const { return strengthTiers != nullptr ? strengthTiers->Count() : 0; }
    // The first term with the identifier; none when no term has it.
    PeaceTerm* FindPeaceTerm(const scriptrt::String* identifier) const;
    // The first term of the type; none when no term has it.
    PeaceTerm* FindTerm(int32_t type) const;
    // The last term marked as the default, looked for once; none when no term is marked.
    PeaceTerm* GetDefaultPeaceTerm();
    WarItemDefinition* FindWarItemById(int32_t id) const;
    // max(0, the module-value curve at the nation's kind-5 value); 0 without the curve or the module.
    float EvaluateModuleCurve(const Nation* nation) const;
    // The build-time curve at the stage points; 0 without the curve.
    float EvaluateBuildTimeCurve(float stagePoints) const;
    // Some running war's front is fought over the province (the nation is not asked).
    bool IsProvinceContested(const Nation* nation, const Province* province) const;
    static int32_t CompareByStrength(Nation* a, Nation* b);
    const GameList<Nation*>& GetStrengthRanking() const { return strengthRanking; }

    // ---- Saved forms ----
    WarManagerSaveData* CreateSaveData() const;
    void WriteSave(BinaryWriter& writer) const;
    static WarManagerSaveData* ReadSaveData(BinaryReader& reader, WarManager* manager);
    // The wars' six-value summaries: a count, then each war's summary. The reader answers new wars of the
    // manager that hold only those values (no sides, no front) in `out`, apart from its live war list;
    // false, with `out` empty, for a record that does not read whole.
    void WriteWars(BinaryWriter& writer) const;
    static bool ReadWars(BinaryReader& reader, GameList<War*>& out, WarManager* manager);
    // The saved wars again, then RelinkPlayerWars.
    void RestoreFromSave(const WarManagerSaveData& data);
    // Each player's war whose front was made but not started keeps that front, the player's side
    // first. Making the front again, as the declaration does, would charge the attacker twice.
    void RelinkPlayerWars();
    void AddToStateHash(StateHash& hash) const;

    // The current session's manager (null without a session or a manager).
    static WarManager* Current();

private:
    scriptrt::Enumerator QueueAfterFrame(WarFront* front);
    // The popup whose button opens the front, the clock paused; without a popup window the front
    // opens at once.
    void TellPlayerDeclaredOn(War* war);
    void ForgetFronts(const War* war);

    WorldRegistry* boundRegistry = nullptr;
    NationRelations* boundRelations = nullptr;
    GameClock* boundClock = nullptr;
    scriptrt::List<UnitType*>* boundUnitTypes = nullptr;
    ProvinceCampaignSaveSet* boundCampaignSaveSet = nullptr;
    AgreementRegistry* agreements = nullptr;
    GameList<War*> wars;
    GameList<WarFront*> linkQueue;
    GameList<WarFront*> trackedFronts;
    GameList<Nation*> strengthRanking;
    PeaceTerm* defaultPeaceTerm = nullptr;
};
} // namespace Game
