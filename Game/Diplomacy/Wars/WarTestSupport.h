#pragma once

// The world the war tests fight in: nations in a chain of provinces, a bloc manager, a clock whose
// daily group 0 drives the fronts, and a war manager bound to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/ProvinceView.h"

namespace wartests
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::FrontState;
using Game::Nation;
using Game::War;
using Game::WarFront;
using Game::WarManager;

class WarTest : public DiplomacyWorldTest
{
protected:
    // `count` nations "n0".. in a chain of provinces one unit apart, every view connected to its
    // capital, relations with war amounts, a bloc manager, a clock whose daily group 0 drives the
    // fronts, and each nation a host with 20 "infantry" (a core unit of kind 2).
    void MakeWarWorld(int32_t count)
    {
        MakeWorld(count);
        relations->warEnemiesAmount = -40.0f;
        relations->warAlliesAmount = 15.0f;
        relations->Rebuild();
        blocs = MakeBlocManager();
        for (Nation* nation : registry->GetNations())
            for (Game::ProvinceView* view : nation->GetProvinceViews())
                view->SetLinkedToCapital(true);
        infantry = (*database->unitTypes)[0];
        infantry->core = true;
        infantry->kind = 2;
        for (Nation* nation : registry->GetNations())
        {
            nation->SetModuleHost(Game::NationModuleHost::New(nation, database, nullptr));
            nation->GetModuleHost()->AddStock(infantry, 20, true);
        }
        warClock = MakeWarClock();
        NovaBehaviour& native = Make(WarManager::StaticClass(), false, "Wars");
        wars = static_cast<WarManager*>(native.GetInstance());
        warsBehaviour = &native;
        native.GetGameObject().Activate();
        wars->BindWorld(registry, relations, warClock);
        wars->BindUnitTypes(database->unitTypes);
        wars->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, War*) { ++endedCount; });
        endedCount = 0;
    }

    Game::GameClock* MakeWarClock()
    {
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "WarClock");
        auto* made = static_cast<Game::GameClock*>(native.GetInstance());
        made->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        made->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        made->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        made->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        auto* group = static_cast<Game::TimeGroup*>(MakePrefab(Game::TimeGroup::StaticClass(), "Fronts").GetInstance());
        group->id = WarManager::kTimeGroupId;
        group->daily = true;
        made->groupPrefabs->Add(group);
        native.GetGameObject().Activate();
        return made;
    }

    // A bloc led by the first nation with the others as members.
    Game::Bloc* MakeBloc(std::initializer_list<int32_t> members)
    {
        Game::Bloc* bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(N(*members.begin()));
        for (auto it = members.begin() + 1; it != members.end(); ++it)
            bloc->AddMember(N(*it), true);
        return bloc;
    }

    int32_t Available(int32_t nation) const { return N(nation)->GetModuleHost()->GetAssigned(infantry); }
    int32_t Owned(int32_t nation) const { return N(nation)->GetModuleHost()->GetTotal(infantry); }

    static int32_t Holds(Nation* nation, War* war)
    {
        return static_cast<int32_t>(std::count(nation->GetWars().begin(), nation->GetWars().end(), war));
    }

    static int32_t Warmonger(Nation* nation)
    {
        const Game::IntValueModule* points = Game::IntValueModule::Of(nation->GetKind4Module());
        return points != nullptr ? points->Value : -1;
    }

    void NextDay() { warClock->AdvanceDay(); }

    // The wars saved, read back whole and restored over the live ones, which save the same bytes again
    // (the first difference named). The bytes first saved; empty when the read failed.
    std::vector<uint8_t> ReloadWars()
    {
        Game::BinaryWriter first;
        wars->WriteSave(first);
        Game::BinaryReader reader(first.Bytes());
        Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
        if (data == nullptr)
        {
            ADD_FAILURE() << "the saved wars do not read back";
            return {};
        }
        EXPECT_EQ(reader.Remaining(), 0u);
        wars->RestoreFromSave(*data);
        Game::BinaryWriter second;
        wars->WriteSave(second);
        const std::vector<uint8_t> saved(first.Bytes().begin(), first.Bytes().end());
        const std::vector<uint8_t> again(second.Bytes().begin(), second.Bytes().end());
        const auto differ = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
        EXPECT_TRUE(saved == again) << "sizes " << saved.size() << " and " << again.size() << ", first difference at "
                                    << (differ.first - saved.begin());
        return saved;
    }

    // A running war between n0 and n2 whose front is fighting.
    WarFront* FightingFront(War*& war)
    {
        war = wars->StartWar(N(0), N(2), false, true);
        WarFront* front = war->CreateLink(0);
        front->Start();
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        return front;
    }

    // An event manager holding one event keyed "victory" (one stage), the event the war manager's
    // victory key names; the key itself is left to the test.
    Game::ScenarioEventDefinition* MakeVictoryEvent(Game::ScenarioEventManager*& events)
    {
        auto* driver = static_cast<Game::ScenarioEventDriver*>(
            Make(Game::ScenarioEventDriver::StaticClass(), true, "Driver").GetInstance());
        events = static_cast<Game::ScenarioEventManager*>(
            Make(Game::ScenarioEventManager::StaticClass(), true, "Events").GetInstance());
        events->scenarioDriver = driver;
        events->BindWorld(registry, nullptr);
        events->poolChance = 0;
        events->poolCChance = 0;
        Game::ScenarioEventDefinition* victory = Game::ScenarioEventDefinition::New();
        victory->eventKey = scriptrt::StringNew("victory");
        victory->AddStage(Game::EventStage::New());
        events->ownEvents->Add(victory);
        events->Initialize();
        return victory;
    }

    // A battle type whose exchanges neither move a contest nor kill: the contest moves only as a test
    // sets it.
    static Game::BattleType* StillBattle()
    {
        Game::BattleType* still = Game::BattleType::New("still");
        still->progressMultiplier = 0.0f;
        still->chanceFactor = 0.0f;
        return still;
    }

    static Game::WarOperationDefinition* Worth(int32_t points)
    {
        return Game::WarOperationDefinition::New(("worth" + std::to_string(points)).c_str(), points);
    }

    Game::BlocManager* blocs = nullptr;
    Game::GameClock* warClock = nullptr;
    WarManager* wars = nullptr;
    NovaBehaviour* warsBehaviour = nullptr; // its Update runs in Frame once listed in m_Updated
    Game::UnitType* infantry = nullptr;
    static inline int32_t endedCount = 0;
};

// A fighting front between n0 and n2 whose sides each committed 6 infantry, and an operation "raid"
// worth 10 that asks 4 of them of either side, decided by its progress alone (a still battle type).
class WarOperationTest : public WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        front = FightingFront(war);
        definition = Game::WarOperationDefinition::New("raid", 10);
        wars->battleTypes->Add(StillBattle());
        definition->launcherRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
        definition->opponentRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
        wars->operations->Add(definition);
        front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(6);
        front->GetSecondSide()->GetForces()->FindEntry(infantry)->Commit(6);
    }

    // Launched by the side (the first side by default) and started.
    Game::WarOperation* Launch(Game::FrontSide* side = nullptr)
    {
        Game::WarOperation* operation = (side != nullptr ? side : front->GetFirstSide())->LaunchOperation(definition);
        while (operation != nullptr && !operation->IsStarted())
            operation->DailyStep();
        return operation;
    }

    War* war = nullptr;
    WarFront* front = nullptr;
    Game::WarOperationDefinition* definition = nullptr;
};
} // namespace wartests
