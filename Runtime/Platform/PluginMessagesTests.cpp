#include "Runtime/Platform/PluginMessages.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace pluginmessagetests
{
std::vector<std::string>* s_Received = nullptr;
GameObject* s_VanishTarget = nullptr;

constexpr const char* kPluginTestAssembly = "PluginMessagesTests.dll";

class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};

// A script behaviour: records what it is sent; "Echo" answers every message with another one.
class Receiver : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Receiver)
public:
    void OnText(scriptrt::String* text) { s_Received->push_back("text " + scriptrt::StringToUTF8(text)); }
    void OnPing() { s_Received->push_back("ping"); }
    // Destroys the game object it belongs to.
    void Vanish()
    {
        s_Received->push_back("vanish");
        if (s_VanishTarget != nullptr)
            DestroyGameObjectHierarchy(*std::exchange(s_VanishTarget, nullptr));
    }
    void Echo(scriptrt::String* text)
    {
        s_Received->push_back("echo " + scriptrt::StringToUTF8(text));
        QueuePluginMessage("Target", "Echo", "again");
    }
};
} // namespace pluginmessagetests
using pluginmessagetests::EngineNovaBehaviour;
using pluginmessagetests::EngineObject;
using pluginmessagetests::Receiver;

SCRIPTRT_CLASS(EngineObject, pluginmessagetests::kPluginTestAssembly, "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, pluginmessagetests::kPluginTestAssembly, "VantoEngine", "NovaBehaviour",
               EngineObject)
{
}
SCRIPTRT_CLASS(Receiver, pluginmessagetests::kPluginTestAssembly, "Game", "Receiver", EngineNovaBehaviour)
{
    c.AddMethod<&Receiver::OnText>("OnText");
    c.AddMethod<&Receiver::OnPing>("OnPing");
    c.AddMethod<&Receiver::Vanish>("Vanish");
    c.AddMethod<&Receiver::Echo>("Echo");
}

namespace
{
std::vector<std::string>* s_PluginConsole = nullptr;

bool PluginMessagesCaptureConsole(int, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    if (s_PluginConsole != nullptr)
        s_PluginConsole->push_back(text);
    return false;
}

class PluginMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(pluginmessagetests::kPluginTestAssembly);
        ASSERT_NE(image, nullptr);
        SetLoadedScriptingImages(&image, 1);
        pluginmessagetests::s_Received = &m_Received;
        s_PluginConsole = &m_Console;
        m_PreviousOverride = SetConsolePrintOverride(&PluginMessagesCaptureConsole);
        ProcessQueuedPluginMessages(); // nothing left from elsewhere
        m_Console.clear();
    }

    void TearDown() override
    {
        ProcessQueuedPluginMessages();
        SetConsolePrintOverride(m_PreviousOverride);
        s_PluginConsole = nullptr;
        pluginmessagetests::s_Received = nullptr;
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        if (pluginmessagetests::s_VanishTarget != nullptr)
            DestroyGameObjectHierarchy(*std::exchange(pluginmessagetests::s_VanishTarget, nullptr));
        ClearLoadedScriptingAssemblies();
    }

    GameObject& MakeTarget(const char* name, int behaviours)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_GameObjects.push_back(&gameObject);
        for (int i = 0; i < behaviours; ++i)
        {
            EngineString error;
            auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
            EXPECT_NE(behaviour, nullptr) << error.c_str();
            if (behaviour != nullptr)
                behaviour->SetScriptClass(Receiver::StaticClass());
        }
        return gameObject;
    }

    static PluginMessageArgument Nested(int depth)
    {
        PluginMessageArgument argument;
        argument.type = kPluginArgumentInt;
        argument.intValue = 7;
        for (int i = 1; i < depth; ++i)
        {
            PluginMessageArgument outer;
            outer.type = kPluginArgumentArray;
            outer.elements.push_back(argument);
            argument = outer;
        }
        return argument;
    }

    // The innermost value of a chain of one-element arrays, with the number of levels walked.
    static ScriptingObject* Innermost(ScriptingObject* object, int& levels)
    {
        levels = 1;
        while (object != nullptr && scriptrt::ObjectGetClass(object) != scriptrt::ClassFor<int32_t>())
        {
            auto* array = reinterpret_cast<ScriptingArray*>(object);
            EXPECT_EQ(GetScriptingArrayLength(array), 1u);
            object = GetScriptingArrayElement(array, 0);
            ++levels;
        }
        return object;
    }

    std::vector<std::string> m_Received;
    std::vector<std::string> m_Console;
    std::vector<GameObject*> m_GameObjects;
    ConsolePrintOverride m_PreviousOverride = nullptr;
};

TEST_F(PluginMessagesTest, MessageToAMissingObjectPrintsOneLineAndTheRestAreDelivered)
{
    MakeTarget("Target", 1);
    QueuePluginMessage("Nobody", "OnText", "lost");
    QueuePluginMessage("Target", "OnText", "hello");

    ProcessQueuedPluginMessages();

    EXPECT_EQ(m_Console, (std::vector<std::string>{"SendMessage: object Nobody not found!\n"}));
    EXPECT_EQ(m_Received, (std::vector<std::string>{"text hello"}));
    EXPECT_EQ(GetQueuedPluginMessageCount(), 0u);
}

