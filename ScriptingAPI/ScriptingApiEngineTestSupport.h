#pragma once

// A fixture that runs the scripting API against the engine as the player does: the scripting manager
// opens "VantoEngine.dll" first and then the test's own assembly, binds the engine's classes to the
// API's, and the time and delayed-call managers let frames pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scriptingapitests
{
// The engine's table of common classes names two classes the API does not define; every other
// entry resolves, so these two reports are all that building the table may log.
inline const std::vector<std::string> kUnresolvedCommonEntries = {
    "Unable to find type [VantoEngine.dll]VantoEngine.Experimental.Director.ScriptPlayable",
    "Unable to find type [VantoEngine.dll]VantoEngine.HostData",
};

inline std::vector<std::string> CapturedTexts(const LogCapture& capture)
{
    std::vector<std::string> texts;
    for (const LogCapture::Message& message : capture.Messages())
        texts.push_back(message.text);
    return texts;
}

class ScriptingApiEngineTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // The assembly holding the test's game classes, opened after the engine's.
    explicit ScriptingApiEngineTest(const char* gameAssembly)
        : BehaviourWorldTest(nullptr, behaviourtestsupport::kBehaviourWorldMessages |
                                          behaviourtestsupport::kBehaviourWorldFrameManagers),
          m_GameAssembly(gameAssembly)
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        RegisterAllInternalCalls();
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {EngineString("VantoEngine.dll"), EngineString(m_GameAssembly)};
        {
            LogCapture unresolved;
            m_Manager->AwakeFromLoad(0);
            EXPECT_EQ(kUnresolvedCommonEntries, CapturedTexts(unresolved));
        }
        for (int i = 0; i < 2; ++i) // past the time manager's first frames after its reset
            Frame();
    }

    void TearDown() override
    {
        // Loading the manager subscribed the unhandled-exception catcher once more; the player loads it
        // once in its life.
        scriptrt::AppDomain::GetCurrentDomain()->remove_UnhandledException(
            static_cast<scriptrt::UnhandledExceptionEventHandler*>(VantoEngine::UnhandledExceptionHandler::s_Catcher));
        DestroyGameObjects();
        DestroyAndFreeObject(m_Manager);
        BehaviourWorldTest::TearDown();
    }

    // An enabled behaviour of the script class on an active game object (Awake has run).
    NovaBehaviour& MakeBehaviour(ScriptingClass* klass, const char* name = "Holder") { return Make(klass, true, name); }

    // One frame of 0.1 s as the player loop runs it: the clock, the fixed steps, the behaviours'
    // update, the delayed calls and coroutines due, the end of the frame.
    void Frame()
    {
        behaviourtestsupport::s_BehaviourWorldNow += 0.1;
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
    std::vector<NovaBehaviour*> m_Updated; // updated by Frame, in order
};
} // namespace scriptingapitests
