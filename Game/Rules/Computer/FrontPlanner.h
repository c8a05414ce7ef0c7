#pragma once

// The computer rule of kind 2: a computer-led nation orders units toward its full unit capacity within
// its points and money (an economy reserve counted as money), keeps part of its army back while unrest
// or rebels trouble it, and, unless it is a bloc member that does not lead, shares the rest among its
// fronts: a pressed front (losing) is only ever given units, a calm one gives its surplus back.

#include <cstdint>
#include <utility>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Computer/UnitPlanner.h"

namespace Game
{
class FrontSide;
class WarFront;

class FrontPlanner : public UnitPlanner
{
    SCRIPTRT_MANAGED_CLASS(FrontPlanner)
public:
    static constexpr int32_t kKind = 2;

    FrontPlanner();

    // Designer data.
    float pressThreshold = 0.5f;
    float maxSecurityShare = 0.5f;
    float troubleThreshold = 0.02f;
    float economyReserve = 0.2f;

    void Init(NationController* owner) override;
    void Execute() override { Tick(); }
    void Tick();
    // The share of the army the rebels' curve at the nation's unrest asks to keep back, over the
    // (bloc's) capacity; 0, and no longer secure, when the reserve numbers already cover it.
    float ComputeSecurityShare();
    // For each demanded type while points remain: as many as the points, the money with the economy
    // reserve, and the missing count allow.
    void OrderForDemand();
    void SortFront(FrontSide* side);
    bool IsPressed(const WarFront* front) const;
    void ComputeAllocation();
    void TakeSecurityShare();
    void ApplyToFronts(const GameList<WarFront*>& fronts);
    void AssignToFront(bool pressed, FrontSide* side);
    static void PruneFronts(GameList<WarFront*>& fronts);
    // Each share's count of the (bloc leader's) army within maxCapacity, less the security share.
    OrderedMap<scriptrt::String*, int32_t> ComputeComposition(bool ignoreSecurity) const;
    // The units of the type above the reserve the share (or the reserve numbers when not secure) keeps.
    int32_t GetSpare(const scriptrt::String* key, float share) const;
    int32_t GetSpare(const scriptrt::String* key) const { return GetSpare(key, securityShare); }
    FrontPlanner* CreateFor(NationController* owner) const override;
    // The security base and the two front lists in their order (by the wars' positions).
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    bool IsSecure() const { return secure; }
    float GetSecurityShare() const { return securityShare; }
    int32_t GetSecurityBase() const { return securityBase; }
    int32_t GetFrontCount() const { return frontCount; }
    const GameList<WarFront*>& GetPressedFronts() const { return pressedFronts; }
    const GameList<WarFront*>& GetCalmFronts() const { return calmFronts; }
    const GameList<std::pair<UnitType*, int32_t>>& GetAllocation() const { return allocation; }

private:
    float securityShare = 0.0f;
    bool secure = false;
    int32_t securityBase = -1; // -1: not yet summed
    GameList<WarFront*> pressedFronts;
    GameList<WarFront*> calmFronts;
    GameList<std::pair<UnitType*, int32_t>> allocation;
    bool allocationFilled = false;
    int32_t frontCount = 0;
};
} // namespace Game
