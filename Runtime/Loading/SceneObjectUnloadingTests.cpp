/*
 * Checks which game objects survive an unload, and that the unload notifies and prints once even
 * with nothing to destroy. The fixture installs a console hook and a callback; both write to
 * file-level variables that SetUp resets and the tests read. Objects meant to survive are listed
 * in m_Kept, so that TearDown can destroy them.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Loading/SceneObjectUnloading.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace
{
std::vector<std::string> s_Console;
int s_Notified = 0;

bool CaptureConsole(int, const char* format, va_list args)
{
    // vsnprintf cuts a longer line to 255 characters plus the closing zero, so the buffer cannot
    // overflow.
    char line[256];
    std::vsnprintf(line, sizeof(line), format, args);
    s_Console.emplace_back(line);
    return false;
}

void Notified()
{
    ++s_Notified;
}

class SceneObjectUnloadingTest : public ::testing::Test
{
protected:
    // The quiet unload comes before the hook and the callback are installed, so its own print and
    // notification are not counted in the test.
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Scene objects other tests left behind would be unloaded here as well.
        UnloadSceneObjectsQuietly();
        s_Console.clear();
        s_Notified = 0;
        m_Previous = SetConsolePrintOverride(&CaptureConsole);
        GetEngineCallbacks().sceneObjectsUnloaded.Register(&Notified);
    }
    void TearDown() override
    {
        GetEngineCallbacks().sceneObjectsUnloaded.Unregister(&Notified);
        SetConsolePrintOverride(m_Previous);
        // Resolved by ID, so an object that is already gone is skipped. The marks that kept it
        // alive are taken off before it is destroyed.
        for (int32_t instanceID : m_Kept)
        {
            if (Object* object = FindObjectInRegistry(instanceID))
            {
                object->SetIsPersistent(false);
                object->SetHideFlags(0);
                DestroyObjectWithChecks(object);
            }
        }
    }
    static void UnloadSceneObjectsQuietly()
    {
        // The former override is put back afterwards, so the helper leaves the console output as
        // it found it.
        const ConsolePrintOverride previous = SetConsolePrintOverride([](int, const char*, va_list) { return false; });
        UnloadSceneObjects();
        SetConsolePrintOverride(previous);
    }
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        if (parent != nullptr)
        {
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent->QueryTransform()));
        }
        return gameObject;
    }

    std::vector<int32_t> m_Kept;
    ConsolePrintOverride m_Previous = nullptr;
};
} // namespace

TEST_F(SceneObjectUnloadingTest, DestroysSceneObjectsButKeepsPersistentAndDontUnloadOnes)
{
    GameObject& root = Make("Root");
    GameObject& childObject = Make("Child", &root);
    const int32_t child = childObject.GetInstanceID();
    const int32_t grandChild = Make("GrandChild", &childObject).GetInstanceID();
    const int32_t rootID = root.GetInstanceID();
    GameObject& persistent = Make("Prefab");
    persistent.SetIsPersistent(true);
    GameObject& kept = Make("Kept");
    kept.SetHideFlags(4);
    // A scene child under a kept parent goes in the second pass.
    const int32_t childOfKept = Make("ChildOfKept", &kept).GetInstanceID();
    // Listed before the unload and the checks, so TearDown cleans up even if an ASSERT ends the
    // test early.
    m_Kept = {persistent.GetInstanceID(), kept.GetInstanceID()};

    UnloadSceneObjects();
    for (int32_t gone : {rootID, child, grandChild, childOfKept})
        EXPECT_EQ(FindObjectInRegistry(gone), nullptr) << gone;
    EXPECT_NE(FindObjectInRegistry(persistent.GetInstanceID()), nullptr);
    EXPECT_NE(FindObjectInRegistry(kept.GetInstanceID()), nullptr);
    EXPECT_EQ(s_Notified, 1);
    ASSERT_EQ(s_Console.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(s_Console[0].rfind("UnloadTime: ", 0), 0u);
    EXPECT_EQ(s_Console[0].substr(s_Console[0].size() - 4), " ms\n");
}

TEST_F(SceneObjectUnloadingTest, WithNothingToUnloadStillNotifiesAndPrints)
{
    UnloadSceneObjects();
    EXPECT_EQ(s_Notified, 1);
    ASSERT_EQ(s_Console.size(), 1u);
    EXPECT_EQ(s_Console[0].rfind("UnloadTime: ", 0), 0u);
}
