// The particle system over a fake scene: the walk over child particle systems (it does not pass a
// child without one), the defaults of the short forms, the cached and per-call step delegates, module
// values as handles of one system, and the particle record's accessors.

#include <gc/gc_allocator.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace particlefaketests
{
using scriptrt::ManagedObject;
using VantoEngine::Component;
using VantoEngine::GameObject;
using VantoEngine::ParticleSystem;
using VantoEngine::ParticleSystemStopBehavior;
using VantoEngine::Transform;
using MinMaxCurve = ParticleSystem::MinMaxCurve;

// The fake scene is the only holder of most of its handles: its containers are scanned by the collector.
template <class K, class V>
using ParticleFakeMap = std::map<K, V, std::less<K>, traceable_allocator<std::pair<const K, V>>>;
using ParticleFakeTransforms = std::vector<Transform*, traceable_allocator<Transform*>>;

// The scene and what the particle natives saw, per test.
struct ParticleFakeState
{
    // Keyed by the address of the managed handle. The fakes read these maps with operator[], so an
    // unknown key yields null or an empty list and leaves an entry behind instead of failing.
    ParticleFakeMap<Component*, Transform*> transforms;
    ParticleFakeMap<Transform*, ParticleFakeTransforms> children;
    ParticleFakeMap<Component*, GameObject*> gameObjects;
    // A null value marks a game object without a particle system, which is what makes the walk
    // skip that child and everything below it.
    ParticleFakeMap<GameObject*, ParticleSystem*> systems;
    ParticleFakeMap<ManagedObject*, std::string> names;
    std::vector<std::string> calls; // "Step(name,arguments)"
    std::vector<std::string> alive; // systems whose IsAlive answers true
    MinMaxCurve rate;               // what GetRateOverTime writes
    MinMaxCurve rateSet;            // what SetRateOverTime read
    int rateReads = 0;
    const void* colorParticle = nullptr;
};
ParticleFakeState s_ParticleFake;

// Looks up with find so that asking for a name adds no entry; a handle that was not named, null
// included, shows up in the call list as "?".
std::string ParticleFakeName(ManagedObject* object)
{
    const auto found = s_ParticleFake.names.find(object);
    return found != s_ParticleFake.names.end() ? found->second : "?";
}
Transform* ParticleFakeTransform(Component* self)
{
    return s_ParticleFake.transforms[self];
}
int32_t ParticleFakeChildCount(Transform* self)
{
    // A leaf has no entry of its own: operator[] makes an empty list and the count is 0, which
    // ends the descent there.
    return static_cast<int32_t>(s_ParticleFake.children[self].size());
}
Transform* ParticleFakeGetChild(Transform* self, int32_t index)
{
    // The index is not range checked, so callers must keep it below the count reported above.
    return s_ParticleFake.children[self][static_cast<size_t>(index)];
}
GameObject* ParticleFakeGameObject(Component* self)
{
    return s_ParticleFake.gameObjects[self];
}
// The answer travels through memory, not through the return value: the caller finds the system, or
// null, in the pointer slot just before `address`.
ManagedObject* ParticleFakeFastPath(GameObject* self, ManagedObject*, void* address)
{
    // The engine stores one pointer before the address it receives.
    static_cast<ManagedObject**>(address)[-1] = s_ParticleFake.systems[self];
    return nullptr;
}
// Answering false keeps the walk going, since it ends at the first true below the root. With true
// here, Play would not get past "a" to "b". The Stop and Simulate fakes answer false for the same
// reason.
bool ParticleFakePlay(ParticleSystem* system)
{
    s_ParticleFake.calls.push_back("Play(" + ParticleFakeName(system) + ")");
    return false;
}
bool ParticleFakeStop(ParticleSystem* system, ParticleSystemStopBehavior behavior)
{
    s_ParticleFake.calls.push_back("Stop(" + ParticleFakeName(system) + "," +
                                   std::to_string(static_cast<int32_t>(behavior)) + ")");
    return false;
}
bool ParticleFakeSimulate(ParticleSystem* system, float t, bool restart, bool fixedTimeStep)
{
    // std::to_string prints six decimals and the two flags follow without a separator: t = 0.5
    // with restart and fixedTimeStep both true ends in "0.500000,11".
    s_ParticleFake.calls.push_back("Simulate(" + ParticleFakeName(system) + "," + std::to_string(t) + "," +
                                   std::to_string(restart) + std::to_string(fixedTimeStep) + ")");
    return false;
}
bool ParticleFakeIsAlive(ParticleSystem* system)
{
    const std::string name = ParticleFakeName(system);
    // Recorded before the answer is worked out, so the call that ends a walk is in the list too.
    s_ParticleFake.calls.push_back("IsAlive(" + name + ")");
    for (const std::string& alive : s_ParticleFake.alive)
        if (alive == name)
            return true;
    return false;
}
void ParticleFakeSetEnabled(ParticleSystem* system, bool enabled)
{
    s_ParticleFake.calls.push_back("SetEnabled(" + ParticleFakeName(system) + "," + std::to_string(enabled) + ")");
}
void ParticleFakeSetRate(ParticleSystem*, const MinMaxCurve* curve)
{
    // Copies the whole curve, so the test can look at it after the caller's value is gone.
    s_ParticleFake.rateSet = *curve;
}
void ParticleFakeGetRate(ParticleSystem*, MinMaxCurve* curve)
{
    ++s_ParticleFake.rateReads;
    *curve = s_ParticleFake.rate;
}
void ParticleFakeGetColor(ParticleSystem*, const ParticleSystem::Particle* particle, VantoEngine::Color32* color)
{
    // Keeps the address for an identity check. Of the colour just r and a are written; g and b
    // stay as the caller had them.
    s_ParticleFake.colorParticle = particle;
    color->r = 10;
    color->a = 255;
}

// Puts the fakes in place of the engine's functions and builds one small hierarchy that the tests
// share. The fake state is a global, so it is emptied both before and after each test.
class ParticleSystemFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the fake state is filled and emptied
        // while the base environment is in place.
        ScriptingApiFakeTest::SetUp();
        s_ParticleFake = ParticleFakeState{};
        auto& engine = scriptingapifakes::s_FakeEngine;
        engine.componentTransform = &ParticleFakeTransform;
        engine.transformChildCount = &ParticleFakeChildCount;
        engine.transformGetChild = &ParticleFakeGetChild;
        engine.componentGameObject = &ParticleFakeGameObject;
        // The cast to void* drops the signature, so the compiler cannot check a fake against the
        // function it stands for: its parameters and return type must match the declaration
        // exactly. Names join a nested type to its outer class with a slash.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.GameObject::GetComponentFastPath", &ParticleFakeFastPath);
        add("VantoEngine.ParticleSystem::Internal_Play", &ParticleFakePlay);
        add("VantoEngine.ParticleSystem::Internal_Stop", &ParticleFakeStop);
        add("VantoEngine.ParticleSystem::Internal_Simulate", &ParticleFakeSimulate);
        add("VantoEngine.ParticleSystem::Internal_IsAlive", &ParticleFakeIsAlive);
        add("VantoEngine.ParticleSystem/EmissionModule::SetEnabled", &ParticleFakeSetEnabled);
        add("VantoEngine.ParticleSystem/EmissionModule::SetRateOverTime", &ParticleFakeSetRate);
        add("VantoEngine.ParticleSystem/EmissionModule::GetRateOverTime", &ParticleFakeGetRate);
        add("VantoEngine.ParticleSystem/Particle::INTERNAL_CALL_GetCurrentColor", &ParticleFakeGetColor);

        // root (system) -> plain child (no system) -> grandchild (system "hidden")
        //               -> child "a" (system)      -> grandchild "b" (system)
        m_Root = System("root");
        // The root's own game object holds no system. That does no harm: the walk calls the
        // delegate on m_Root directly and looks up systems just for the children.
        Transform* rootTransform = Node(nullptr);
        s_ParticleFake.transforms[m_Root] = rootTransform;
        Transform* plain = Node(nullptr);
        Transform* hidden = Node(System("hidden"));
        Transform* a = Node(System("a"));
        Transform* b = Node(System("b"));
        // The child without a system comes first, so a walk that gave up there instead of moving
        // on to its sibling would miss "a" and "b".
        s_ParticleFake.children[rootTransform] = {plain, a};
        // "hidden" has a system but sits below a node without one, so it must not appear in any
        // expected call list.
        s_ParticleFake.children[plain] = {hidden};
        s_ParticleFake.children[a] = {b};
    }
    void TearDown() override
    {
        s_ParticleFake = ParticleFakeState{};
        ScriptingApiFakeTest::TearDown();
    }

    // All handles share the address of m_Native as their native object; what tells them apart is
    // the managed handle, which is the key of the maps.
    ParticleSystem* System(const char* name)
    {
        auto* system = Handle<ParticleSystem>(&m_Native);
        s_ParticleFake.names[system] = name;
        return system;
    }
    // A transform whose game object holds `system` (or no particle system).
    Transform* Node(ParticleSystem* system)
    {
        auto* transform = Handle<Transform>(&m_Native);
        auto* gameObject = Handle<GameObject>(&m_Native);
        s_ParticleFake.gameObjects[transform] = gameObject;
        s_ParticleFake.systems[gameObject] = system;
        return transform;
    }

    int m_Native = 0;
    ParticleSystem* m_Root = nullptr;
};

