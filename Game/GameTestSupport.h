#pragma once

// Game tests against the engine, as the player runs the game: the scripting manager opens the API and
// "Game.dll" (linked into the test program), the engine's natives are bound, and the engine's global
// generator is seeded before anything draws, so that a test's draws repeat.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Runtime/Scripting/NovaScript.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace gametestsupport
{
// The class name and message of the managed exception `action` raises; empty when it raises none.
template <class Action> std::string RaisedBy(Action action)
{
    try
    {
        action();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
        return std::string(scriptrt::ObjectGetClass(exception)->name) + ": " +
               scriptrt::StringToUTF8(exception->GetMessage());
    }
    return "";
}

// A managed text as UTF-8 (empty for null).
inline std::string Utf8(const scriptrt::String* text)
{
    return scriptrt::StringToUTF8(text);
}

// A saved record's bytes with the first float `marker` in them turned into `value` (the writer never
// writes a float that is not finite, so a test writes a marker in its place); false without the marker.
inline bool PoisonSavedFloat(std::vector<uint8_t>& bytes, float marker, float value)
{
    uint8_t from[4];
    uint8_t to[4];
    std::memcpy(from, &marker, 4);
    std::memcpy(to, &value, 4);
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
    {
        if (std::memcmp(bytes.data() + i, from, 4) == 0)
        {
            std::memcpy(bytes.data() + i, to, 4);
            return true;
        }
    }
    return false;
}

// The seed the game tests run with unless a test seeds again.
constexpr int32_t kGameTestSeed = 5;

// Seeds the engine's global generator, as `vanto --seed N` does before the first scene.
inline void SeedEngineRandom(int32_t seed)
{
    VantoEngine::Random::InitState(seed);
}

class GameEngineTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    GameEngineTest() : ScriptingApiEngineTest("Game.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        SeedEngineRandom(kGameTestSeed);
        // A session that starts makes its save folder: each test's goes to a folder of its own.
        ASSERT_TRUE(m_SaveFolder.Create("game-saves"));
        m_SaveFolderVariable.emplace(Game::SaveGameManager::kSaveFolderVariable, m_SaveFolder.GetPath().c_str());
    }

    void TearDown() override
    {
        DestroyGameObjects();
        for (const auto& entry : m_Scripts)
            DestroyAndFreeObject(entry.second);
        m_Scripts.clear();
        // What the test made is freed, and finalised, with the test. A derived fixture's collected lists
        // must have let go of their storage by now: their destructors run after this collection.
        StopScanningFixture();
        // Native records that managed objects own (coroutines, say) go with their finalisers.
        scriptrt::CollectFull();
        m_SaveFolderVariable.reset();
        ScriptingApiEngineTest::TearDown();
    }

    // The folder the session's save-game manager uses in this test.
    const std::string& GetSaveFolder() const { return m_SaveFolder.GetPath(); }

    // A behaviour of the game class on a game object that stands for a prefab: as in a bundle, its
    // script is an asset, so that a copy made by the engine's instantiate is of the class and carries
    // the registered fields. Awake runs when `active`.
    NovaBehaviour& MakePrefab(scriptrt::Class* klass, const char* name, bool active = true)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(name, false, 0, {"Transform"});
        Track(gameObject);
        NovaBehaviour& behaviour = AddPrefabBehaviour(gameObject, klass);
        if (active)
            gameObject.Activate();
        return behaviour;
    }

    // One more behaviour of the game class on a prefab's game object (awake at once when it is active).
    NovaBehaviour& AddPrefabBehaviour(GameObject& gameObject, scriptrt::Class* klass)
    {
        NovaScript*& script = m_Scripts[klass];
        if (script == nullptr)
        {
            script = static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemTest, kCreateObjectDefault));
            script->Init(EngineString(), klass->name.c_str(), klass->nameSpace.c_str(), "Game.dll", false);
            script->AfterDataRead();
        }
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(gameObject, 114, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        behaviour->SetScript(script->GetInstanceID());
        return *behaviour;
    }

    // A live nation on its own game object.
    Game::Nation* MakeNation(const char* name = "Nation")
    {
        NovaBehaviour& native = MakeBehaviour(Game::Nation::StaticClass(), name);
        return static_cast<Game::Nation*>(native.GetInstance());
    }

private:
    std::map<scriptrt::Class*, NovaScript*> m_Scripts; // one script asset per prefab class
    TemporaryFolder m_SaveFolder;
    std::optional<ScopedEnvironment> m_SaveFolderVariable;
};
} // namespace gametestsupport
