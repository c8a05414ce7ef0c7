#pragma once

// Module tests in a small world without a session: nations "a" (p1, p2; the player's) and "b" (p3)
// on a running clock, a stage table of three stages (totals 0, 20, 40) with the eight curves
// curve n (x) = n x 10 x and a maximum step of 3, and a world cycle manager, all given to the
// modules' session lookups.

#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace moduleworldtestsupport
{
class ModuleWorldTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        clock = MakeClock();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1", "p2"}, ""}, {"b", {"p3"}, ""}});
        a = NationOf("a");
        b = NationOf("b");
        a->FinishSetUp(true);
        b->FinishSetUp(true);
        a->SetIsPlayer(true);
        table = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        for (float threshold : {0.0f, 20.0f, 40.0f})
        {
            Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
            stage->threshold = threshold;
            stage->firstTerm = threshold + 1.0f;
            table->stages->Add(stage);
        }
        VantoEngine::AnimationCurve** curves[] = {&table->curve1, &table->curve2, &table->curve3, &table->curve4,
                                                  &table->curve5, &table->curve6, &table->curve7, &table->curve8};
        for (int32_t i = 0; i < Game::NationStageTable::kCurveCount; ++i)
            *curves[i] = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f * static_cast<float>(i + 1));
        table->maximumStep = 3;
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        Game::SetSessionlessModuleWorld({table, cycle, registry, a});
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        NationWorldTest::TearDown();
    }

    // The module's binary form read into a fresh ownerless module of its kind and written again.
    static std::vector<uint8_t> Bytes(Game::NationModule& module)
    {
        Game::BinaryWriter writer;
        module.WriteBinary(writer);
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }

    Game::GameClock* clock = nullptr;
    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
    Game::NationStageTable* table = nullptr;
    Game::WorldCycleManager* cycle = nullptr;
};
} // namespace moduleworldtestsupport