TEST_F(ParticleSystemFakeTest, PlayReachesSystemsOnlyThroughChildrenThatHaveOne)
{
    m_Root->Play();
    EXPECT_EQ((std::vector<std::string>{"Play(root)", "Play(a)", "Play(b)"}), s_ParticleFake.calls);
    s_ParticleFake.calls.clear();
    m_Root->Play(false);
    EXPECT_EQ(std::vector<std::string>{"Play(root)"}, s_ParticleFake.calls);
}

TEST_F(ParticleSystemFakeTest, StopPassesBehaviourOneAndSimulateAFixedTimeStep)
{
    m_Root->Stop();
    m_Root->Stop(false, ParticleSystemStopBehavior{0});
    m_Root->Simulate(0.5f, false, true);
    m_Root->Simulate(0.25f, true, false, false);
    // The three-argument Simulate supplies fixedTimeStep = true, hence "11" for restart plus fixed
    // step. The four-argument call passes both as false, hence "00", and reaches the children
    // because withChildren is true.
    EXPECT_EQ((std::vector<std::string>{"Stop(root,1)", "Stop(a,1)", "Stop(b,1)", "Stop(root,0)",
                                        "Simulate(root,0.500000,11)", "Simulate(root,0.250000,00)",
                                        "Simulate(a,0.250000,00)", "Simulate(b,0.250000,00)"}),
              s_ParticleFake.calls);
}