TEST_F(PluginMessagesTest, EveryBehaviourWithTheMethodReceivesItAndAMissingMethodPrintsTheReceiverLine)
{
    MakeTarget("Target", 2);
    QueuePluginMessage("Target", "OnText", "both");
    QueuePluginMessage("Target", "OnPing", "ignored argument");
    QueuePluginMessage("Target", "OnMissing", "x");

    ProcessQueuedPluginMessages();

    EXPECT_EQ(m_Received, (std::vector<std::string>{"text both", "text both", "ping", "ping"}));
    EXPECT_EQ(m_Console, (std::vector<std::string>{
                             "SendMessage: object Target does not have receiver for function OnMissing!\n"}));
}

TEST_F(PluginMessagesTest, AReceiverMayDestroyItsGameObject)
{
    GameObject& target = MakeTarget("Target", 2);
    m_GameObjects.clear(); // the receiver destroys it
    pluginmessagetests::s_VanishTarget = &target;
    QueuePluginMessage("Target", "Vanish", "");

    ProcessQueuedPluginMessages();

    EXPECT_EQ(m_Received, (std::vector<std::string>{"vanish"}));
    EXPECT_TRUE(m_Console.empty());
}

TEST_F(PluginMessagesTest, InactiveObjectIsNotFound)
{
    GameObject& target = MakeTarget("Target", 1);
    target.SetActive(false);
    QueuePluginMessage("Target", "OnText", "x");

    ProcessQueuedPluginMessages();

    EXPECT_TRUE(m_Received.empty());
    ASSERT_EQ(m_Console.size(), 1u);
}

// A receiver that answers every message with another one must not keep the pass from ending: what
// it queues waits for the next frame.
TEST_F(PluginMessagesTest, MessagesQueuedDuringDeliveryWaitForTheNextPass)
{
    MakeTarget("Target", 1);
    QueuePluginMessage("Target", "Echo", "first");

    ProcessQueuedPluginMessages();
    EXPECT_EQ(m_Received, (std::vector<std::string>{"echo first"}));
    EXPECT_EQ(GetQueuedPluginMessageCount(), 1u);

    ProcessQueuedPluginMessages();
    EXPECT_EQ(m_Received, (std::vector<std::string>{"echo first", "echo again"}));
    EXPECT_EQ(GetQueuedPluginMessageCount(), 1u);
}

TEST_F(PluginMessagesTest, MessagesFromOtherThreadsArriveAtTheNextPassInOrder)
{
    MakeTarget("Target", 1);
    constexpr int kPerThread = 200;
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t)
        producers.emplace_back(
            [t]
            {
                for (int i = 0; i < kPerThread; ++i)
                    QueuePluginMessage("Target", "OnText", (std::to_string(t) + ":" + std::to_string(i)).c_str());
            });
    // Deliveries run while the producers queue; nothing is lost or delivered twice.
    for (int pass = 0; pass < 20; ++pass)
        ProcessQueuedPluginMessages();
    for (std::thread& producer : producers)
        producer.join();
    ProcessQueuedPluginMessages();

    ASSERT_EQ(m_Received.size(), 4u * kPerThread);
    std::vector<int> next(4, 0);
    for (const std::string& received : m_Received)
    {
        const int thread = received[5] - '0';
        EXPECT_EQ(received, "text " + std::to_string(thread) + ":" + std::to_string(next[thread]));
        ++next[thread];
    }
}

TEST_F(PluginMessagesTest, ArgumentsConvertByType)
{
    PluginMessageArgument integer;
    integer.type = kPluginArgumentInt;
    integer.intValue = -5;
    PluginMessageArgument real;
    real.type = kPluginArgumentFloat;
    real.floatValue = 2.5f;
    PluginMessageArgument text;
    text.type = kPluginArgumentText;
    text.text = std::string_view("a\0b", 3);
    PluginMessageArgument none;
    none.type = 9;
    PluginMessageArgument array;
    array.type = kPluginArgumentArray;
    array.elements = {integer, real, text, none};

    ScriptingObject* converted = ConvertPluginMessageArgument(array);
    ASSERT_NE(converted, nullptr);
    auto* elements = reinterpret_cast<ScriptingArray*>(converted);
    ASSERT_EQ(GetScriptingArrayLength(elements), 4u);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(GetScriptingArrayElement(elements, 0))), -5);
    EXPECT_EQ(*static_cast<float*>(ScriptingObjectUnbox(GetScriptingArrayElement(elements, 1))), 2.5f);
    const EngineString textBack =
        ScriptingStringToUTF8(static_cast<ScriptingString*>(GetScriptingArrayElement(elements, 2)));
    EXPECT_EQ(std::string(textBack.data(), textBack.size()), std::string("a\0b", 3)); // the counted length is kept
    EXPECT_EQ(GetScriptingArrayElement(elements, 3), nullptr);
    EXPECT_EQ(ConvertPluginMessageArgument(none), nullptr);
}

TEST_F(PluginMessagesTest, NestingDeeperThanTenBecomesNull)
{
    int levels = 0;
    ScriptingObject* ten = Innermost(ConvertPluginMessageArgument(Nested(kMaxPluginArgumentDepth)), levels);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(levels, kMaxPluginArgumentDepth);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingObjectUnbox(ten)), 7);

    EXPECT_EQ(Innermost(ConvertPluginMessageArgument(Nested(kMaxPluginArgumentDepth + 1)), levels), nullptr);
    EXPECT_EQ(levels, kMaxPluginArgumentDepth + 1);
}
} // namespace
