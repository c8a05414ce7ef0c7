#pragma once

// What the proposal panel shows of one bloc step the player may take (the bloc manager fills one record
// and reuses it), and the answer object of a computer nation's proposal to the player, whose accept and
// decline the choice popup calls later.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Bloc;
class BlocManager;
class Nation;

class ProposalDetails : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProposalDetails)
public:
    static ProposalDetails* New();

    Nation* proposer = nullptr;
    Nation* target = nullptr;
    int32_t kind = 0; // a ProposalKind
    Bloc* targetBloc = nullptr;
    float relation = 0.0f;
    float requiredRelation = 0.0f;
    float strengthRatio = 0.0f;
    float ownStrengthWeight = 0.0f;
    int32_t proposerValue = 0;
    int32_t requiredStrength = 0;
    int32_t moduleCost = 0;
    int32_t primaryCost = 0;
    int32_t leaderIncome = 0;
    int32_t economicWeight = 0;
    int32_t proposerReadyDay = 0;
    bool canProceed = false;
};

class ProposalAnswer : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProposalAnswer)
public:
    static ProposalAnswer* New(Nation* proposer, Nation* target, BlocManager* manager);

    void Accept() const;
    void Decline() const;

    Nation* proposer = nullptr;
    Nation* target = nullptr;
    BlocManager* manager = nullptr;
};
} // namespace Game
