// A frame of the played sample with the nation ring open over a foreign province and five of its
// buttons testing their conditions (the bloc, war and peace buttons and a second bloc and war button)
// beside the same frame with the ring closed: time per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Diplomacy/MapActionButton.h"
#include "Game/UI/Diplomacy/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kRingBenchFrames = 2000;

struct RingBench
{
    RingBench()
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
        ring = hud.panels->GetNationRing();
        if (ring == nullptr || ring->buttons == nullptr || ring->buttons->Count() < 3)
        {
            error = "no nation ring";
            return;
        }
        // Two more buttons beside the built three: copies of the bloc and the war button.
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* copy = static_cast<VantoEngine::GameObject*>(
                VantoEngine::Object::Instantiate((*ring->buttons)[i]->get_gameObject()));
            copy->get_transform()->SetParent(ring->get_transform(), false);
        }
        ring->CollectButtons();
        // A camera whose selection is a province of an unaligned nation that is not the player's: the
        // bloc buttons show as well as the war buttons.
        cameraObject = VantoEngine::GameObject::New(scriptrt::StringNew("BenchCamera"));
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<Game::MapCameraController>();
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
            if (nation != session->GetPlayerNation() && nation->GetBloc() == nullptr &&
                !nation->GetProvinceViews().empty())
            {
                camera->selectedView = nation->GetProvinceViews()[0];
                camera->focusedNation = nation;
                break;
            }
        if (camera->selectedView == nullptr)
        {
            error = "no foreign province";
            return;
        }
        session->SetMapCamera(camera);
    }
    ~RingBench()
    {
        hud.Destroy();
        if (cameraObject != nullptr)
            VantoEngine::Object::DestroyImmediate(cameraObject);
        game.Stop();
        Logger().set_logEnabled(true);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }

    static VantoEngine::Logger& Logger()
    {
        return *static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    }
    // The engine's frame, then what the frame's update pass gives the ring and its active buttons.
    void Frame()
    {
        engine.Frame();
        ring->Update();
        for (int32_t i = 0; i < ring->buttons->Count(); ++i)
            if (Game::MapActionButton* button = (*ring->buttons)[i]; button->get_gameObject()->get_activeInHierarchy())
                button->Update();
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
    Game::MapActionMenu* ring = nullptr;
    VantoEngine::GameObject* cameraObject = nullptr;
    Game::MapCameraController* camera = nullptr;
    std::string error;
};

void RunRingFrames(benchmark::State& state, bool open)
{
    RingBench bench;
    if (!bench.Ready(state))
        return;
    if (open)
    {
        bench.ring->OpenAt(512.0f, 384.0f, 0.0f);
        if (!bench.ring->IsOpen())
        {
            state.SkipWithError("the ring did not open");
            return;
        }
    }
    for (int i = 0; i < 10; ++i)
        bench.Frame();
    for (auto _ : state)
        bench.Frame();
    int32_t shown = 0;
    for (int32_t i = 0; i < bench.ring->buttons->Count(); ++i)
        shown += (*bench.ring->buttons)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    state.counters["buttons_shown"] = shown;
}

void BM_FrameWithTheActionRingOpen(benchmark::State& state)
{
    RunRingFrames(state, true);
}
BENCHMARK(BM_FrameWithTheActionRingOpen)->Iterations(kRingBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same frames of the same game with the ring closed.
void BM_FrameWithTheActionRingClosedReference(benchmark::State& state)
{
    RunRingFrames(state, false);
}
BENCHMARK(BM_FrameWithTheActionRingClosedReference)->Iterations(kRingBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace
