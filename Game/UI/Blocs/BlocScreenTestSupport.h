#pragma once

// The bloc screens' tests: the war tests' world with the HUD built over it, the session holding the
// world's bloc manager, war manager and relations, and the player (the second nation) leading a bloc with
// the first; a catalogue of three policies of 20 days with a cooldown of 10.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Testing/WarHudTestSupport.h"

namespace blocscreentestsupport
{
class BlocScreenTest : public warhudtestsupport::WarHudTest
{
protected:
    static constexpr int32_t kDuration = 20;
    static constexpr int32_t kCooldown = 10;

    // `count` nations, the second the player's, leading a bloc with the first unless told not to.
    void StartBlocWorld(int32_t count = 2, bool playerBloc = true)
    {
        MakeWarWorld(count);
        blocs->projectDurationDays = kDuration;
        blocs->projectCooldownDays = kCooldown;
        roads = Policy("roads", 6.0f);
        ports = Policy("ports", 2.0f);
        mines = Policy("mines", 0.0f);
        if (playerBloc)
        {
            bloc = MakeBloc({1, 0});
            bloc->SetRequiredRelation(40.0f);
        }
        StartHudOnWorld();
    }

    void BeforeHudBuilt() override
    {
        Game::GameSession* session = Game::GameSession::GetCurrent();
        session->SetBlocManager(blocs);
        session->SetWarManager(wars);
        session->SetRelations(relations);
    }

    Game::BlocProject* Policy(const char* id, float relationChange)
    {
        Game::BlocProject* policy = Game::BlocProject::New();
        policy->id = scriptrt::StringNew(id);
        policy->title = scriptrt::StringNew(id);
        policy->relationChange = relationChange;
        blocs->projectCatalogue->Add(policy);
        return policy;
    }

    // The clock one day on and the manager's daily step.
    void Days(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            NextDay();
            blocs->Tick();
        }
    }

    Game::Bloc* bloc = nullptr;
    Game::BlocProject* roads = nullptr;
    Game::BlocProject* ports = nullptr;
    Game::BlocProject* mines = nullptr;
};
} // namespace blocscreentestsupport
