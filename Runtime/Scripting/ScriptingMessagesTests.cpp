/*
 * Runs the three sending functions against a small hierarchy whose behaviours use the managed
 * class Listener. Listener appends the game object's name and the text to a shared log, so a test
 * can check who was reached and in what order. The fixture loads the assemblies and builds the
 * hierarchy before each test, then destroys the objects before it clears the assemblies.
 */
#include "Runtime/Scripting/ScriptingMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace scriptingmessagestests
{
constexpr const char* kMessagesAssembly = "ScriptingMessagesTests.dll";
// Written by the managed methods and read by the tests; SetUp empties it so that no entries carry
// over.
std::vector<std::string> s_MessageLog;

// Logs the name of its game object with what it heard.
class Listener : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Listener)
public:
    ::NovaBehaviour& Native() { return *static_cast<::NovaBehaviour*>(GetNativePtr()); }
    void Hear(scriptrt::String* text)
    {
        s_MessageLog.push_back(std::string(Native().GetGameObject().GetName()) + ":" + scriptrt::StringToUTF8(text));
    }
    // Destroys the receiver's own game object, with everything below it, while the message is
    // still being delivered.
    void Vanish() { DestroyGameObjectHierarchy(Native().GetGameObject()); }
};
} // namespace scriptingmessagestests

using scriptingmessagestests::Listener;

SCRIPTRT_CLASS(Listener, scriptingmessagestests::kMessagesAssembly, "Game", "Listener", VantoEngine::NovaBehaviour)
{
    // Messages are matched against these registered strings. "Missing" is not among them, so that
    // lookup fails.
    c.AddMethod<&Listener::Hear>("Hear");
    c.AddMethod<&Listener::Vanish>("Vanish");
}

namespace
{
using scriptingmessagestests::s_MessageLog;

class ScriptingMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        scriptrt::Initialize();
        // The engine's assembly first, as the player loads it, then the game's.
        ScriptingImage* images[] = {scriptrt::OpenAssembly("VantoEngine.dll"),
                                    scriptrt::OpenAssembly(scriptingmessagestests::kMessagesAssembly)};
        ASSERT_NE(nullptr, images[0]);
        ASSERT_NE(nullptr, images[1]);
        SetLoadedScriptingImages(images, 2);
        s_MessageLog.clear();
        // root -> middle -> leaf, plus an inactive child of the root.
        m_Root = &Make("root", nullptr);
        m_Middle = &Make("middle", m_Root);
        m_Leaf = &Make("leaf", m_Middle);
        m_Sleeper = &Make("sleeper", m_Root);
        // Put to sleep only after Make has attached its behaviour: it has a method that would
        // answer, and only its inactive state keeps it silent.
        m_Sleeper->SetActive(false);
    }
    void TearDown() override
    {
        // Looked up by ID because a test may have destroyed the root; destroying it takes the
        // remaining descendants along.
        if (Object* root = FindObjectInRegistry(m_RootID))
            DestroyGameObjectHierarchy(static_cast<GameObject&>(*root));
        ClearLoadedScriptingAssemblies();
    }

    // Creates a game object with a Transform and a Listener behaviour. A null parent marks the
    // root, whose ID is kept for TearDown, so a test should make only one such object.
    GameObject& Make(const char* name, GameObject* parent)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent == nullptr)
            m_RootID = gameObject.GetInstanceID();
        else
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->QueryTransform()));
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScriptClass(Listener::StaticClass());
        return gameObject;
    }

    static scriptrt::String* Text(const char* text) { return scriptrt::StringNew(text); }

    int32_t m_RootID = 0;
    GameObject* m_Root = nullptr;
    GameObject* m_Middle = nullptr;
    GameObject* m_Leaf = nullptr;
    GameObject* m_Sleeper = nullptr;
};

TEST_F(ScriptingMessagesTest, EachFormReachesItsGameObjects)
{
    EXPECT_TRUE(ScriptingSendMessage(*m_Middle, "Hear", Text("one")));
    EXPECT_TRUE(ScriptingSendMessageUpwards(*m_Leaf, "Hear", Text("up")));
    // Broadcasting passes over the inactive child; a direct send to it reaches nobody.
    EXPECT_TRUE(ScriptingBroadcastMessage(*m_Root, "Hear", Text("all")));
    EXPECT_FALSE(ScriptingSendMessage(*m_Sleeper, "Hear", Text("asleep")));
    EXPECT_FALSE(ScriptingSendMessage(*m_Root, "Missing", nullptr));
    // The direct send gives "middle:one". The upward send starts at the leaf and climbs to the
    // root, and the broadcast runs the other way. The sends to the sleeper and for "Missing" add
    // nothing.
    EXPECT_EQ((std::vector<std::string>{"middle:one", "leaf:up", "middle:up", "root:up", "root:all", "middle:all",
                                        "leaf:all"}),
              s_MessageLog);
}

TEST_F(ScriptingMessagesTest, AReceiverThatDestroysItsGameObjectEndsTheSendingThere)
{
    // The IDs are taken first, since the pointers may not be used after the broadcast.
    const int32_t middle = m_Middle->GetInstanceID();
    const int32_t leaf = m_Leaf->GetInstanceID();
    // Vanish on the middle object also removes the leaf. The broadcast then finds its starting
    // object gone and returns the true it already had.
    EXPECT_TRUE(ScriptingBroadcastMessage(*m_Middle, "Vanish", nullptr));
    EXPECT_EQ(nullptr, FindObjectInRegistry(middle));
    EXPECT_EQ(nullptr, FindObjectInRegistry(leaf));
}

TEST_F(ScriptingMessagesTest, SendingWhileAwakeningWarnsAndStillSends)
{
    // 4 is the bit that ScriptingSendMessage tests. The previous value is put back before the log
    // is checked, so the flag does not leak into later tests.
    const int32_t previous = SetDisableImmediateDestruction(4);
    LogCapture log;
    EXPECT_TRUE(ScriptingSendMessage(*m_Leaf, "Hear", Text("early")));
    SetDisableImmediateDestruction(previous);
    EXPECT_EQ(1u, log.CountOf("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate."));
    EXPECT_EQ((std::vector<std::string>{"leaf:early"}), s_MessageLog);
}
} // namespace
