#pragma once

// Tween tests on the engine, as the player runs frames under `--step`: every frame advances the clock by
// exactly the same seconds and runs the loop's passes in order (fixed steps with FixedUpdate, Update,
// LateUpdate and the delayed calls and coroutines between them). Tweens are launched as the launch
// does it: a table with an id and its target put in front of the registry, then the component added.
//
// The families of tweens bind their routines into the dispatcher's slots; the tests here bind a probe
// instead (for the duration of a test), which records each percentage it applies and writes the eased
// value 0 → 10 into the object's x position, so what a tween did is seen on the object.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "Game/Tween/TweenRoutines.h"
#include "Runtime/Objects/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/BehaviourFrame.h"

namespace tweentestsupport
{
// A frame of `--step 0.25`: a power of two, so that running times add up exactly.
constexpr double kTweenFrameSeconds = 0.25;
// What the probe step eases between.
constexpr float kProbeStart = 0.0f;
constexpr float kProbeEnd = 10.0f;

// What the probe saw, for the current test.
struct TweenProbeRecord
{
    std::vector<float> applied;                // each percentage an apply step was called with
    std::vector<Game::TweenEngine*> appliedBy; // the tween of each of them
    std::vector<float> deltaTimes;             // the engine's delta time at each apply
    int32_t preparations = 0;                  // generation routine calls
    bool preparationSucceeds = true;           // what the generation routine answers
    // Runs after each apply, with the tween: a test's way to act from inside a step.
    std::function<void(Game::TweenEngine&)> onApply;
};
inline TweenProbeRecord s_TweenProbe;

inline bool ProbePrepare(Game::TweenEngine&)
{
    ++s_TweenProbe.preparations;
    return s_TweenProbe.preparationSucceeds;
}

inline void ProbeStep(Game::TweenEngine& tween)
{
    s_TweenProbe.applied.push_back(tween.percentage);
    s_TweenProbe.appliedBy.push_back(&tween);
    s_TweenProbe.deltaTimes.push_back(VantoEngine::Time::get_deltaTime());
    VantoEngine::Vector3 position = tween.cachedTransform->get_position();
    position.x = tween.Ease(kProbeStart, kProbeEnd);
    tween.cachedTransform->set_position(position);
    if (s_TweenProbe.onApply)
        s_TweenProbe.onApply(tween);
}

class TweenEngineTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        m_SavedRoutines = Game::TweenRoutines();
        Game::TweenRoutines() = Game::TweenRoutineTable{};
        Game::TweenRegistry::Tables().Clear();
        s_TweenProbe = TweenProbeRecord{};
    }

    void TearDown() override
    {
        GameEngineTest::TearDown();
        Game::TweenRoutines() = m_SavedRoutines;
        Game::TweenRegistry::Tables().Clear();
        s_TweenProbe = TweenProbeRecord{};
    }

    // The probe in the slots of every row, so any listed type and method runs it.
    static void BindProbeEverywhere()
    {
        Game::TweenRoutineTable& routines = Game::TweenRoutines();
        for (auto& preparation : routines.preparations)
            preparation = &ProbePrepare;
        for (auto& step : routines.steps)
            step = &ProbeStep;
    }

    // The engine's rigid body on the object.
    static void AddRigidbody(VantoEngine::GameObject* object)
    {
        ASSERT_TRUE(VantoEngine::IsAlive(object->AddComponent<VantoEngine::Rigidbody>()));
    }

    // One frame as the player loop runs it.
    void TweenFrame(double seconds = kTweenFrameSeconds)
    {
        behaviourtestsupport::s_BehaviourWorldNow += seconds;
        RunBehaviourFrame(m_Time, m_Calls);
    }

    void TweenFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            TweenFrame();
    }

    // An active game object made through the API, destroyed after the test.
    VantoEngine::GameObject* MakeObject(const char* name = "Tweened")
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }

    static scriptrt::ManagedObject* Boxed(float value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value);
    }
    static scriptrt::ManagedObject* Boxed(bool value) { return scriptrt::ValueBox(scriptrt::ClassFor<bool>(), &value); }
    static scriptrt::ManagedObject* Boxed(VantoEngine::Vector3 value)
    {
        return scriptrt::ValueBox(VantoEngine::Vector3::StaticClass(), &value);
    }
    template <class E> static scriptrt::ManagedObject* BoxedEnum(E value)
    {
        return scriptrt::ValueBox(scriptrt::ClassFor<E>(), &value);
    }
    static scriptrt::ManagedObject* Text(const char* text) { return scriptrt::StringNew(text); }

    // A table of lower-case keys, as the launch leaves it.
    static scriptrt::Hashtable* Table(std::initializer_list<std::pair<const char*, scriptrt::ManagedObject*>> entries)
    {
        auto* table = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
        for (const auto& [key, value] : entries)
            table->AddEntry(scriptrt::StringNew(key), value, true);
        return table;
    }

    // The table (given an id unless it has one, and the object as its target) put in front of the
    // registry, and the component added, which wakes at once.
    static Game::TweenEngine* Launch(VantoEngine::GameObject* object, scriptrt::Hashtable* table)
    {
        scriptrt::String* id = scriptrt::StringNew("id");
        if (table->FindValue(id) == nullptr)
            table->AddEntry(id, Game::TweenEngine::GenerateId(), true);
        table->AddEntry(scriptrt::StringNew("target"), object, true);
        Game::TweenRegistry::AddNewest(table);
        return object->AddComponent<Game::TweenEngine>();
    }

    static float X(VantoEngine::GameObject* object) { return object->get_transform()->get_position().x; }
    static int32_t RegistryCount() { return Game::TweenRegistry::Tables().Count(); }
    static bool InRegistry(scriptrt::Hashtable* table)
    {
        scriptrt::List<scriptrt::Hashtable*>& tables = Game::TweenRegistry::Tables();
        for (int32_t i = 0; i < tables.Count(); ++i)
            if (tables[i] == table)
                return true;
        return false;
    }
    // Whether the component is still there (its destruction has come once the frame ended).
    static bool Alive(Game::TweenEngine* tween) { return VantoEngine::IsAlive(tween); }

private:
    Game::TweenRoutineTable m_SavedRoutines;
};
} // namespace tweentestsupport
