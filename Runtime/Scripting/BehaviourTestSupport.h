#pragma once

// The scripted-behaviour world that behaviour tests share: the game object classes, the scripting
// runtime with one test assembly loaded, the engine types bound to that assembly's stand-in classes,
// and, where a test asks for them, the message handler and the frame managers on a test clock. Game
// objects made or tracked through the fixture are destroyed after each test.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace behaviourtestsupport
{
// An engine type and the test assembly's class that stands for it (read at set-up, once the
// runtime is up).
struct EngineClassBinding
{
    const TypeRecord* type;
    ScriptingClass* (*klass)();
};

// The parts of the world beyond the loaded assembly that a test asks for.
enum BehaviourWorldParts : uint32_t
{
    kBehaviourWorldBare = 0,
    kBehaviourWorldMessages = 1 << 0,      // the message handler, with the behaviour class's callbacks
    kBehaviourWorldFrameManagers = 1 << 1, // the time and delayed-call managers, on the test clock
};

// The test clock the frame managers read; tests advance it.
inline double s_BehaviourWorldNow = 0.0;
inline double BehaviourWorldNow()
{
    return s_BehaviourWorldNow;
}

inline bool BehaviourWorldQuietConsole(int, const char*, va_list)
{
    return false;
}

// The time and delayed-call managers on the test clock, for fixtures that let frames pass.
class BehaviourFrameManagers
{
protected:
    void StartFrameManagers()
    {
        s_BehaviourWorldNow = 10.0;
        SetTimeSinceStartupSource(&BehaviourWorldNow);
        m_Time.ResetTime(true);
        SetManagerByIndex(ManagerContext::kTimeManager, &m_Time);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, &m_Calls);
    }
    void StopFrameManagers()
    {
        m_Calls.ClearAll();
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
        SetTimeSinceStartupSource(nullptr);
    }

    TimeManager m_Time{kMemTest};
    DelayedCallManager m_Calls{kMemTest};
};

// Its fields and those of derived fixtures are scanned by the collector: tests keep managed objects there.
class BehaviourWorldTest : public testing::Test, public scriptrt::ScannedTestFixture, protected BehaviourFrameManagers
{
protected:
    // `assembly` is the one test assembly to load; null when the test loads its assemblies itself.
    BehaviourWorldTest(const char* assembly, uint32_t parts, std::vector<EngineClassBinding> bindings = {})
        : m_Assembly(assembly), m_Bindings(std::move(bindings)), m_Messages((parts & kBehaviourWorldMessages) != 0),
          m_FrameManagers((parts & kBehaviourWorldFrameManagers) != 0)
    {
    }

    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        if (m_Assembly != nullptr)
        {
            ScriptingImage* image = scriptrt::OpenAssembly(m_Assembly);
            ASSERT_NE(nullptr, image);
            SetLoadedScriptingImages(&image, 1);
        }
        for (const EngineClassBinding& binding : m_Bindings)
            SetScriptingClassForNativeType(*binding.type, binding.klass());
        if (m_Messages)
        {
            GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
            NovaBehaviour::InitializeClass();
            GetMessageHandler().ResolveCallbacks();
        }
        if (m_FrameManagers)
            StartFrameManagers();
    }

    void TearDown() override
    {
        DestroyGameObjects();
        if (m_FrameManagers)
            StopFrameManagers();
        if (m_CommonClassesMade)
        {
            CommonScriptingClasses::Destroy();
            UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
            m_CommonClassesMade = false;
        }
        if (m_Messages)
            GetMessageHandler().Cleanup();
        ClearLoadedScriptingAssemblies();
    }

    // A test assembly is not the engine assembly: the common table misses most of its names. Made
    // afresh with those failures unheard; the test fills in what it needs. Destroyed after the test.
    CommonScriptingClasses* MakeCommonClassesQuietly()
    {
        m_CommonClassesMade = true;
        CommonScriptingClasses::Destroy();
        LogCapture missing;
        const ConsolePrintOverride previous = SetConsolePrintOverride(&BehaviourWorldQuietConsole);
        CommonScriptingClasses* classes = GetCommonScriptingClasses();
        SetConsolePrintOverride(previous);
        return classes;
    }

    // A behaviour of `klass` on a new game object, activated when `active`.
    NovaBehaviour& Make(ScriptingClass* klass, bool active = false, const char* name = "Holder")
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, false, 0, {"Transform"});
        Track(gameObject);
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScriptClass(klass);
        if (active)
            gameObject.Activate();
        return *behaviour;
    }

    // Destroyed with its hierarchy after the test, unless already gone.
    void Track(GameObject& gameObject) { m_GameObjects.push_back(gameObject.GetInstanceID()); }

    void DestroyGameObjects()
    {
        for (int32_t id : m_GameObjects)
        {
            if (Object* object = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(static_cast<GameObject&>(*object));
        }
        m_GameObjects.clear();
    }

    std::vector<int32_t> m_GameObjects;

private:
    const char* m_Assembly;
    std::vector<EngineClassBinding> m_Bindings;
    bool m_Messages;
    bool m_FrameManagers;
    bool m_CommonClassesMade = false;
};
} // namespace behaviourtestsupport
