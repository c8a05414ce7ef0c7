#pragma once

// The engine as the player runs a game, for benchmarks that play a whole session: the scripting manager
// opens the API and "Game.dll" (linked into the program) and binds the engine's classes, the time and
// delayed-call managers run frames on a clock that advances a tenth of a second a frame, a screen
// manager stands in for the display, and the preferences and saves go to a folder of the engine's own.

#include <cstdlib>

#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/BehaviourFrame.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/UIAssembly.h"

class GameSessionBenchEngine
{
public:
    // With `withScreens`, the UI library's assembly and the canvas classes too, for the game's screens.
    explicit GameSessionBenchEngine(bool withScreens = false)
    {
        ready = m_Folder.Create("gamesessionbench");
        m_Config.Set(m_Folder.GetPath().c_str());
        m_Saves.Set((m_Folder.GetPath() + "/saves").c_str());
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        if (withScreens)
            InitializeCanvasClassesForTests();
        scriptrt::Initialize();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        s_Now = 10.0;
        SetTimeSinceStartupSource(&Now);
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
        RegisterAllInternalCalls();
        m_Manager =
            static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemDefault, kCreateObjectDefault));
        // Built in place: moving a short string into the list trips a false -Warray-bounds at -O2.
        auto& assemblies = m_Manager->GetAssemblyNames();
        assemblies.clear();
        assemblies.emplace_back("VantoEngine.dll");
        if (withScreens)
            assemblies.emplace_back(VantoEngine::UI::kUIAssembly);
        assemblies.emplace_back("Game.dll");
        m_Manager->AwakeFromLoad(0);
        m_SavedScreen = GetScreenManagerPtr();
        // A fixed 800 x 600 display, as a headless player has one size.
        m_Screen.SetScreenSize(800, 600);
        SetScreenManager(&m_Screen);
        for (int i = 0; i < 2; ++i) // past the time manager's first frames after its reset
            Frame();
    }
    ~GameSessionBenchEngine()
    {
        SetScreenManager(m_SavedScreen);
        DestroyAndFreeObject(m_Manager);
        m_Calls.ClearAll();
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
        scriptrt::CollectFull();
        ClearLoadedScriptingAssemblies();
        GetMessageHandler().Cleanup();
    }
    GameSessionBenchEngine(const GameSessionBenchEngine&) = delete;
    GameSessionBenchEngine& operator=(const GameSessionBenchEngine&) = delete;

    // One frame: the clock, the fixed steps, the delayed calls and coroutines due, the end of the frame.
    void Frame()
    {
        s_Now += 0.1;
        m_Time.Update();
        while (m_Time.StepFixedTime())
            m_Calls.Update(kRunFixedFrameRate);
        m_Calls.Update(kRunDynamicFrameRate);
        m_Calls.Update(kEndOfFrame);
        // As the player loop's memory maintenance ends each frame.
        scriptrt::RunPendingFinalizers();
    }

    // One frame of `seconds` with the behaviours' passes as the player loop runs them (FixedUpdate,
    // Update, LateUpdate and the delayed calls and coroutines between).
    void PlayerFrame(double seconds)
    {
        s_Now += seconds;
        RunBehaviourFrame(m_Time, m_Calls);
    }

    bool ready = false;

private:
    static double Now() { return s_Now; }
    static inline double s_Now = 0.0;

    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME"};
    ScopedEnvironment m_Saves{"VANTO_SAVE_FOLDER"};
    TimeManager m_Time{kMemDefault};
    DelayedCallManager m_Calls{kMemDefault};
    NovaManager* m_Manager = nullptr;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
};