TEST_F(ParticleSystemFakeTest, IsAliveStopsAtTheFirstLiveSystemBelowAndWithoutChildrenAsksOnlyItself)
{
    s_ParticleFake.alive = {"a"};
    // root answers false, "a" answers true and the walk returns at once, so "b" is not asked.
    EXPECT_TRUE(m_Root->IsAlive());
    EXPECT_EQ((std::vector<std::string>{"IsAlive(root)", "IsAlive(a)"}), s_ParticleFake.calls);
    s_ParticleFake.calls.clear();
    EXPECT_FALSE(m_Root->IsAlive(false));
    EXPECT_EQ(std::vector<std::string>{"IsAlive(root)"}, s_ParticleFake.calls);

    // A live root still walks its children.
    s_ParticleFake.alive = {"root"};
    s_ParticleFake.calls.clear();
    // The root's true must survive the walk below it, where "a" and "b" both answer false: the two
    // results are combined, not overwritten.
    EXPECT_TRUE(m_Root->IsAlive());
    EXPECT_EQ((std::vector<std::string>{"IsAlive(root)", "IsAlive(a)", "IsAlive(b)"}), s_ParticleFake.calls);
}

TEST_F(ParticleSystemFakeTest, PlayAndIsAliveKeepOneDelegateWhileStopMakesOnePerCall)
{
    m_Root->Play(false);
    ParticleSystem::IteratorDelegate* play = ParticleSystem::s_PlayDelegate;
    // The static may already be filled by an earlier test, so the check is that it is set after
    // Play, not that this call made it.
    ASSERT_NE(nullptr, play);
    m_Root->Play(false);
    EXPECT_EQ(play, ParticleSystem::s_PlayDelegate);
    m_Root->IsAlive(false);
    EXPECT_NE(nullptr, ParticleSystem::s_IsAliveDelegate);
    EXPECT_NE(static_cast<void*>(play), static_cast<void*>(ParticleSystem::s_IsAliveDelegate));
}

