#pragma once

// The played sample with the built HUD in the session benchmark engine, its clock standing still: the
// set-up benchmarks of the game's screens start from. `error` says why it could not start; objects a
// benchmark adds go in `owned`, destroyed after the HUD and before the game stops.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"

struct SampleHudBench
{
    SampleHudBench()
    {
        ::RectTransform::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        Logger().set_logEnabled(false);
        error = game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                           [this] { engine.Frame(); });
        if (!error.empty())
            return;
        session = game.GetSession();
        session->GetClock()->SetSpeed(0);
        hud = Game::Authoring::HudBuilder::Build();
        hud.Activate();
        engine.Frame();
    }
    ~SampleHudBench()
    {
        hud.Destroy();
        for (VantoEngine::GameObject* object : owned)
            VantoEngine::Object::DestroyImmediate(object);
        game.Stop();
        Logger().set_logEnabled(true);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }
    SampleHudBench(const SampleHudBench&) = delete;
    SampleHudBench& operator=(const SampleHudBench&) = delete;

    static VantoEngine::Logger& Logger()
    {
        return *static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    }
    bool Ready(benchmark::State& state) const
    {
        if (!error.empty())
            state.SkipWithError(error.c_str());
        return error.empty();
    }

    GameSessionBenchEngine engine{true};
    std::unique_ptr<InputManager> input;
    livegametestsupport::LiveGame game;
    Game::GameSession* session = nullptr;
    Game::Authoring::HudObjects hud;
    std::vector<VantoEngine::GameObject*> owned;
    std::string error;
};
