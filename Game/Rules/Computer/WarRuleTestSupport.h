#pragma once

// A fighting front between n0 (the attacker, first side) and n2 in a chain of three nations, a stage
// table for the nations' kinds, the war manager as the session's, a disarm term worth 30 and a controller
// for n0 whose rules the tests attach.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace warruletestsupport
{
using Game::WarSideRecord;

inline VantoEngine::AnimationCurve* Constant(float value)
{
    return VantoEngine::AnimationCurve::Linear(-1.0e6f, value, 1.0e6f, value);
}

class WarRuleTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        stages = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        for (int32_t i = 0; i < 3; ++i)
            stages->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
        Game::SetSessionlessModuleWorld(
            {stages, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, nullptr});
        VantoEngine::Random::InitState(3);
        disarm = Game::PeaceTerm::New(Game::PeaceTerm::kDisarm, 30);
        wars->peaceTerms->Add(disarm);
        front = FightingFront(war);
        controller = static_cast<Game::NationController*>(
            Make(Game::NationController::StaticClass(), true, "Controller").GetInstance());
        controller->SetNation(N(0));
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    template <class Rule> Rule* Attach(const char* name)
    {
        auto* rule = static_cast<Rule*>(Make(Rule::StaticClass(), true, name).GetInstance());
        rule->Init(controller);
        controller->GetFirstRules().push_back(rule);
        return rule;
    }

    WarSideRecord* Own() const { return war->GetAttackerSideRecord(); }
    WarSideRecord* Theirs() const { return war->GetDefenderSideRecord(); }
    // The side proposes the disarm term as its demand.
    void ProposeDemand(WarSideRecord* side)
    {
        side->Reset();
        side->SetState(WarSideRecord::kOpponentGives);
        side->ToggleTerm(disarm, WarSideRecord::kOpponentGives);
        side->Propose();
    }
    void ProposeWhitePeace(WarSideRecord* side)
    {
        side->Reset();
        side->Propose();
    }
    bool IsRunning() const
    {
        return std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end();
    }
    // The running war ended without terms and a new one fighting.
    void FreshWar()
    {
        if (IsRunning())
        {
            war->CloseLink();
            war->Finish(false, false);
            wars->EndWar(war);
        }
        front = FightingFront(war);
    }
    // n0's balance.
    void SetScore(int32_t score) { front->SetBalance(score); }

    Game::NationStageTable* stages = nullptr;
    Game::PeaceTerm* disarm = nullptr;
    Game::War* war = nullptr;
    Game::WarFront* front = nullptr;
    Game::NationController* controller = nullptr;
};
} // namespace warruletestsupport
