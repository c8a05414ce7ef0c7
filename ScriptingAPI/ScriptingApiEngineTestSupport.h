#pragma once

// A fixture that runs the scripting API against the engine as the player does: the scripting manager
// opens "VantoEngine.dll" first and then the test's own assembly, binds the engine's classes to the
// API's, and the time and delayed-call managers let frames pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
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
// Required entries of the engine's table of common classes that stay unresolved: classes the API does
// not define at all (none: each one the table requires is defined, so a start logs no missing type)...
inline const std::vector<std::string> kUndefinedCommonEntries = {};
// ...and, until they are built, the classes of other parts of the API, with who builds them. An entry
// found resolved must leave this list, so it only shrinks.
struct PendingCommonClass
{
    const char* className; // "Namespace.Class"; its method entries are covered too
    const char* owner;
};
inline const std::vector<PendingCommonClass> kPendingCommonClasses = {};

// The required entries the current table left empty: "Namespace.Class" or "Namespace.Class::Method".
inline std::vector<std::string> UnresolvedRequiredCommonEntries()
{
    std::vector<std::string> unresolved;
    const CommonScriptingClasses* table = GetCommonScriptingClasses();
    size_t count = 0;
    const CommonScriptingEntry* entries = GetCommonScriptingEntries(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CommonScriptingEntry& entry = entries[i];
        const std::string className = std::string(entry.nameSpace) + "." + entry.className;
        if (entry.kind == kCommonRequiredClass && table->*entry.classSlot == nullptr)
            unresolved.push_back(className);
        else if (entry.kind == kCommonRequiredMethod && (table->*entry.methodSlot).IsNull())
            unresolved.push_back(className + "::" + entry.methodName);
    }
    return unresolved;
}

// Every required entry resolves but the undefined ones and those of classes still pending.
inline void ExpectOnlyUndefinedCommonEntriesUnresolved()
{
    std::vector<std::string> undefined;
    std::vector<std::string> unexpected;
    std::vector<bool> pendingSeen(kPendingCommonClasses.size(), false);
    for (const std::string& entry : UnresolvedRequiredCommonEntries())
    {
        const std::string className = entry.substr(0, entry.find("::"));
        bool pending = false;
        for (size_t i = 0; i < kPendingCommonClasses.size(); ++i)
            if (className == kPendingCommonClasses[i].className)
                pending = pendingSeen[i] = true;
        if (std::find(kUndefinedCommonEntries.begin(), kUndefinedCommonEntries.end(), entry) !=
            kUndefinedCommonEntries.end())
            undefined.push_back(entry);
        else if (!pending)
            unexpected.push_back(entry);
    }
    EXPECT_EQ(kUndefinedCommonEntries, undefined);
    EXPECT_TRUE(unexpected.empty()) << "unresolved: " << ::testing::PrintToString(unexpected);
    for (size_t i = 0; i < kPendingCommonClasses.size(); ++i)
        EXPECT_TRUE(pendingSeen[i]) << kPendingCommonClasses[i].className
                                    << " resolves now: take it off kPendingCommonClasses";
}

class ScriptingApiEngineTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    // The assembly holding the test's game classes, opened after the engine's (and after a library
    // assembly the game classes build on, when one is given).
    explicit ScriptingApiEngineTest(const char* gameAssembly, const char* libraryAssembly = nullptr)
        : BehaviourWorldTest(nullptr, behaviourtestsupport::kBehaviourWorldMessages |
                                          behaviourtestsupport::kBehaviourWorldFrameManagers),
          m_GameAssembly(gameAssembly), m_LibraryAssembly(libraryAssembly)
    {
    }

    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        RegisterAllInternalCalls();
        m_Manager = static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemTest, kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {EngineString("VantoEngine.dll")};
        if (m_LibraryAssembly != nullptr)
            m_Manager->GetAssemblyNames().emplace_back(m_LibraryAssembly);
        m_Manager->GetAssemblyNames().emplace_back(m_GameAssembly);
        {
            LogCapture unresolvedReported; // checked on the table itself below
            m_Manager->AwakeFromLoad(0);
        }
        ExpectOnlyUndefinedCommonEntriesUnresolved();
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
        // The script records the engine made for classes added through the API (AddComponent<T>).
        for (const int32_t script : m_Manager->GetScripts())
            if (Object* made = FindObjectInRegistry(script))
                DestroyAndFreeObject(made);
        DestroyAndFreeObject(m_Manager);
        BehaviourWorldTest::TearDown();
    }

    // An enabled behaviour of the script class on an active game object (Awake has run).
    NovaBehaviour& MakeBehaviour(ScriptingClass* klass, const char* name = "Holder") { return Make(klass, true, name); }

    // One frame of 0.1 s (or `seconds`) as the player loop runs it: the clock, the fixed steps, the
    // behaviours' update, the delayed calls and coroutines due, the end of the frame.
    void Frame() { Frame(0.1); }
    void Frame(double seconds)
    {
        behaviourtestsupport::s_BehaviourWorldNow += seconds;
        m_Time.Update();
        while (m_Time.StepFixedTime())
            m_Calls.Update(kRunFixedFrameRate);
        for (NovaBehaviour* behaviour : m_Updated)
            behaviour->Update();
        m_Calls.Update(kRunDynamicFrameRate);
        m_Calls.Update(kEndOfFrame);
    }

    const char* m_GameAssembly;
    const char* m_LibraryAssembly;
    NovaManager* m_Manager = nullptr;
    std::vector<NovaBehaviour*> m_Updated; // updated by Frame, in order
};

// The same with the engine's rectangle transforms and their dimensions message.
class RectTransformEngineTest : public ScriptingApiEngineTest
{
protected:
    explicit RectTransformEngineTest(const char* gameAssembly, const char* libraryAssembly = nullptr)
        : ScriptingApiEngineTest(gameAssembly, libraryAssembly)
    {
    }

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        ::RectTransform::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        ScriptingApiEngineTest::TearDown();
        ::RectTransform::CleanupClass();
    }
};
} // namespace scriptingapitests
