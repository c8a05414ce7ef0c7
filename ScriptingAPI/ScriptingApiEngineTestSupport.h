#pragma once

// A fixture that runs the scripting API against the engine as the player does: the scripting manager
// opens "VantoEngine.dll" first and then the test's own assembly, binds the engine's classes to the
// API's, and the time and delayed-call managers let frames pass.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Platform/TimeSinceStartup.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scriptingapitests
{
inline double s_EngineTestNow = 0.0;
inline double EngineTestNow()
{
    return s_EngineTestNow;
}

class ScriptingApiEngineTest : public testing::Test
{
protected:
    // The assembly holding the test's game classes, opened after the engine's.
    explicit ScriptingApiEngineTest(const char* gameAssembly) : m_GameAssembly(gameAssembly) {}

    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();

        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {EngineString("VantoEngine.dll"), EngineString(m_GameAssembly)};
        {
            // The engine asks for classes this part of the API does not have yet; that is reported.
            LogCapture ignored;
            m_Manager->AwakeFromLoad(0);
        }

        s_EngineTestNow = 10.0;
        SetTimeSinceStartupSource(&EngineTestNow);
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
        for (int i = 0; i < 2; ++i) // past the time manager's first frames after its reset
            Frame();
    }

    void TearDown() override
    {
        for (int32_t id : m_GameObjects)
        {
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
        }
        m_Calls.ClearAll();
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
        DestroyAndFreeObject(m_Manager);
        GetMessageHandler().Cleanup();
        ClearLoadedScriptingAssemblies();
    }

    // An enabled behaviour of the script class on an active game object (Awake has run).
    NovaBehaviour& MakeBehaviour(ScriptingClass* klass, const char* name = "Holder")
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, false, 0, {"Transform"});
        Track(gameObject);
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScriptClass(klass);
        gameObject.Activate();
        return *behaviour;
    }

    void Track(GameObject& gameObject) { m_GameObjects.push_back(gameObject.GetInstanceID()); }

    // One frame of 0.1 s as the player loop runs it: the clock, the fixed steps, the behaviours'
    // update, the delayed calls and coroutines due, the end of the frame.
    void Frame()
    {
        s_EngineTestNow += 0.1;
        m_Time.Update();
        while (m_Time.StepFixedTime())
            m_Calls.Update(kRunFixedFrameRate);
        for (NovaBehaviour* behaviour : m_Updated)
            behaviour->Update();
        m_Calls.Update(kRunDynamicFrameRate);
        m_Calls.Update(kEndOfFrame);
    }

    const char* m_GameAssembly;
    NovaManager* m_Manager = nullptr;
    TimeManager m_Time{kMemTest};
    DelayedCallManager m_Calls{kMemTest};
    std::vector<int32_t> m_GameObjects;
    std::vector<NovaBehaviour*> m_Updated; // updated by Frame, in order
};
} // namespace scriptingapitests
