#pragma once

// The computer rule of kind 6: how a computer-led nation ends its wars. On two review periods it looks
// at each war it decides for: it proposes a white peace when a long war goes badly, or demands drawn
// from its war plan (provinces among them, paid for with its lead), and it accepts or rejects the other
// side's proposal by the lead each side holds and an acceptance score of curves over the war's age, the
// nation's condition, the opponent's economy and the two sides' strength. The proposals are the wars'
// side records; the plan is the nation's war declaration rule's. This game's own rule for a stalemate:
// every day, a war whose front has stood 180 days in its stalemate ends in a white peace, the side
// accepting the other's white peace or proposing one, against a computer or the player alike (the
// peace window makes the player accept it while the stalemate holds). Main thread only; every draw
// comes from the engine generator.

#include <cstdint>

#include "Game/Rules/Computer/NationRule.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class GameClock;
class GameSession;
class Nation;
class PeaceTerm;
class Province;
class War;
class WarDeclarationPlanner;
class WarManager;
class WarSideRecord;
class WorldRegistry;

class WarConductBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(WarConductBehaviour)
public:
    static constexpr int32_t kKind = 6;
    static constexpr int32_t kDecisiveScore = 100;
    // The term a random demand starts from (a release of provinces).
    static constexpr int32_t kDefaultTermId = 3;
    static constexpr int32_t kDrawRounds = 10;
    // Proposal kinds as this rule reads them from a side record's page.
    static constexpr int32_t kWhitePeace = 0;
    static constexpr int32_t kDemands = 1;
    static constexpr int32_t kOtherOffer = 2;
    // Days a front stands in its stalemate before the side ends it in a white peace (this game's own rule).
    static constexpr int32_t kStalematePeaceDays = 180;

    WarConductBehaviour();

    // The session, its war manager, index list and clock (a test's war manager kept), the countdowns.
    void Init(NationController* owner) override;
    void Execute() override { DailyStep(); }
    // A copy with every setting (the curves shared), made ready for the owner.
    WarConductBehaviour* CreateFor(NationController* owner) const override;
    // Four numbers: the decisive score, the demand countdown and the two review countdowns.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    void DailyStep();
    bool IsOwnDecisionMaker() const;
    void ReviewWars(bool filter);
    // A war whose front has stood in its stalemate for `kStalematePeaceDays` by `today` ends in a white
    // peace: the side accepts the other side's white peace lying there, or proposes one when none lies
    // there and its own is not out. No curve can refuse it, whoever leads the other side: a proposal to
    // the player comes while the front stands in its stalemate, so the peace window makes him accept it
    // (a stalemate ends the war). One model operation, called by the daily step. True when the side acted.
    bool EndStalemate(War* war, int32_t today);
    bool IsWorthReviewing(War* war) const;
    void ConsiderWar(War* war, int32_t score);
    void HandleOffer(WarSideRecord* offer, War* war, int32_t score);
    void MakeOffer(War* war, int32_t score, WarSideRecord* offer);
    void RespondToOffer(War* war, int32_t score, WarSideRecord* offer);
    void AddDemand(War* war, int32_t score, WarSideRecord* offer, int32_t termId);
    void AddPlannedDemand(War* war, int32_t score, WarSideRecord* offer);
    void AddRandomDemand(War* war, int32_t score, WarSideRecord* offer);
    // False when no term of the plan could be drawn; `termId` keeps the last drawn term.
    bool DrawTerm(int32_t& termId, WarSideRecord* offer);
    Province* ChooseProvince(War* war, int32_t score, const WarSideRecord* offer) const;
    float AcceptanceScore(War* war) const;
    // The strength curve's term over own strength / the opponent's: an opponent of strength 0 reads the
    // curve's last key (the largest ratio) or, when both are 0, the curve at 1.
    float StrengthTerm(const Nation* owner, const Nation* opponent) const;

    static int32_t Strength(const Nation* nation);
    Nation* Opponent(const War* war) const;
    static int32_t OfferKind(const WarSideRecord& offer);
    int32_t WarAge(const War* war) const;
    float ConditionValue() const;
    float SecondValue() const;
    static int32_t KindOf(const Nation* nation);

    // The controller's kind-3 rule, looked up once.
    WarDeclarationPlanner* GetWarDeclarationBehaviour();

    GameSession* GetSession() const { return session; }
    void SetSession(GameSession* value) { session = value; }
    WarManager* GetWarManager() const { return wars; }
    void SetWarManager(WarManager* value) { wars = value; }
    WorldRegistry* GetLevelManager() const { return levels; }
    void SetLevelManager(WorldRegistry* value) { levels = value; }
    GameClock* GetClock() const;
    void SetClock(GameClock* value) { clock = value; }
    int32_t GetDemandCountdown() const { return demandCountdown; }
    void SetDemandCountdown(int32_t value) { demandCountdown = value; }
    int32_t GetCountdownA() const { return countdownA; }
    int32_t GetCountdownB() const { return countdownB; }

    // Designer data.
    int32_t reviewPeriodA = 7;
    int32_t reviewPeriodB = 7;
    int32_t demandCountdownReset = 30;
    int32_t planWindow = 100;
    int32_t longWarAge = 150;
    int32_t conditionThreshold = 10;
    int32_t lowScoreLimit = 20;
    float multiWarConstant = 0.0f;
    VantoEngine::AnimationCurve* durationCurve = nullptr;
    VantoEngine::AnimationCurve* strengthCurve = nullptr;
    VantoEngine::AnimationCurve* conditionCurve = nullptr;
    VantoEngine::AnimationCurve* opponentEconomyCurve = nullptr;
    VantoEngine::AnimationCurve* secondValueCurve = nullptr;
    float opponentKind0 = 0.0f;
    float opponentKind1 = 0.0f;
    float opponentKind2 = 0.0f;
    float ownKind0 = 0.0f;
    float ownKind1 = 0.0f;
    float ownKind2 = 0.0f;

private:
    void SubmitWhitePeace(WarSideRecord* offer);
    bool IsProvinceCandidate(const Province* province, const Nation* target, float total, int32_t score,
                             float& price) const;
    Province* ChooseListedProvince(const Nation* target, float total, int32_t score) const;
    Province* ChooseNearProvince(Nation* target, float total, int32_t score) const;
    float KindConstant(int32_t kind, bool opponent) const;

    GameSession* session = nullptr;
    WarManager* wars = nullptr;
    WorldRegistry* levels = nullptr;
    GameClock* clock = nullptr;
    int32_t decisiveScore = kDecisiveScore;
    int32_t demandCountdown = 0;
    int32_t countdownA = 0;
    int32_t countdownB = 0;
    WarDeclarationPlanner* warPlan = nullptr;
};
} // namespace Game