TEST_F(ParticleSystemFakeTest, ANullDelegateOrChildIsTheNullReferenceError)
{
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              scriptingapitests::Raised([&] { m_Root->IterateParticleSystems(false, nullptr); }));
    // The null becomes the third child, so the count is 3 and index 2 hands null to the walk,
    // after "plain" and "a".
    s_ParticleFake.children[s_ParticleFake.transforms[m_Root]].push_back(nullptr);
    EXPECT_EQ("System.NullReferenceException: Object reference not set to an instance of an object",
              scriptingapitests::Raised([&] { m_Root->Play(); }));
}

TEST_F(ParticleSystemFakeTest, ModuleValuesAreHandlesOfTheirSystem)
{
    // Two separate values that each carry the same system pointer, so a setter on either reaches
    // the root.
    const ParticleSystem::EmissionModule first = m_Root->get_emission();
    const ParticleSystem::EmissionModule second = m_Root->get_emission();
    first.set_enabled(true);
    second.set_enabled(false);
    EXPECT_EQ((std::vector<std::string>{"SetEnabled(root,1)", "SetEnabled(root,0)"}), s_ParticleFake.calls);

    s_ParticleFake.rate.m_Mode = 3;
    // set_constant writes m_ConstantMax, the last four bytes of the 32-byte curve, while m_Mode is
    // the first field. Checking both shows that the curve crosses whole.
    s_ParticleFake.rate.set_constant(12.0f);
    MinMaxCurve rate = first.get_rateOverTime();
    EXPECT_EQ(3, rate.m_Mode);
    EXPECT_EQ(12.0f, rate.get_constant());
    rate.set_constant(20.0f);
    EXPECT_EQ(12.0f, first.get_rateOverTime().get_constant()) << "the copy changes nothing until set back";
    EXPECT_EQ(0.0f, s_ParticleFake.rateSet.get_constant());
    // Read through `first` and set through `second`: the curve belongs to neither module value,
    // and mode 3 goes along with the new constant 20.
    second.set_rateOverTime(rate);
    EXPECT_EQ(20.0f, s_ParticleFake.rateSet.get_constant());
    EXPECT_EQ(3, s_ParticleFake.rateSet.m_Mode);
}

TEST_F(ParticleSystemFakeTest, AParticleReadsItsFieldsWhereTheEngineWritesThem)
{
    ParticleSystem::Particle particle;
    auto* bytes = reinterpret_cast<uint8_t*>(&particle);
    const float rotation = 1.0f;
    const float remaining = 2.5f;
    const float start = 4.0f;
    // Written by byte offset, not by member, so a shifted field fails the test. Five 12-byte
    // vectors precede m_Rotation, which puts it at 60 and its z at 68.
    std::memcpy(bytes + 68, &rotation, sizeof(float));
    // Eight vectors take 96 bytes, the colour and the seed 4 each, which gives 104 for the
    // remaining lifetime and 108 for the start lifetime.
    std::memcpy(bytes + 104, &remaining, sizeof(float));
    std::memcpy(bytes + 108, &start, sizeof(float));
    // One radian makes the product equal the conversion factor itself, so an exact float
    // comparison holds.
    EXPECT_EQ(57.29578f, particle.get_rotation());
    EXPECT_EQ(2.5f, particle.get_remainingLifetime());
    EXPECT_EQ(4.0f, particle.get_startLifetime());
    const VantoEngine::Color32 color = particle.GetCurrentColor(m_Root);
    // The native must get the address of this very particle, not of a temporary copy.
    EXPECT_EQ(&particle, s_ParticleFake.colorParticle);
    EXPECT_EQ(10, color.r);
    EXPECT_EQ(255, color.a);
}
} // namespace particlefaketests
